/*
 * Counts the rope object's children, one per arm piece, and reacts when the count changes: too
 * many snap the arm, more than the limit tint it, and growth has Duyet record the newest piece and
 * outline a newly reached anchor. Duyet fills piceSave, whose stretches CheckEffect tests against
 * the hazard layer, and neoSave, the known anchors, from which DeleteNeo removes one again. The
 * first crossing clears Check, which stops all further work in Update.
 */
#include "traps/arm_watcher/manager_light.h"

#include <algorithm>

#include "core/level/level_content.h"
#include "core/level/trap_game.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/scene.h"
#include "hand/drag_hand/drag_hand.h"
#include "traps/arm_watcher/ins_outline.h"
#include "ui/controller/ui_controller.h"

namespace {

constexpr float kShortestStretch = 0.05f;  // world units; shorter stretches never cross
constexpr float kCutImpactShown = 0.233f;  // seconds
constexpr int kPiecesKeptBySnap = 2;

}  // namespace

void ManagerLight::Reflect(eng::Fields<ManagerLight>& f) {
  f.Add("Check", &ManagerLight::Check);
  f.Add("mater", &ManagerLight::mater);
  f.Add("materStart", &ManagerLight::materStart);
  f.Add("hand", &ManagerLight::hand);
  f.Add("layer", &ManagerLight::layer);
  // Run state, readable by scenarios; content leaves it alone.
  f.Add("chidSave", &ManagerLight::chidSave);
  f.Add("gioihan", &ManagerLight::gioihan);
  f.Add("chekGioiHan", &ManagerLight::chekGioiHan);
  f.Add("isMaxPoint", &ManagerLight::isMaxPoint);
  f.Add("neoSave", &ManagerLight::neoSave);
}

void ManagerLight::Awake() {
  FindRope();
  if (!hand) {
    eng::GameObject* root = gameObject();
    while (root->parent()) root = root->parent();
    hand = root->GetComponentInChildren<DragHand>(true);
  }
}

void ManagerLight::Start() {
  // The rope may make its first piece after this watcher woke.
  if (!piceStart) FindRope();
}

void ManagerLight::FindRope() {
  ropeme = GetComponent<eng::WrappingRope>();
  if (ropeme) cotay = ropeme->backEnd();
  auto& children = gameObject()->children();
  if (!children.empty()) piceStart = children[0]->GetComponent<eng::RopePiece>();
}

// The cast keeps the division from dropping the fraction: at limit 70, 85 pieces give 15 / 30 =
// 0.5 and 100 give 1.
float ManagerLight::tinhtoan(int nbDuyet) const {
  return static_cast<float>(nbDuyet - gioihan) / kSnapMargin;
}

void ManagerLight::SetArmColor(eng::Color c) {
  if (DragHand* h = hand.get(); h && h->meshHand) h->meshHand->color = c;
}

void ManagerLight::Update() {
  if (!Check) return;
  int n = static_cast<int>(gameObject()->children().size());
  if (n != chidSave) {
    // At limit 70, up to 70 pieces look normal, 71 to 100 are tinted and 101 snap.
    if (n > gioihan + kSnapMargin) {
      Snap();
    } else if (n <= gioihan) {
      if (isMaxPoint && hand) SetArmColor(hand->mautay);
      chekGioiHan = false;
      isMaxPoint = false;
    } else {
      // Set before Duyet runs below, since Duyet raises the limit only when it finds this flag
      // set.
      chekGioiHan = true;
      SetArmColor(eng::Color{tinhtoan(n), 0, 0, 1});
      isMaxPoint = true;
    }
    if (n > chidSave) Duyet();
    chidSave = n;
  }
  // Runs even when the count stands still, because a stretch or a hazard can move without a new
  // piece.
  CheckEffect();
}

void ManagerLight::Snap() {
  eng::WrappingRope* rope = ropeme.get();
  if (!rope) return;
  // The rope is off while its pieces are rearranged: the first is attached straight to the wrist
  // and all from index 2 on are destroyed.
  rope->SetEnabled(false);
  auto& children = gameObject()->children();
  if (!children.empty()) {
    if (eng::RopePiece* first = children[0]->GetComponent<eng::RopePiece>())
      first->handPoint().Attach(cotay.get());
  }
  if (hand) SetArmColor(hand->mautay);
  for (int i = static_cast<int>(children.size()) - 1; i >= kPiecesKeptBySnap; --i)
    scene().Destroy(children[static_cast<size_t>(i)].get());
  rope->SetEnabled(true);
}

eng::GameObject* ManagerLight::AnchorOf(const eng::RopePiece& piece) {
  eng::GameObject* bentOn = piece.shoulderPoint().attachedObject();
  return bentOn ? bentOn->parent() : nullptr;
}

void ManagerLight::Duyet() {
  auto& children = gameObject()->children();
  if (children.empty()) return;
  eng::RopePiece* piece = children.back()->GetComponent<eng::RopePiece>();
  if (!piece) return;
  // Recorded before the anchor is looked at, so a piece on a known anchor, or on none, is still
  // checked for crossings.
  piceSave.emplace_back(piece);
  eng::GameObject* anchor = AnchorOf(*piece);
  if (!anchor) return;
  kt = std::any_of(neoSave.begin(), neoSave.end(),
                   [anchor](const eng::Ref<eng::GameObject>& o) { return o.get() == anchor; });
  if (kt) return;
  // At 85 pieces the limit goes from 70 to 130; the tint stays until the count next changes, as
  // only then does Update compare again.
  if (chekGioiHan) gioihan += kLimitStep;
  neoSave.emplace_back(anchor);
  piece->gameObject()->AddComponent<InsOutline>()->On(piece, this);
}

void ManagerLight::DeleteNeo(eng::GameObject* neoData) {
  // A limit of 130 falls back to 70, and 70 stays at 70.
  gioihan = std::max(kBaseLimit, gioihan - kLimitStep);
  neoSave.erase(std::remove_if(neoSave.begin(), neoSave.end(),
                               [neoData](const eng::Ref<eng::GameObject>& o) {
                                 return !o || o.get() == neoData;
                               }),
                neoSave.end());
}

void ManagerLight::CheckEffect() {
  DragHand* h = hand.get();
  LevelContent* level = h ? h->Lvme.get() : nullptr;
  if (!Check || (level && level->BlockLv)) return;
  eng::PhysicsWorld& world = eng::PhysicsWorld::Of(scene());
  // Walking down from the newest lets an entry be erased without shifting those still to be
  // visited.
  for (size_t i = piceSave.size(); i-- > 0;) {
    eng::RopePiece* piece = piceSave[i].get();
    if (!piece || piece->gameObject()->destroyed()) {
      piceSave.erase(piceSave.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    eng::Vec2 from = piece->shoulderPoint().position().xy();
    eng::Vec2 to = piece->handPoint().position().xy();
    if (eng::Distance(from, to) <= kShortestStretch) continue;
    auto hit = world.Linecast(from, to, eng::QueryFilter{layer});
    if (!hit) continue;
    eng::GameObject* crossed = hit->gameObject();
    if (level) level->CaughtBy(*crossed);
    if (TrapGame* reaction = crossed->GetComponent<TrapGame>()) reaction->HitMe();
    if (h) h->Thua();
    Check = false;
    ShowCut(*piece, hit->point);
    return;
  }
}

// The stub goes under the rope object's parent, because children of the rope object are counted as
// pieces.
void ManagerLight::ShowCut(eng::RopePiece& piece, eng::Vec2 at) {
  // The arm parts where it crossed: the shoulder's side ends at the hazard, the hand keeps what
  // lay beyond it no more.
  eng::GameObject* stub = scene().CreateObject("Cut", gameObject()->parent());
  stub->transform()->SetPosition({at, 0});
  auto& children = gameObject()->children();
  bool beyond = false;
  // The test comes before the flag is set, so the crossed piece itself stays: with pieces 0 to 5
  // and a crossing at 3, pieces 4 and 5 go.
  for (auto& child : children) {
    if (beyond) scene().Destroy(child.get());
    if (child.get() == piece.gameObject()) beyond = true;
  }
  piece.handPoint().Attach(stub);
  if (eng::WrappingRope* rope = ropeme.get()) rope->SetBackEnd(stub);

  if (UIController::instance) UIController::instance->ShowImpact(at, kCutImpactShown);
}
