#pragma once
// The game scene as it ships (content/Main.json with the level list and its templates), on a
// settings store in a temporary folder that holds the given keys before the scene loads. By
// default the launch is a second one, so the home screen stays in front until a test opens
// the list. Log lines and started clips are recorded.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/modules.h"
#include "core/level/game_controller.h"
#include "engine/audio/audio_mixer.h"
#include "engine/core/log.h"
#include "engine/io/folders.h"
#include "engine/io/prefs.h"
#include "engine/io/temp_folder.h"
#include "engine/platform/frame_loop.h"
#include "engine/platform/input.h"
#include "engine/platform/screen.h"
#include "engine/prefab/scene_loader.h"
#include "engine/scene/scene.h"
#include "ui/controller/ui_controller.h"
#include "ui/list_level/list_level.h"

class ListLevelScene : public ::testing::Test {
 protected:
  void TearDown() override {
    scene_.reset();
    eng::Prefs::Close();
    eng::Input::Reset();
    eng::Log::RemoveSink(sink_);
    eng::Log::SetStderr(true);
  }

  /// Loads the scene over these stored keys and runs its first frame.
  void Launch(const std::map<std::string, int>& keys) {
    eng::Log::SetStderr(false);
    sink_ = eng::Log::AddSink([this](eng::LogLevel level, const std::string& line) {
      lines.push_back(line);
      if (level == eng::LogLevel::Error) errors.push_back(line);
    });
    eng::Folders::Configure(data_.path());
    eng::Prefs::Open(data_.File("settings.db"));
    eng::Prefs::SetInt("FirstOpenKey", 0);
    for (const auto& [key, value] : keys) eng::Prefs::SetInt(key, value);
    app::RegisterModules();
    eng::Input::Reset();
    eng::Screen::SetSize(1080, 1920);
    scene_ = std::make_unique<eng::Scene>();
    ASSERT_TRUE(eng::LoadScene("Main", *scene_));
    scene_->Frame(eng::kFrameStep);
    ASSERT_TRUE(UIController::instance && UIController::instance->listLevel);
  }

  eng::Scene& scene() { return *scene_; }
  ListLevel& list() { return *UIController::instance->listLevel; }
  GameController& game() { return *GameController::instance; }
  ItemLevel& item(int id) { return *list().listItemLevel.at(static_cast<size_t>(id - 1)); }
  eng::ScrollView& scroll() { return *list().scrollRect; }

  void Run(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5f); ++i) {
      scene_->Frame(eng::kFrameStep);
    }
  }
  int LinesEqualTo(const std::string& text) const {
    return static_cast<int>(std::count(lines.begin(), lines.end(), text));
  }
  /// Clips started since launch whose path begins with prefix ("music/select_").
  int ClipsStarted(const std::string& prefix) {
    int count = 0;
    for (const eng::PlayEvent& e : scene_->Service<eng::AudioMixer>().log()) {
      count += e.kind == eng::PlayEventKind::Started && e.clip.rfind(prefix, 0) == 0;
    }
    return count;
  }

  std::vector<std::string> lines;
  std::vector<std::string> errors;

 private:
  eng::TempFolder data_;
  std::unique_ptr<eng::Scene> scene_;
  int sink_ = 0;
};
