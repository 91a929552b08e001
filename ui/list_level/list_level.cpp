#include "ui/list_level/list_level.h"

#include <string>

#include "audio/sound_manager/sound_manager.h"
#include "core/level/game_controller.h"
#include "core/settings/section_settings.h"
#include "engine/core/check.h"
#include "engine/core/log.h"
#include "engine/prefab/instantiate.h"
#include "engine/scene/scene.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "services/bridge/bridge.h"
#include "services/cross/cross_ads_event.h"
#include "ui/controller/ui_controller.h"
#include "ui/home/home.h"
#include "ui/list_level/scroll_rect_extension.h"

void ListLevel::Reflect(eng::Fields<ListLevel>& f) {
  f.Add("scrollRect", &ListLevel::scrollRect).Required();
  f.Add("levelUIContainer", &ListLevel::levelUIContainer).Required();
  f.Add("itemLevelPrefab", &ListLevel::itemLevelPrefab);
  f.Add("itemLevelFakePrefab", &ListLevel::itemLevelFakePrefab);
  f.Add("crossAdsPrefab", &ListLevel::crossAdsPrefab);
  f.Add("topPivot", &ListLevel::topPivot).Required();
  f.Add("bottomPivot", &ListLevel::bottomPivot).Required();
  f.Add("container", &ListLevel::container).Required();
  f.Method("OnClose", &ListLevel::OnClose);
  f.Method("OnClickBackToHome", &ListLevel::OnClickBackToHome);
  f.Method("OnChangeValue", &ListLevel::OnChangeValue);
  f.Method("OnBeginDrag", &ListLevel::OnBeginDrag);
}

namespace {

// Cells of a row of the grid; the fillers complete the last row of level buttons.
constexpr int kCellsPerRow = 3;

}  // namespace

void ListLevel::Awake() {
  HasItsParts();
}

bool ListLevel::HasItsParts() {
  std::string missing;
  auto need = [&missing](bool set, const char* field) {
    if (set) return;
    missing += missing.empty() ? "" : ", ";
    missing += field;
  };
  need(bool(scrollRect), "scrollRect");
  need(bool(levelUIContainer), "levelUIContainer");
  need(bool(itemLevelPrefab), "itemLevelPrefab");
  need(bool(itemLevelFakePrefab), "itemLevelFakePrefab");
  need(bool(crossAdsPrefab), "crossAdsPrefab");
  need(bool(topPivot), "topPivot");
  need(bool(bottomPivot), "bottomPivot");
  need(bool(container), "container");
  if (missing.empty()) return true;
  // Once: the scene is wrong at load, and every opening after that would only repeat it.
  if (reportedMissingParts_) return false;
  reportedMissingParts_ = true;
  eng::Log::Error(eng::LogLine(gameObject()->name(), ": ListLevel: not set: ", missing,
                               "; the level list stays empty"));
  return false;
}

eng::GameObject* ListLevel::Spawn(const eng::Asset<eng::Template>& prefab,
                                  const std::string& name) {
  eng::GameObject* made = eng::Instantiate(*prefab.get(), scene(), levelUIContainer.get());
  if (made) made->SetName(name);
  return made;
}

void ListLevel::Build() {
  constexpr int total = SectionSettings::TotalLevel;
  listItemLevel.clear();
  listItemLevel.reserve(total);
  for (int id = 1; id <= total; ++id) {
    eng::GameObject* made = Spawn(itemLevelPrefab, "Level" + std::to_string(id));
    ItemLevel* item = made ? made->GetComponent<ItemLevel>() : nullptr;
    if (!item) {
      // A broken template has logged its line already; one without ItemLevel says so here.
      if (made) {
        eng::Log::Error(
            eng::LogLine(itemLevelPrefab->file(), ": .: the level button's root has no ItemLevel"));
        scene().Destroy(made);
      }
      return;
    }
    if (id == 1) {
      // The template's own height: no layout has sized the copy to its grid cell yet.
      auto* rect = dynamic_cast<eng::RectTransform*>(made->transform());
      height = rect ? rect->rect().height : 0;
    }
    item->ID = id;
    if (item->idText) item->idText->text = std::to_string(id);
    item->showInUI = true;
    item->UpdateItem();
    listItemLevel.push_back(item);
  }
  // The last row of level buttons is completed and one more filler follows it.
  const int rest = total % kCellsPerRow;
  const int fillers = rest == 0 ? 1 : kCellsPerRow + 1 - rest;
  for (int i = 0; i < fillers; ++i) Spawn(itemLevelFakePrefab, "Filler");
  if (eng::GameObject* panel = Spawn(crossAdsPrefab, "CrossAds")) {
    crossAdsSelectLevel = panel->GetComponent<CrossAdsEvent>();
  }
  isInit = true;
  // One layout pass for the whole grid, not one per button.
  eng::UiSystem::ForceUpdateCanvases(scene());
  for (auto& item : listItemLevel) {
    if (item) item->UpdateItem();
  }
}

void ListLevel::OnOpen(bool scrollToLast) {
  if (container) container->SetActive(true);
  if (!isInit && HasItsParts()) Build();
  if (crossAdsSelectLevel) crossAdsSelectLevel->ShowCrossAds();
  OnChangeValue();
  if (UIController* ui = UIController::instance) ui->SetState(State::None);
  // The positions the centring reads must be this frame's.
  eng::UiSystem::ForceUpdateCanvases(scene());

  GameController* game = GameController::instance;
  const int index =
      scrollToLast ? SectionSettings::TotalLevel : (game ? game->currentLevelID : 1) - 1;
  eng::GameObject* content = levelUIContainer.get();
  const auto* children = content ? &content->children() : nullptr;
  if (!scrollRect || !children || index < 0 || index >= static_cast<int>(children->size())) {
    eng::Log::Info(eng::LogLine("ListLevel: no item at position ", index, " to centre on"));
    return;
  }
  auto* target = dynamic_cast<eng::RectTransform*>((*children)[index]->transform());
  if (target) ScrollRectExtension::CenterOnItem(*scrollRect, *target);
  // The band follows the centred view at once: the scroll view reports the move only from its
  // next step, and not at all the first time it steps after the list was built.
  OnChangeValue();
}

void ListLevel::OnClose() {
  if (container) container->SetActive(false);
}

void ListLevel::OnClickBackToHome() {
  UIController* ui = UIController::instance;
  ENG_GUARD(ui);
  eng::Ref<ListLevel> self = this;
  ui->StartFadeScreen([self] {
    UIController* screens = UIController::instance;
    if (!self || !screens) return;
    GameController* game = GameController::instance;
    if (game && game->currentLevelID > GameController::kLastLevelWithoutAds) {
      if (Bridge* bridge = Bridge::instance()) {
        bridge->ShowInterstitial(InterstitialPosition::BackToMainMenu);
      }
    }
    if (self->container) self->container->SetActive(false);
    if (screens->home) screens->home->OnOpen();
    if (SoundManager* sound = SoundManager::instance) {
      sound->PlayBackgroundSound(sound->listMusicMainMenu, true);
    }
  });
}

void ListLevel::UpdateCurrentLevel(int id) {
  for (auto& item : listItemLevel) {
    if (item && item->ID == id) {
      item->UpdateItem();
      return;
    }
  }
}

void ListLevel::OnChangeValue() {
  if (listItemLevel.empty() || !topPivot || !bottomPivot || !levelUIContainer) return;
  const float top = topPivot->transform()->localPosition().y;
  const float bottom = bottomPivot->transform()->localPosition().y;
  // Every button is a direct child of the content, so one affine map from the content's
  // space into ours places them all: the same result as converting each world position, for
  // a fraction of the walks up the tree on every scroll step.
  const eng::Transform* content = levelUIContainer->transform();
  const eng::Transform* self = transform();
  const eng::Vec3 origin = self->InverseTransformPoint(content->TransformPoint({0, 0, 0}));
  const eng::Vec3 alongX = self->InverseTransformPoint(content->TransformPoint({1, 0, 0}));
  const eng::Vec3 alongY = self->InverseTransformPoint(content->TransformPoint({0, 1, 0}));
  const eng::Vec3 alongZ = self->InverseTransformPoint(content->TransformPoint({0, 0, 1}));
  const float dx = alongX.y - origin.y;
  const float dy = alongY.y - origin.y;
  const float dz = alongZ.y - origin.y;
  const float half = height / 2;
  for (auto& ref : listItemLevel) {
    ItemLevel* item = ref.get();
    if (!item) continue;
    const eng::Vec3 local = item->transform()->localPosition();
    const float y = origin.y + dx * local.x + dy * local.y + dz * local.z;
    // Hidden only once the button lies wholly above or wholly below the band.
    const bool outside = y - half > top || y + half < bottom;
    if (outside) {
      item->HideByOptimize();
    } else {
      item->ShowByOptimize();
    }
  }
}

void ListLevel::OnBeginDrag() {
  if (SoundManager* sound = SoundManager::instance) sound->PlayNextPageLevel();
}

void ListLevel::ChangeScrollViewSizeForIphoneX(float bottomSize) {
  if (!scrollRect) return;
  auto* rect = dynamic_cast<eng::RectTransform*>(scrollRect->transform());
  if (rect) rect->SetOffsetMin({rect->offsetMin().x, bottomSize});
}
