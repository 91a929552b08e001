#include "app/game_snapshot.h"

#include <vector>

#include "app/snapshot.h"
#include "core/level/game_controller.h"
#include "core/level/level_content.h"
#include "engine/io/prefs.h"
#include "engine/platform/open_link.h"
#include "engine/platform/share_sheet.h"
#include "engine/services/analytics.h"
#include "hand/drag_hand/drag_hand.h"
#include "services/ads/global_variable.h"
#include "services/bridge/bridge.h"
#include "ui/controller/ui_controller.h"

namespace app {
namespace {

eng::Json GameSection(eng::Scene&) {
  if (!GameController::instance) return nullptr;
  eng::Json game = {{"currentLevelID", GameController::instance->currentLevelID}};
  if (UIController::instance) {
    game["currentState"] = UIController::instance->CurrentState() == State::Play ? "Play" : "None";
  }
  return game;
}

eng::Json LevelSection(eng::Scene&) {
  GameController* controller = GameController::instance;
  if (!controller || !controller->liveLevel()) return nullptr;
  eng::Json level = {{"name", controller->liveLevel()->name()}};
  if (LevelContent* content = controller->currentLevel.get()) {
    level["BlockLv"] = content->BlockLv;
    level["modelClose"] = content->modelClose;
  }
  return level;
}

// The hand's state in words: what it is doing with the finger and the arm.
eng::Json HandSection(eng::Scene& scene) {
  std::vector<DragHand*> hands = scene.FindObjectsOfType<DragHand>();
  if (hands.empty()) return nullptr;
  const DragHand& hand = *hands.front();
  const char* state = hand.move ? "pullingBack" : hand.Block ? "steering" : "idle";
  eng::Vec3 at = hand.transform()->position();
  return {{"state", state},
          {"holdingTarget", static_cast<bool>(hand.target)},
          {"position", {at.x, at.y}}};
}

// What the game handed to the platform: the addresses opened and the share sheets shown, as
// the recording backends of headless runs kept them.
eng::Json PlatformSection(eng::Scene&) {
  eng::Json section = eng::Json::object();
  if (const eng::RecordingLinkOpener* links = eng::OpenLink::recording()) {
    if (!links->opened().empty()) section["opened"] = links->opened();
  }
  if (const eng::RecordingShareSheet* sheets = eng::ShareSheet::recording()) {
    for (const eng::SharePayload& p : sheets->shown()) {
      section["shared"].push_back(
          {{"file", p.file}, {"subject", p.subject}, {"text", p.text}, {"title", p.title}});
    }
  }
  if (section.empty()) return nullptr;
  return section;
}

// What the services hold: the interstitial interval (remote configuration may change it) and the
// analytics lines not yet delivered.
eng::Json ServicesSection(eng::Scene&) {
  Bridge* bridge = Bridge::instance();
  if (!bridge) return nullptr;
  eng::Json section = {{"timerad", GlobalVariable::timerad}};
  if (const eng::AnalyticsService* analytics = bridge->analyticsService()) {
    section["analyticsUnsent"] = analytics->unsentCount();
  }
  return section;
}

// The settings store: whether it keeps what the player earns, and the writes it holds until the
// file takes them (another process's lock, a full disk).
eng::Json StoreSection(eng::Scene&) {
  const eng::SettingsStore* store = eng::Prefs::Store();
  if (!store) return nullptr;
  return {{"keepsProgress", store->keepsWrites()}, {"keptWrites", store->keptWrites()}};
}

}  // namespace

void AddGameSnapshotSections() {
  SnapshotSections::Add("game", GameSection);
  SnapshotSections::Add("level", LevelSection);
  SnapshotSections::Add("hand", HandSection);
  SnapshotSections::Add("platform", PlatformSection);
  SnapshotSections::Add("services", ServicesSection);
  SnapshotSections::Add("store", StoreSection);
}

}  // namespace app
