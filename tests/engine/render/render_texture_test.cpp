/*
 * Renders a scene into an off-screen texture, reads pixels back and passes them through PNG files.
 * The fixture's two cameras see different layers, so one scene gives both a captured picture and a
 * screen that must not show it. The capture camera is disabled, so its target holds a picture only
 * after a test calls Render on it, and reads come after that. The last two tests do without the
 * fixture and cover failed PNG writes and the one-call screenshot.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "engine/io/resources.h"
#include "engine/platform/sdl/headless_renderer.h"
#include "engine/render/camera.h"
#include "engine/render/render_service.h"
#include "engine/render/sdl/png_file.h"
#include "engine/render/sdl/sprite_loader.h"
#include "engine/render/sprite_renderer.h"

namespace eng {
namespace {

// Passing the size as pixels per unit makes the square one world unit wide, whatever its pixel
// count.
std::shared_ptr<Sprite> Solid(Color c, int size) {
  Image image(size, size);
  for (size_t i = 0; i < image.rgba.size(); i += 4) {
    image.rgba[i] = static_cast<uint8_t>(c.r * 255);
    image.rgba[i + 1] = static_cast<uint8_t>(c.g * 255);
    image.rgba[i + 2] = static_cast<uint8_t>(c.b * 255);
    image.rgba[i + 3] = 255;
  }
  return Sprite::Create(Texture::FromImage(std::move(image)), static_cast<float>(size));
}

class RenderTextureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(headless.ok()) << headless.error();
    // The tests step the scene with Frame and Render themselves instead of through headless.Run,
    // so the renderer is attached up front.
    headless.Attach(scene);
    screenCamera = scene.CreateObject("Screen")->AddComponent<Camera>();
    screenCamera->cullingMask = 1u << 0;
    screenCamera->backgroundColor = {0, 0, 0, 1};
    GameObject* captureObject = scene.CreateObject("Capture");
    capture = captureObject->AddComponent<Camera>();
    capture->cullingMask = 1u << 3;  // only the capture layer
    capture->backgroundColor = {0, 1, 0, 1};
    capture->orthographicSize = 1;
    // Size 1 means 2 units high, so 64 rows give 32 pixels a unit and the world origin falls at
    // pixel (40, 32). Changing either number moves every coordinate probed below.
    capture->targetTexture = RenderTexture::Create(80, 64);
    capture->SetEnabled(false);  // rendered on request only

    GameObject* marker = scene.CreateObject("Marker");
    marker->SetLayer(3);
    marker->transform()->SetPosition({0.5f, 0.5f, 0});
    marker->AddComponent<SpriteRenderer>()->SetSprite(Solid({1, 0, 0, 1}, 8));
  }

  // Declared before the scene, so it is destroyed after it.
  HeadlessRenderer headless{40, 40};
  Scene scene;
  Camera* screenCamera = nullptr;
  Camera* capture = nullptr;
};

TEST_F(RenderTextureTest, RenderOnceReadPixelsThenPngRoundTrip) {
  // Draws the screen camera's picture, which ReadScreen fetches later; the disabled capture camera
  // needs its own Render.
  scene.Frame(1 / 60.0f);
  capture->Render();
  Image pixels;
  ASSERT_TRUE(scene.Service<RenderService>().ReadPixels(capture->targetTexture.get(),
                                                        {0, 0, 80, 64}, pixels));
  ASSERT_EQ(pixels.width, 80);
  ASSERT_EQ(pixels.height, 64);
  // 32 pixels a unit; the red unit square spans (40..72, 32..64) from the bottom left, so
  // rows 0..31 from the top.
  EXPECT_EQ(pixels.At(50, 10)[0], 255);
  EXPECT_EQ(pixels.At(50, 10)[1], 0);
  EXPECT_EQ(pixels.At(20, 40)[1], 255);  // background green elsewhere

  // The screen camera never saw the capture layer.
  Image screen = headless.ReadScreen();
  // The screen background is black and the marker pure red, so a red channel of 0 everywhere
  // proves the marker absent.
  for (size_t i = 0; i < screen.rgba.size(); i += 4) ASSERT_EQ(screen.rgba[i], 0);

  std::string file = ::testing::TempDir() + "/shared img.png";
  std::string error;
  ASSERT_TRUE(WritePng(pixels, file, error)) << error;
  std::string bytes = Resources::ReadFile(file).value_or("");
  // A file that could not be read becomes an empty string and stops here, before bytes 24 and 25
  // are indexed.
  ASSERT_GT(bytes.size(), 26u);
  EXPECT_EQ(bytes.substr(1, 3), "PNG");
  EXPECT_EQ(static_cast<int>(bytes[24]), 8);  // bits per channel
  EXPECT_EQ(static_cast<int>(bytes[25]), 2);  // colour type: RGB without alpha
  Image decoded;
  ASSERT_TRUE(LoadImageFile(file, decoded, error)) << error;
  ASSERT_EQ(decoded.width, 80);
  ASSERT_EQ(decoded.height, 64);
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 80; ++x) {
      // Alpha is left out because the file stores none.
      for (int ch = 0; ch < 3; ++ch) ASSERT_EQ(decoded.At(x, y)[ch], pixels.At(x, y)[ch]);
    }
  }
  std::remove(file.c_str());
}

TEST_F(RenderTextureTest, ASubRectangleIsCountedFromTheBottomLeft) {
  capture->Render();
  Image corner;
  // The rectangle starts at the marker's bottom-left corner and lies wholly inside it. Counted
  // from the top, rows 32 to 41 would be green background, with red 0.
  ASSERT_TRUE(scene.Service<RenderService>().ReadPixels(capture->targetTexture.get(),
                                                        {40, 32, 10, 10}, corner));
  EXPECT_EQ(corner.At(0, 0)[0], 255);
  EXPECT_EQ(corner.At(9, 9)[0], 255);
}

TEST_F(RenderTextureTest, RectanglesOffTheTargetAreRefused) {
  capture->Render();
  Image out;
  auto& service = scene.Service<RenderService>();
  // 70 + 20 reaches column 90 of an 80 wide target: the read is refused whole, not cut to fit, and
  // out stays empty.
  EXPECT_FALSE(service.ReadPixels(capture->targetTexture.get(), {70, 0, 20, 10}, out));
  EXPECT_TRUE(out.empty());
  // A rectangle without width is refused even though it lies on the target.
  EXPECT_FALSE(service.ReadPixels(capture->targetTexture.get(), {0, 0, 0, 10}, out));
}

TEST(PngTest, AnEmptyImageOrAnUnwritableFileIsAnError) {
  std::string error;
  EXPECT_FALSE(WritePng(Image(), "unused.png", error));
  EXPECT_FALSE(WritePng(Image(4, 4), "/nonexistent-folder/x.png", error));
  // The message must name the path that failed.
  EXPECT_NE(error.find("/nonexistent-folder/x.png"), std::string::npos);
}

TEST(ScreenshotTest, WritesTheLastFrameAtTheGivenSize) {
  Scene scene;
  scene.CreateObject("Camera")->AddComponent<Camera>()->backgroundColor = {0, 0, 1, 1};
  std::string file = ::testing::TempDir() + "/screenshot_test.png";
  std::string error;
  // Three frames are run, which the scene's clock confirms, and the picture is 54 by 96.
  ASSERT_TRUE(RenderScreenshot(scene, file, 3, 54, 96, error)) << error;
  EXPECT_EQ(scene.clock().frameCount, 3);
  Image image;
  ASSERT_TRUE(LoadImageFile(file, image, error)) << error;
  EXPECT_EQ(image.width, 54);
  EXPECT_EQ(image.height, 96);
  // Nothing but the camera is in the scene, so its blue background shows here.
  EXPECT_EQ(image.At(10, 10)[2], 255);
  std::remove(file.c_str());
}

}  // namespace
}  // namespace eng
