/*
 * Fills a line renderer with the hint path in one of two ways. With CheckHint set, Start builds
 * the line from the child objects' positions; otherwise Start only saves the target's position,
 * and a later AddLine turns a given line into the hint and creates one child per point.
 */
#include "hand/hint/hand_hint.h"

#include <string>

#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"

namespace {

// Behind the level's sprites.
constexpr int kHintSortingOrder = -4;
constexpr float kHintWidth = 0.05f;  // world units

}  // namespace

void handHint::Reflect(eng::Fields<handHint>& f) {
  f.Add("CheckHint", &handHint::CheckHint);
  f.Add("PosTarGet", &handHint::PosTarGet).Required();
}

eng::LineRenderer* handHint::Line() {
  if (!lineme) lineme = GetComponent<eng::LineRenderer>();
  return lineme.get();
}

void handHint::Start() {
  eng::LineRenderer* line = Line();
  if (CheckHint) {
    if (line) {
      line->positions.clear();
      // Child order is path order, so reordering the children changes the drawn line.
      for (auto& child : gameObject()->children()) {
        line->positions.push_back(child->transform()->position());
      }
    }
  } else if (PosTarGet) {
    PosTarGetSave = PosTarGet->position();
  }
  if (line) {
    line->sortingOrder = kHintSortingOrder;
    line->startWidth = kHintWidth;
    line->endWidth = kHintWidth;
  }
}

void handHint::AddLine(const eng::LineRenderer& pos) {
  eng::LineRenderer* line = Line();
  if (!line) return;
  // The pull-back line runs shoulder to wrist; the hint runs target to shoulder.
  line->positions.assign(pos.positions.rbegin(), pos.positions.rend());
  // Flattens the copied points; the first is then replaced whole and takes the z of PosTarGetSave.
  for (eng::Vec3& p : line->positions) p.z = 0;
  if (!line->positions.empty()) line->positions[0] = PosTarGetSave;
  for (size_t i = 0; i < line->positions.size(); ++i) {
    eng::GameObject* point = scene().CreateObject("Point" + std::to_string(i), gameObject());
    point->transform()->SetPosition(line->positions[i]);
  }
}
