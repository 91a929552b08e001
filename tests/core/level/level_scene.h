#pragma once
// A small main scene for the level flow: camera, canvas with the play screen, popups and
// progress strip, the screen controller, sound manager, bridge and game controller, built from
// JSON through the prefab loader. Level templates are written into a temporary resource root.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "audio/register_audio.h"
#include "core/level/game_controller.h"
#include "core/level/level_content.h"
#include "core/register_core.h"
#include "engine/audio/register_audio.h"
#include "engine/core/log.h"
#include "engine/io/prefs.h"
#include "engine/io/resources.h"
#include "engine/io/temp_folder.h"
#include "engine/platform/screen.h"
#include "engine/prefab/scene_loader.h"
#include "engine/prefab/template_cache.h"
#include "engine/render/register_render_components.h"
#include "engine/scene/scene.h"
#include "engine/ui/register_ui_components.h"
#include "services/register_services.h"
#include "ui/controller/ui_controller.h"
#include "ui/register_ui.h"

/// One log line and the frame it was written in.
struct LoggedLine {
  int64_t frame;
  eng::LogLevel level;
  std::string text;
};

class LevelSceneTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60;

  void SetUp() override {
    auto& registry = eng::ComponentRegistry::Global();
    eng::RegisterRenderComponents(registry);
    eng::RegisterUiComponents(registry);
    eng::RegisterAudioComponents(registry);
    eng::RegisterTemplateAssets();
    RegisterCore(registry);
    RegisterAudio(registry);
    RegisterUi(registry);
    RegisterServices(registry);

    eng::Log::SetStderr(false);
    sink_ = eng::Log::AddSink([this](eng::LogLevel level, const std::string& line) {
      log_.push_back({scene_.clock().frameCount, level, line});
    });
    oldRoot_ = eng::Resources::Root();
    eng::Resources::SetRoot(content_.path());
    // The bridge reads its outside links at creation; these scenes open none.
    WriteResource("services.json", "{}");
    ASSERT_TRUE(eng::Prefs::Open(content_.File("settings.db")));
  }

  void TearDown() override {
    scene_.Clear();
    eng::UnloadUnusedTemplates();
    eng::Prefs::Close();
    eng::Resources::SetRoot(oldRoot_);
    eng::Screen::SetSize(1080, 1920);
    eng::Log::RemoveSink(sink_);
    eng::Log::SetStderr(true);
  }

  /// Writes text as the resource file path (relative to the temporary root).
  void WriteResource(const std::string& path, const std::string& text);
  /// Writes the test level template as "Level/lv<id>".
  void WriteLevel(int id);
  /// Builds the main scene; extraController is spliced into the GameController's entry.
  void BuildMainScene(const std::string& extraController = "");

  void Frames(int n) {
    for (int i = 0; i < n; ++i) scene_.Frame(kFrame);
  }
  int64_t frame() const { return scene_.clock().frameCount; }
  /// Frame of the first info line equal to text written at or after from, or -1.
  int64_t FrameOfLine(const std::string& text, int64_t from = 0) const;
  int CountLines(const std::string& text) const;
  std::vector<std::string> Errors() const;

  GameController& controller() { return *GameController::instance; }
  UIController& ui() { return *UIController::instance; }
  /// The object at path below the live level (or the capture copy).
  eng::GameObject* InLive(const std::string& path) const;
  eng::GameObject* InCopy(const std::string& path) const;

  eng::TempFolder content_;
  eng::Scene scene_;
  std::vector<LoggedLine> log_;
  std::string oldRoot_;
  int sink_ = 0;
};
