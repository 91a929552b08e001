// The desktop's share sheet: a dialog over the game showing the picture and the texts, with a
// button to the picture's folder and a close button, driven by real clicks.

#include "engine/ui/sdl/share_dialog.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/io/folders.h"
#include "engine/io/temp_folder.h"
#include "engine/platform/input.h"
#include "engine/platform/open_link.h"
#include "engine/platform/sdl/headless_renderer.h"
#include "engine/render/camera.h"
#include "engine/render/sdl/png_file.h"
#include "engine/render/sorting_layers.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/sdl/ttf_text_rasterizer.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_system.h"

namespace eng {
namespace {

/// Reads presses in Update, as the game's hand does: it sees only those the interface left.
class WorldPresses : public Component {
 public:
  int presses = 0;

 protected:
  void Update() override { presses += Input::GetMouseButtonDown(0) ? 1 : 0; }
};

class ShareDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(TtfTextRasterizer::InstallDefault(error)) << error;
    Folders::Configure(data.path());
    links = static_cast<RecordingLinkOpener*>(&OpenLink::Install({}));
    ASSERT_TRUE(headless.ok());
    headless.Attach(scene);
    Input::Reset();
    scene.CreateObject("Camera")->AddComponent<Camera>()->backgroundColor = {0.3f, 0.6f, 0.3f, 1};
    // A 200 by 300 picture: red over blue, so its place and its way up show in the dialog.
    Image picture(200, 300);
    for (int y = 0; y < 300; ++y) {
      for (int x = 0; x < 200; ++x) {
        uint8_t* p = picture.At(x, y);
        p[0] = y < 150 ? 220 : 30;
        p[1] = 40;
        p[2] = y < 150 ? 40 : 200;
        p[3] = 255;
      }
    }
    file = Folders::Temporary() + "/shared img.png";
    ASSERT_TRUE(WritePng(picture, file, error)) << error;
  }
  void TearDown() override {
    OpenLink::Install({});
    Folders::Configure("");
    Input::Reset();
  }
  void Frame(Vec2 pointer, bool down) {
    headless.Run(scene, 1, [&](int) {
      Input::SetPointerPosition(pointer);
      Input::SetButton(0, down);
    });
  }
  void Click(const char* path) {
    GameObject* button = scene.Find(path);
    ASSERT_NE(button, nullptr) << path;
    Rect r = dynamic_cast<RectTransform*>(button->transform())->screenRect();
    Vec2 centre{r.x + r.width / 2, r.y + r.height / 2};
    Frame(centre, true);
    Frame(centre, false);
  }

  TempFolder data;
  Scene scene;
  HeadlessRenderer headless{540, 960};
  RecordingLinkOpener* links = nullptr;
  std::string file;
};

TEST_F(ShareDialogTest, ShowsThePayloadOpensTheFolderAndCloses) {
  OpenShareDialog(scene,
                  {file, "Get for free now!", "Brimwick would be proud of you!", "Tinderloft"});
  Frame({0, 0}, false);
  ASSERT_NE(scene.Find(kShareDialogName), nullptr);
  EXPECT_EQ(scene.Find("Share Dialog/Panel/Title")->GetComponent<Text>()->text, "Tinderloft");
  EXPECT_EQ(scene.Find("Share Dialog/Panel/Subject")->GetComponent<Text>()->text,
            "Get for free now!");
  EXPECT_EQ(scene.Find("Share Dialog/Panel/Text")->GetComponent<Text>()->text,
            "Brimwick would be proud of you!");
  Image shot = headless.ReadScreen();
  if (std::getenv("TL_SHARE_DIALOG_SHOT")) {
    std::string error;
    WritePng(shot, std::getenv("TL_SHARE_DIALOG_SHOT"), error);
  }
  // The picture stands upright in the middle of the panel, kept to its 2:3 shape: red above
  // blue at the screen's centre line (the picture box is centred 45 pixels above it).
  const uint8_t* above = shot.At(270, 480 - 45 - 100);
  const uint8_t* below = shot.At(270, 480 - 45 + 100);
  EXPECT_GT(above[0], 180);
  EXPECT_LT(above[2], 80);
  EXPECT_GT(below[2], 160);
  EXPECT_LT(below[0], 80);

  Click(kShareDialogFolderButton);
  ASSERT_EQ(links->opened().size(), 1u);
  EXPECT_EQ(links->opened()[0].rfind("file://", 0), 0u);
  EXPECT_NE(links->opened()[0].find("/temp"), std::string::npos) << links->opened()[0];

  Click(kShareDialogCloseButton);
  Frame({0, 0}, false);
  EXPECT_EQ(scene.Find(kShareDialogName), nullptr);
}

TEST_F(ShareDialogTest, SecondShareReplacesTheOpenDialogAndTheGameBelowTakesNoPress) {
  WorldPresses* world = scene.CreateObject("World")->AddComponent<WorldPresses>();
  OpenShareDialog(scene, {file, "a", "b", "c"});
  OpenShareDialog(scene, {file, "d", "e", "f"});
  Frame({10, 10}, true);
  Frame({10, 10}, false);
  int dialogs = 0;
  for (const auto& root : scene.roots()) dialogs += root->name() == kShareDialogName;
  EXPECT_EQ(dialogs, 1);
  EXPECT_EQ(scene.Find("Share Dialog/Panel/Title")->GetComponent<Text>()->text, "f");
  EXPECT_EQ(world->presses, 0) << "the backdrop takes presses meant for the game";
}

// The game's popups sit on sorting layers above "Default"; the dialog still draws over them and
// takes the presses first.
TEST_F(ShareDialogTest, DrawsAndTakesPressesOverAPopupOnAHigherSortingLayer) {
  SortingLayers::Set({"Default", "default", "Popup"});
  GameObject* popup = scene.CreateObject("Popup");
  auto* rect = popup->ReplaceTransform<RectTransform>();
  rect->SetAnchorMin({0, 0});
  rect->SetAnchorMax({1, 1});
  auto* canvas = popup->AddComponent<Canvas>();
  canvas->sortingLayerName = "Popup";
  canvas->sortingOrder = 1;
  popup->AddComponent<CanvasScaler>();
  popup->AddComponent<UiImage>()->color = {1, 0, 1, 1};  // magenta, and it catches presses

  OpenShareDialog(scene, {file, "a", "b", "c"});
  Frame({0, 0}, false);
  Image shot = headless.ReadScreen();
  const uint8_t* middle = shot.At(270, 480 - 45 - 100);
  EXPECT_GT(middle[0], 180);
  EXPECT_LT(middle[2], 80) << "the dialog's picture, not the popup's magenta";
  Click(kShareDialogCloseButton);
  Frame({0, 0}, false);
  EXPECT_EQ(scene.Find(kShareDialogName), nullptr) << "the close press reached the dialog";
  SortingLayers::Set({"Default"});
}

}  // namespace
}  // namespace eng
