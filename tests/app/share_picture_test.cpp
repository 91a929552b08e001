// Sharing from the real game scene: the capture camera, the capture copy of the level and the
// capture layer, as content/Main.json wires them, make the picture that is shared; the desktop
// shows it in its share dialog, drawn in the game's look.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/game_app.h"
#include "app/scene_source.h"
#include "app/share_dialog_look.h"
#include "core/capture/image_capturing.h"
#include "core/level/game_controller.h"
#include "engine/core/log.h"
#include "engine/io/folders.h"
#include "engine/io/temp_folder.h"
#include "engine/platform/open_link.h"
#include "engine/platform/sdl/headless_renderer.h"
#include "engine/platform/share_sheet.h"
#include "engine/render/sdl/png_file.h"
#include "engine/render/sdl/sprite_loader.h"
#include "engine/ui/button.h"
#include "engine/ui/sdl/share_dialog.h"
#include "engine/ui/text.h"
#include "tests/engine/render/golden.h"
#include "ui/controller/ui_controller.h"

namespace app {
namespace {

TEST(SharePicture, MainSceneSharesTheCaptureCopyWithTheCaptureLayer) {
  eng::TempFolder folder;
  AppOptions options;
  options.headless = true;
  options.dataDir = folder.File("data");
  GameApp game(options);
  std::vector<std::string> errors;
  int sink = eng::Log::AddSink([&](eng::LogLevel level, const std::string& line) {
    if (level == eng::LogLevel::Error) errors.push_back(line);
  });
  eng::HeadlessRenderer headless(1080, 1920);
  headless.AttachForPictures(game.scene());
  ASSERT_TRUE(LoadSceneFrom("Main", game.scene()));
  auto frames = [&](int n) {
    for (int i = 0; i < n; ++i) game.scene().Frame(eng::kFrameStep);
  };
  frames(2);
  ASSERT_NE(GameController::instance, nullptr);
  ASSERT_NE(GameController::instance->imageCapturing.get(), nullptr);
  GameController::instance->LoadLevel(1);
  frames(30);  // the copy takes its winning pose 0.05 s after it starts
  eng::GameObject* layer = UIController::instance->captureCanvas.get();
  ASSERT_NE(layer, nullptr);
  layer->SetActive(true);
  GameController::instance->CapturePose2WhenWin();
  frames(1);

  const eng::RecordingShareSheet* sheets = eng::ShareSheet::recording();
  ASSERT_NE(sheets, nullptr);
  ASSERT_EQ(sheets->shown().size(), 1u);
  EXPECT_EQ(sheets->shown()[0].file, eng::Folders::Temporary() + "/shared img.png");
  eng::Image picture;
  std::string error;
  ASSERT_TRUE(eng::LoadImageFile(sheets->shown()[0].file, picture, error)) << error;
  EXPECT_EQ(picture.width, 1080);
  EXPECT_EQ(picture.height, 1920);
  if (const char* keep = std::getenv("TL_SHARE_PICTURE")) {
    std::filesystem::copy_file(sheets->shown()[0].file, keep,
                               std::filesystem::copy_options::overwrite_existing);
  }
  // The capture layer's name in white letters across the bottom band.
  auto whiteInBand = [](const eng::Image& image) {
    int white = 0;
    for (int y = 1680; y < 1800; ++y) {
      for (int x = 0; x < image.width; ++x) {
        const uint8_t* p = image.At(x, y);
        white += p[0] > 240 && p[1] > 240 && p[2] > 240;
      }
    }
    return white;
  };
  EXPECT_GT(whiteInBand(picture), 5000);

  // Without the layer, the same picture has no letters there.
  layer->SetActive(false);
  GameController::instance->CapturePose2WhenWin();
  frames(1);
  ASSERT_EQ(sheets->shown().size(), 2u);
  ASSERT_TRUE(eng::LoadImageFile(sheets->shown()[1].file, picture, error)) << error;
  EXPECT_EQ(whiteInBand(picture), 0);
  EXPECT_TRUE(errors.empty()) << errors.front();
  eng::Log::RemoveSink(sink);
}

/// A desktop without a file manager: no folder can be shown.
class NoFileManager final : public eng::LinkOpener {
 public:
  bool Open(const std::string&, std::string& error) override {
    error = "no program to open folders with";
    return false;
  }
};

// The desktop's share dialog over the game, in the game's look, after "Open folder" failed:
// the dialog says so in its own line, with the picture's folder, instead of nothing happening.
TEST(SharePicture, TheShareDialogWearsTheGamesLookAndSaysWhenNoFolderOpens) {
  eng::Log::SetStderr(false);
  eng::TempFolder folder;
  AppOptions options;
  options.headless = true;
  options.dataDir = folder.File("data");
  GameApp game(options);
  eng::HeadlessRenderer headless(540, 960);
  headless.Attach(game.scene());
  ASSERT_TRUE(LoadSceneFrom("Main", game.scene()));
  auto frames = [&](int n) {
    for (int i = 0; i < n; ++i) game.scene().Frame(eng::kFrameStep);
  };
  frames(2);
  GameController::instance->LoadLevel(1);
  frames(30);
  GameController::instance->CapturePose2WhenWin();
  frames(1);
  const eng::RecordingShareSheet* sheets = eng::ShareSheet::recording();
  ASSERT_TRUE(sheets && sheets->shown().size() == 1u);
  const eng::SharePayload payload = sheets->shown()[0];

  eng::OpenShareDialog(game.scene(), payload, GameShareDialogLook());
  frames(1);
  eng::GameObject* status = game.scene().FindIncludingInactive(eng::kShareDialogStatus);
  ASSERT_TRUE(status);
  EXPECT_FALSE(status->activeSelf()) << "no word before the button is pressed";
  eng::OpenLink::Install(std::make_shared<NoFileManager>());
  game.scene().Find(eng::kShareDialogFolderButton)->GetComponent<eng::Button>()->Click();
  eng::OpenLink::Install({});
  frames(1);
  ASSERT_TRUE(status->activeSelf());
  const std::string line = status->GetComponent<eng::Text>()->text;
  EXPECT_NE(line.find("Could not open the folder"), std::string::npos) << line;
  const size_t at = line.find(eng::Folders::Temporary());
  ASSERT_NE(at, std::string::npos) << line;
  // The folder's name changes from run to run; the stored picture shows a fixed one.
  status->GetComponent<eng::Text>()->text = line.substr(0, at) + "/tmp/tinderloft/data/temp";
  frames(1);

  eng::Image shot = headless.ReadScreen();
  eng::testing::GoldenResult result =
      eng::testing::CompareWithGoldenFile(shot, "tests/app/golden/share_dialog.png", 12, 0.005);
  EXPECT_TRUE(result.ok) << result.message;
  eng::Log::SetStderr(true);
}

}  // namespace
}  // namespace app
