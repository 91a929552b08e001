#pragma once
// ListLevel: the level list, a vertically scrolling grid with one button per level followed
// by filler cells and the cross-promotion card. It is built the first time it opens and kept
// for the rest of the run; afterwards only the buttons whose status a win can change are
// refreshed (UpdateCurrentLevel). To keep scrolling cheap, the content of every button outside
// the visible band between topPivot and bottomPivot is hidden.

#include <vector>

#include "engine/prefab/asset.h"
#include "engine/prefab/component_registry.h"
#include "engine/prefab/template.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/ui/scroll_view.h"
#include "ui/list_level/item_level.h"

class CrossAdsEvent;

class ListLevel : public eng::Component {
 public:
  /// The list's scroll view.
  eng::Ref<eng::ScrollView> scrollRect;
  /// The scroll content; its children, in order: the level buttons, the fillers, the card.
  eng::Ref<eng::GameObject> levelUIContainer;
  /// A level button (its root carries ItemLevel); its rectangle's height is the item height.
  eng::Asset<eng::Template> itemLevelPrefab;
  /// An empty filler cell.
  eng::Asset<eng::Template> itemLevelFakePrefab;
  /// The cross-promotion card.
  eng::Asset<eng::Template> crossAdsPrefab;
  /// Runtime: the level buttons in level order, filled when the list is built.
  std::vector<eng::Ref<ItemLevel>> listItemLevel;
  /// Top of the visible band; a child of this object.
  eng::Ref<eng::GameObject> topPivot;
  /// Bottom of the visible band; a child of this object.
  eng::Ref<eng::GameObject> bottomPivot;
  /// The screen's root, shown and hidden.
  eng::Ref<eng::GameObject> container;
  /// Runtime: the buttons have been built.
  bool isInit = false;
  /// Runtime: the item height (canvas units), read from itemLevelPrefab when the list is built.
  float height = 0;
  /// Runtime: the place of the cross-promotion card, in the panel that ends the grid.
  eng::Ref<CrossAdsEvent> crossAdsSelectLevel;

  /// Shows the list (building it the first time) and centres it on the level in play, or on
  /// the end of the list when scrollToLast is true.
  void OnOpen(bool scrollToLast);
  /// Hides the list.
  void OnClose();
  /// The back button: through the fade to the home screen.
  void OnClickBackToHome();
  /// Refreshes the look of the button of level id, if there is one.
  void UpdateCurrentLevel(int id);
  /// Shows the content of the buttons inside the visible band and hides the others.
  void OnChangeValue();
  /// The page sound, when a drag of the list starts.
  void OnBeginDrag();
  /// Sets the bottom offset of the scroll view's rectangle (canvas units), keeping its left.
  void ChangeScrollViewSizeForIphoneX(float bottomSize);

  static void Reflect(eng::Fields<ListLevel>& f);

 protected:
  void Awake() override;

 private:
  /// False, with one error line, when the scene left a part of the list unset.
  bool HasItsParts();
  void Build();
  eng::GameObject* Spawn(const eng::Asset<eng::Template>& prefab, const std::string& name);

  bool reportedMissingParts_ = false;
};
