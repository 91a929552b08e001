// An overlay that paints the whole screen opaquely (a fade at its darkest) hides everything
// drawn on the screen before it, so the render service leaves that out. The picture must be
// the one drawing everything would give, and whatever could still show must still be drawn.

#include <gtest/gtest.h>

#include "engine/platform/sdl/headless_renderer.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"

namespace eng {
namespace {

// A world renderer that paints its half of the screen and counts its draws.
class CountingRenderer : public Renderer {
 public:
  int draws = 0;
  void Draw(DrawContext& context) override {
    ++draws;
    context.FillRect({0, 0, 32, 64}, {1, 0, 0, 1}, Space::Screen);
  }
};

struct CoverCase {
  const char* name;
  float alpha;       // of the cover's colour
  float groupAlpha;  // of a canvas group on the cover
  Vec2 sizeDelta;    // added to the screen's size
  bool withSprite;   // an image of a picture rather than a plain rectangle
  bool hidesTheWorld;
};

class ScreenCoverTest : public ::testing::TestWithParam<CoverCase> {};

TEST_P(ScreenCoverTest, WhatTheCoverHidesIsLeftOutAndThePictureIsTheSame) {
  const CoverCase& c = GetParam();
  HeadlessRenderer screen(64, 64);
  Scene scene;
  GameObject* cameraObject = scene.CreateObject("Camera");
  cameraObject->AddComponent<Camera>();
  // A second camera draws into a texture: its picture is shown elsewhere, so it always draws.
  GameObject* textureCameraObject = scene.CreateObject("TextureCamera");
  Camera* textureCamera = textureCameraObject->AddComponent<Camera>();
  textureCamera->targetTexture = RenderTexture::Create(16, 16);
  auto* world = scene.CreateObject("World")->AddComponent<CountingRenderer>();

  GameObject* canvasObject = scene.CreateObject("Canvas");
  canvasObject->ReplaceTransform<RectTransform>();
  canvasObject->AddComponent<Canvas>();  // no scaler: a canvas unit is a pixel
  GameObject* coverObject = scene.CreateObject("Cover", canvasObject);
  auto* coverRect = coverObject->ReplaceTransform<RectTransform>();
  coverRect->SetAnchors({0, 0}, {1, 1});
  coverRect->SetSizeDelta(c.sizeDelta);
  auto* cover = coverObject->AddComponent<UiImage>();
  cover->color = {0, 0, 1, c.alpha};
  if (c.withSprite) {
    const uint8_t white[4] = {255, 255, 255, 255};
    cover->SetSprite(Sprite::Create(Texture::FromPixels(1, 1, white)));
  }
  coverObject->AddComponent<CanvasGroup>()->SetAlpha(c.groupAlpha);
  auto* coverCanvas = coverObject->AddComponent<Canvas>();
  coverCanvas->overrideSorting = true;
  coverCanvas->sortingOrder = 1;
  // Above the cover, a box on a canvas of its own still shows.
  GameObject* topObject = scene.CreateObject("Top", canvasObject);
  auto* topRect = topObject->ReplaceTransform<RectTransform>();
  topRect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  topRect->SetSizeDelta({8, 8});
  topObject->AddComponent<UiImage>()->color = {0, 1, 0, 1};
  auto* topCanvas = topObject->AddComponent<Canvas>();
  topCanvas->overrideSorting = true;
  topCanvas->sortingOrder = 2;

  screen.Run(scene, 1);
  // The world is drawn by the texture camera, and by the screen's camera unless hidden.
  EXPECT_EQ(world->draws, c.hidesTheWorld ? 1 : 2);
  const Image shown = screen.ReadScreen();
  auto pixel = [&](int x, int y) {
    const uint8_t* p = shown.At(x, y);
    return std::array<int, 4>{p[0], p[1], p[2], p[3]};
  };
  EXPECT_EQ(pixel(32, 32), (std::array<int, 4>{0, 255, 0, 255}));
  if (c.hidesTheWorld) {
    // Every pixel but the box above is the cover's, as drawing all of it would leave them.
    for (int y = 0; y < 64; ++y) {
      for (int x = 0; x < 64; ++x) {
        if (x >= 28 && x < 36 && y >= 28 && y < 36) continue;
        ASSERT_EQ(pixel(x, y), (std::array<int, 4>{0, 0, 255, 255})) << x << ", " << y;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScreenCoverTest,
    ::testing::Values(CoverCase{"Opaque", 1, 1, {0, 0}, false, true},
                      CoverCase{"LargerThanTheScreen", 1, 1, {40, 40}, false, true},
                      CoverCase{"Translucent", 0.99f, 1, {0, 0}, false, false},
                      CoverCase{"FadedByItsGroup", 1, 0.5f, {0, 0}, false, false},
                      CoverCase{"SmallerThanTheScreen", 1, 1, {-2, 0}, false, false},
                      CoverCase{"APictureRatherThanAColour", 1, 1, {0, 0}, true, false}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace eng
