#pragma once
// GamePlay: the play screen, the overlay while a level is played: the level's name, a back
// button to the level list, and the hint and skip buttons paid for with a rewarded video. Its
// buttons act only while a level is being played (State::Play); a press at any other moment,
// such as a level's closing sequence, is ignored.

#include "engine/prefab/component_registry.h"
#include "engine/scene/component.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

class GamePlay : public eng::Component {
 public:
  /// The level's name, "LEVEL 12".
  eng::Ref<eng::Text> levelName;
  /// Back to the level list.
  eng::Ref<eng::Button> btnBack;
  /// Shows the hint path for a rewarded video.
  eng::Ref<eng::Button> btnHint;
  /// Wins the level for a rewarded video.
  eng::Ref<eng::Button> btnSkip;

  /// Shows the play screen; the interface state becomes Play.
  void OnOpen();
  /// Hides the play screen; the interface state becomes None.
  void OnClose();
  /// The back button: leaves the level for the level list through the screen fade.
  void OnClickSelectLevel();
  /// The skip button: after a rewarded video, the level is won as if its target was grabbed.
  void OnClickSkipLevel();
  /// The hint button: after a rewarded video, the level's hint path shows.
  void OnClickWatchHintVideo();

  static void Reflect(eng::Fields<GamePlay>& f) {
    f.Add("levelName", &GamePlay::levelName).Required();
    f.Add("btnBack", &GamePlay::btnBack).Required();
    f.Add("btnHint", &GamePlay::btnHint).Required();
    f.Add("btnSkip", &GamePlay::btnSkip).Required();
    f.Method("OnOpen", &GamePlay::OnOpen);
    f.Method("OnClose", &GamePlay::OnClose);
    f.Method("OnClickSelectLevel", &GamePlay::OnClickSelectLevel);
    f.Method("OnClickSkipLevel", &GamePlay::OnClickSkipLevel);
    f.Method("OnClickWatchHintVideo", &GamePlay::OnClickWatchHintVideo);
  }
};
