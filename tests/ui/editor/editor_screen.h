#pragma once
// The game scene as it ships, in a data folder of its own, with the editor opened from home.

#include <gtest/gtest.h>

#include <memory>

#include "app/modules.h"
#include "engine/core/log.h"
#include "engine/io/folders.h"
#include "engine/io/prefs.h"
#include "engine/io/temp_folder.h"
#include "engine/platform/frame_loop.h"
#include "engine/platform/input.h"
#include "engine/platform/screen.h"
#include "engine/prefab/scene_loader.h"
#include "engine/scene/scene.h"
#include "ui/editor/room_editor.h"

class EditorScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::Log::SetStderr(false);
    eng::Folders::Configure(data_.path());
    eng::Prefs::Open(data_.File("settings.db"));
    eng::Prefs::SetInt("FirstOpenKey", 0);
    app::RegisterModules();
    eng::Input::Reset();
    eng::Screen::SetSize(1080, screenHeight_);
    scene_ = std::make_unique<eng::Scene>();
    ASSERT_TRUE(eng::LoadScene("Main", *scene_));
    eng::GameObject* object = scene_->FindIncludingInactive("Canvas/Editor");
    editor_ = object ? object->GetComponent<RoomEditor>() : nullptr;
    ASSERT_NE(editor_, nullptr);
    Run(1);
    editor_->OnClickOpenFromHome();
    Run(90);
  }
  void TearDown() override {
    scene_.reset();
    eng::Prefs::Close();
    eng::Input::Reset();
    eng::Log::SetStderr(true);
  }

  /// Frames of the game, each on a new input snapshot as the frame loop takes them.
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) {
      eng::Input::BeginFrame();
      scene_->Frame(eng::kFrameStep);
    }
  }

  /// The headless screen's height in pixels, 1080 wide (a fixture for a taller phone sets it
  /// in its constructor).
  int screenHeight_ = 1920;

  eng::TempFolder data_;
  std::unique_ptr<eng::Scene> scene_;
  RoomEditor* editor_ = nullptr;
};
