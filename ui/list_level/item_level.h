#pragma once
// ItemLevel: one button of the level list. Its background and icons show where the level
// stands in the stored progress (passed, the frontier, locked); passed and frontier levels can
// be chosen and start at once through the screen fade. The list hides the button's visual
// content while it lies outside the visible band.

#include "engine/prefab/asset.h"
#include "engine/prefab/component_registry.h"
#include "engine/render/sprite.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"

class ItemLevel : public eng::Component {
 public:
  /// The level number, 1 to 270.
  int ID = 0;
  /// The clickable part; enabled for passed and frontier levels only.
  eng::Ref<eng::Button> button;
  /// The level number in decimal digits.
  eng::Ref<eng::Text> idText;
  /// The background; its sprite shows the status.
  eng::Ref<eng::UiImage> bgImage;
  /// Background of a passed level.
  eng::Asset<eng::Sprite> bgImagePass;
  /// Background of a locked level.
  eng::Asset<eng::Sprite> bgImageLock;
  /// Background of the frontier: the highest unlocked level, not yet passed.
  eng::Asset<eng::Sprite> bgImageProcessing;
  /// Status icon of the frontier.
  eng::Ref<eng::GameObject> iconProcessing;
  /// Status icon of a passed level.
  eng::Ref<eng::GameObject> iconPassing;
  /// Status icon of a locked level.
  eng::Ref<eng::GameObject> iconLock;
  /// The button's visual content; hidden while the button is outside the visible band.
  eng::Ref<eng::GameObject> container;
  /// Runtime: container is shown.
  bool showInUI = true;

  /// Seconds a locked button shakes when tapped, and how far (canvas units) and how often it
  /// swings.
  static constexpr float kLockedShakeTime = 0.3f;
  static constexpr float kLockedShakeWidth = 16;
  static constexpr int kLockedShakeSwings = 3;

  /// Chooses the level: the choice sound at once, then through the fade into play.
  void OnLevelButtonClick();
  /// A locked level tapped: it cannot be chosen, so the button shakes with a short sound.
  void OnLockedLevelClick();
  /// Sets ID and the number shown, marks the content shown and applies the status look.
  void Init(int id);
  /// Applies the status look for the stored progress.
  void UpdateItem();
  /// The same as UpdateItem.
  void UpdateUI();
  /// Shows container, unless it is shown already.
  void ShowByOptimize();
  /// Hides container, unless it is hidden already.
  void HideByOptimize();

  static void Reflect(eng::Fields<ItemLevel>& f);

 private:
  void ShowStatus(const eng::Asset<eng::Sprite>& background, bool choosable,
                  eng::GameObject* shownIcon);
};
