// The share picture: the capture camera rendered once at the end of the frame into
// "shared img.png" in the temporary folder, read back by an independent PNG decoder
// (png_probe.py), and the share sheet's payload.

#include "core/capture/image_capturing.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/io/folders.h"
#include "engine/io/temp_folder.h"
#include "engine/platform/input.h"
#include "engine/platform/sdl/headless_renderer.h"
#include "engine/platform/share_sheet.h"
#include "engine/render/png_writer.h"
#include "engine/render/sdl/png_file.h"
#include "engine/render/sprite_renderer.h"
#include "tests/engine/io/log_capture.h"

namespace {

std::shared_ptr<eng::Sprite> Solid() {
  eng::Image image(32, 32);
  for (uint8_t& byte : image.rgba) byte = 255;
  return eng::Sprite::Create(eng::Texture::FromImage(std::move(image)));
}

class ImageCapturingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::Folders::Configure(data.path());
    eng::InstallPngWriter(&eng::WritePng);
    sheets = static_cast<eng::RecordingShareSheet*>(&eng::ShareSheet::Install({}));
  }
  void TearDown() override {
    eng::ShareSheet::Install({});
    eng::Folders::Configure("");
  }

  // A screen of width by height. The main camera sees blue; the capture camera, standing
  // 100 units to the right like the game's, sees grey with a red square in the middle and a
  // green one near the top. 9.6 units half height: height / 19.2 pixels a unit.
  void Build(int width, int height, bool drawFrames = true) {
    headless = std::make_unique<eng::HeadlessRenderer>(width, height);
    ASSERT_TRUE(headless->ok());
    if (drawFrames) {
      headless->Attach(scene);
    } else {
      headless->AttachForPictures(scene);
    }
    eng::Camera* main = scene.CreateObject("Main Camera")->AddComponent<eng::Camera>();
    main->transform()->SetPosition({0, 0, -10});
    main->backgroundColor = {0, 0, 1, 1};
    eng::GameObject* captureObject = scene.CreateObject("Capture Camera");
    captureObject->transform()->SetPosition({100, 0, -10});
    camera = captureObject->AddComponent<eng::Camera>();
    camera->backgroundColor = {0.5f, 0.5f, 0.5f, 1};
    camera->SetEnabled(false);
    square = Square("Square", {100, 0, 0}, 10, {1, 0, 0, 1});
    Square("Marker", {100, 8, 0}, 4, {0, 1, 0, 1});
    capturing = captureObject->AddComponent<ImageCapturing>();
    capturing->captureCamera = camera;
  }
  eng::SpriteRenderer* Square(const char* name, eng::Vec3 at, float scale, eng::Color color) {
    eng::GameObject* o = scene.CreateObject(name);
    o->transform()->SetPosition(at);
    o->transform()->SetLocalScale({scale, scale, 1});
    auto* r = o->AddComponent<eng::SpriteRenderer>();
    r->SetSprite(Solid());
    r->color = color;
    return r;
  }
  void Frame() {
    eng::Input::BeginFrame();
    scene.Frame(eng::kFrameStep);
  }
  // The probe's line for the shared file: size, depth, colour type, then r,g,b at each x,y
  // (rows from the top).
  static std::string Probe(const std::string& points = "") {
    std::string command = "python3 tests/core/capture/png_probe.py '" +
                          ImageCapturing::SharedFile() + "' " + points + " 2>&1";
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
      char buffer[256];
      while (fgets(buffer, sizeof buffer, pipe)) out += buffer;
      pclose(pipe);
    }
    if (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
  }
  static bool Shared() { return std::filesystem::exists(ImageCapturing::SharedFile()); }

  eng::TempFolder data;
  eng::Scene scene;
  std::unique_ptr<eng::HeadlessRenderer> headless;
  eng::Camera* camera = nullptr;
  eng::SpriteRenderer* square = nullptr;
  ImageCapturing* capturing = nullptr;
  eng::RecordingShareSheet* sheets = nullptr;
};

TEST_F(ImageCapturingTest, FullScreenShareWritesAnRgbPngOfTheScreensSize) {
  Build(1080, 1920, false);
  ASSERT_EQ(capturing->renderTexture->width(), 1080);
  ASSERT_EQ(capturing->renderTexture->height(), 1920);
  capturing->TakeLevelScreenshot({0, 0, 1080, 1920});
  EXPECT_FALSE(Shared()) << "taken at the end of the frame, not at once";
  Frame();
  EXPECT_EQ(ImageCapturing::SharedFile(), eng::Folders::Temporary() + "/shared img.png");
  // 8-bit RGB (colour type 2); the capture camera's grey at the top-left corner.
  EXPECT_EQ(Probe("0,0"), "1080 1920 8 2 128,128,128");
  EXPECT_EQ(camera->targetTexture, nullptr) << "the capture camera goes back to the screen";
  EXPECT_EQ(capturing->cachedTexture, nullptr) << "the picture is dropped once written";
}

TEST_F(ImageCapturingTest, PictureIsTheCaptureCamerasViewTheRightWayUp) {
  Build(270, 480);
  Frame();
  capturing->TakeLevelScreenshot({0, 0, 270, 480});
  Frame();
  // Centre red, the marker 8 units up (200 pixels above the centre, row 40 from the top), the
  // capture camera's grey around them, and none of the main camera's blue.
  EXPECT_EQ(Probe("135,240 135,40 135,440 5,5"),
            "270 480 8 2 255,0,0 0,255,0 128,128,128 128,128,128");
}

TEST_F(ImageCapturingTest, PartOfTheScreenGivesAPictureOfThatPart) {
  Build(270, 480);
  // 100 by 80 pixels from (85, 200): the red square's middle, the grey beyond its right edge.
  capturing->TakeLevelScreenshot({85.5f, 200.5f, 100.9f, 80.9f});
  Frame();
  EXPECT_EQ(Probe("50,40 99,40"), "100 80 8 2 255,0,0 128,128,128");
}

TEST_F(ImageCapturingTest, SmallerThan64PixelsEitherWayCapturesNothing) {
  Build(270, 480);
  LogCapture log;
  for (eng::Rect rect :
       {eng::Rect{0, 0, 63, 500}, eng::Rect{0, 0, 500, 63}, eng::Rect{0, 0, 63.9f, 64}}) {
    capturing->TakeLevelScreenshot(rect);
    Frame();
  }
  EXPECT_FALSE(Shared());
  EXPECT_TRUE(sheets->shown().empty());
  EXPECT_TRUE(log.Lines().empty());
  capturing->TakeLevelScreenshot({0, 0, 64, 64});
  Frame();
  EXPECT_EQ(Probe(), "64 64 8 2");
}

TEST_F(ImageCapturingTest, SecondShareReplacesTheFirstPicture) {
  Build(270, 480);
  capturing->TakeLevelScreenshot({0, 0, 270, 480});
  Frame();
  EXPECT_EQ(Probe("135,240"), "270 480 8 2 255,0,0");
  square->color = {1, 1, 0, 1};
  capturing->TakeLevelScreenshot({0, 0, 200, 300});
  Frame();
  // Rows from the top: the centre of the screen is row 60 of this picture.
  EXPECT_EQ(Probe("135,60"), "200 300 8 2 255,255,0");
  EXPECT_EQ(capturing->cachedTexture, nullptr);
  ASSERT_EQ(sheets->shown().size(), 2u);
  EXPECT_EQ(sheets->shown()[0].file, sheets->shown()[1].file);
  std::size_t files = 0;
  for ([[maybe_unused]] auto& entry :
       std::filesystem::directory_iterator(eng::Folders::Temporary())) {
    ++files;
  }
  EXPECT_EQ(files, 1u);
}

TEST_F(ImageCapturingTest, ShareSheetGetsTheFileAndTheThreeTexts) {
  Build(270, 480);
  capturing->TakeLevelScreenshot({0, 0, 270, 480});
  Frame();
  ASSERT_EQ(sheets->shown().size(), 1u);
  const eng::SharePayload& payload = sheets->shown()[0];
  EXPECT_EQ(payload.file, eng::Folders::Temporary() + "/shared img.png");
  EXPECT_EQ(payload.subject, "Get for free now!");
  EXPECT_EQ(payload.text, "Brimwick would be proud of you!");
  EXPECT_EQ(payload.title, "Tinderloft");
}

TEST_F(ImageCapturingTest, FailuresAreOneLineAndShareNothing) {
  Build(270, 480);
  struct Case {
    const char* what;
    eng::Rect rect;
    bool blockTheFile;  ///< a folder stands where the picture goes
    const char* logged;
  };
  const Case cases[] = {
      {"rectangle beyond the screen", {0, 0, 271, 480}, false, "cannot read a 271x480 picture"},
      {"file cannot be written", {0, 0, 270, 480}, true, "cannot write"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.blockTheFile) std::filesystem::create_directory(ImageCapturing::SharedFile());
    LogCapture log;
    capturing->TakeLevelScreenshot(c.rect);
    Frame();
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find(c.logged), std::string::npos) << log.Errors()[0];
    EXPECT_TRUE(sheets->shown().empty());
    EXPECT_EQ(camera->targetTexture, nullptr);
  }
}

}  // namespace
