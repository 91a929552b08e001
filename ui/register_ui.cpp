/*
 * Ties each component class of the user interface to the string that content refers to it by. The
 * strings equal the class names but are separate from them: a class can be renamed in code while
 * its string stays, whereas changing a string cuts off content that still uses the old one.
 */
#include "ui/register_ui.h"

#include "ui/controller/ui_controller.h"
#include "ui/editor/room_editor.h"
#include "ui/gameplay/game_play.h"
#include "ui/home/home.h"
#include "ui/list_level/item_level.h"
#include "ui/list_level/list_level.h"
#include "ui/notice/progress_notice.h"
#include "ui/popups/ending_card.h"
#include "ui/popups/lose_popup.h"
#include "ui/popups/win_popup.h"
#include "ui/progress/level_progress.h"
#include "ui/progress/progress_item.h"
#include "ui/rate/loading_ads_popup.h"
#include "ui/rate/rate_controller.h"
#include "ui/rate/rate_popup.h"
#include "ui/widgets/base_button.h"
#include "ui/widgets/play_area_camera.h"
#include "ui/widgets/scale_level_play.h"
#include "ui/widgets/scale_screen.h"
#include "ui/widgets/spine_anim_util.h"

// A new component type needs its header included above and a line here before content can name it.
// The calls only pair a type with a name and do not refer to one another.
void RegisterUi(eng::ComponentRegistry& registry) {
  registry.Register<UIController>("UIController");
  registry.Register<Home>("Home");
  registry.Register<ListLevel>("ListLevel");
  registry.Register<ItemLevel>("ItemLevel");
  registry.Register<GamePlay>("GamePlay");
  registry.Register<WinPopup>("WinPopup");
  registry.Register<EndingCard>("EndingCard");
  registry.Register<LosePopup>("LosePopup");
  registry.Register<LevelProgress>("LevelProgress");
  registry.Register<ProgressItem>("ProgressItem");
  registry.Register<RateController>("RateController");
  registry.Register<RatePopup>("RatePopup");
  registry.Register<LoadingAdsPopup>("LoadingAdsPopup");
  registry.Register<ProgressNotice>("ProgressNotice");
  registry.Register<BaseButton>("BaseButton");
  registry.Register<ScaleScreen>("ScaleScreen");
  registry.Register<ScaleLevelPlay>("ScaleLevelPlay");
  registry.Register<PlayAreaCamera>("PlayAreaCamera");
  registry.Register<SpineAnimUtil>("SpineAnimUtil");
  registry.Register<RoomEditor>("RoomEditor");
}
