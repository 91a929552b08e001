#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/platform/headless_renderer.h"
#include "engine/render/camera.h"
#include "engine/render/sdl/png_file.h"
#include "engine/render/sdl/sprite_loader.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/sdl/ttf_text_rasterizer.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"

namespace eng {
namespace {

// A checkered 32x32 sprite: the image test sees the texture, not just a flat colour.
std::shared_ptr<Sprite> Checker() {
  Image pixels(32, 32);
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      uint8_t* p = pixels.At(x, y);
      bool light = ((x / 8) + (y / 8)) % 2 == 0;
      p[0] = light ? 250 : 30;
      p[1] = light ? 200 : 60;
      p[2] = light ? 40 : 160;
      p[3] = 255;
    }
  }
  return Sprite::Create(Texture::FromImage(std::move(pixels), "checker"));
}

RectTransform* Child(Scene& scene, const char* name, GameObject* parent, Vec2 center, Vec2 size) {
  RectTransform* rt = CreateUiObject(scene, name, parent);
  rt->SetSizeDelta(size);
  rt->SetAnchoredPosition(center);
  return rt;
}

// A popup panel: dimmed backdrop, a panel with a title and an icon, drawn at 9:16 (a quarter
// of the reference resolution, so the scaler's factor 0.25 is in play too).
TEST(UiGolden, PanelWithTextAndImage) {
  std::string error;
  ASSERT_TRUE(TtfTextRasterizer::InstallDefault(error)) << error;
  Scene scene;
  HeadlessRenderer headless(270, 480);
  ASSERT_TRUE(headless.ok()) << headless.error();
  headless.Attach(scene);
  scene.CreateObject("Camera")->AddComponent<Camera>()->backgroundColor = {0.1f, 0.1f, 0.1f, 1};

  RectTransform* root = CreateUiObject(scene, "Canvas");
  root->gameObject()->AddComponent<Canvas>();
  root->gameObject()->AddComponent<CanvasScaler>();
  RectTransform* backdrop = Child(scene, "Backdrop", root->gameObject(), {0, 0}, {0, 0});
  backdrop->SetAnchors({0, 0}, {1, 1});
  backdrop->gameObject()->AddComponent<UiImage>()->color = {0, 0, 0, 0.5f};
  RectTransform* panel = Child(scene, "Panel", root->gameObject(), {0, 0}, {800, 900});
  panel->gameObject()->AddComponent<UiImage>()->color = {0.95f, 0.9f, 0.8f, 1};
  panel->gameObject()->AddComponent<CanvasGroup>()->SetAlpha(0.9f);
  RectTransform* title = Child(scene, "Title", panel->gameObject(), {0, 330}, {700, 150});
  Text* text = title->gameObject()->AddComponent<Text>();
  text->text = "LEVEL 12";
  Fonts::Add({"title", "DejaVuSans-Bold.ttf", "fonts-dejavu-core"});
  text->font = "title";
  text->fontSize = 110;
  text->alignment = TextAnchor::MiddleCenter;
  text->color = {0.2f, 0.3f, 0.6f, 1};
  RectTransform* icon = Child(scene, "Icon", panel->gameObject(), {0, -80}, {0, 0});
  UiImage* image = icon->gameObject()->AddComponent<UiImage>();
  image->SetSprite(Checker());
  image->SetNativeSize();
  icon->SetLocalScale({12, 12, 1});

  headless.Run(scene, 2);
  Image shot = headless.ReadScreen();
  ASSERT_EQ(shot.width, 270);
  ASSERT_EQ(shot.height, 480);

  std::string golden = "tests/engine/ui/golden/panel_9x16.png";
  if (std::getenv("TL_UPDATE_GOLDEN")) {
    ASSERT_TRUE(WritePng(shot, golden, error)) << error;
  }
  Image expected;
  ASSERT_TRUE(LoadImageFile(golden, expected, error)) << error;
  ASSERT_EQ(expected.width, shot.width);
  ASSERT_EQ(expected.height, shot.height);
  // Font hinting and blending may differ by a step or two between library builds.
  int off = 0;
  for (int y = 0; y < shot.height; ++y) {
    for (int x = 0; x < shot.width; ++x) {
      for (int c = 0; c < 3; ++c) {
        if (std::abs(shot.At(x, y)[c] - expected.At(x, y)[c]) > 12) {
          ++off;
          break;
        }
      }
    }
  }
  EXPECT_LE(off, shot.width * shot.height / 200) << "pixels differing from " << golden;
  // The picture really holds the parts: panel colour in a corner of the panel, the checker's
  // two colours in the icon, dark text pixels in the title band.
  auto near = [](const uint8_t* p, int r, int g, int b) {
    return std::abs(p[0] - r) < 40 && std::abs(p[1] - g) < 40 && std::abs(p[2] - b) < 40;
  };
  // Image rows run from the top: the panel spans x 35..235, y 128..353 on this screen.
  EXPECT_TRUE(near(shot.At(45, 345), 218, 206, 184)) << "panel";
  int lightCells = 0, darkCells = 0, textPixels = 0;
  for (int y = 200; y < 300; ++y) {
    for (int x = 90; x < 180; ++x) {
      if (near(shot.At(x, y), 230, 185, 40)) ++lightCells;
      if (near(shot.At(x, y), 30, 60, 150)) ++darkCells;
    }
  }
  for (int y = 140; y < 175; ++y) {
    for (int x = 60; x < 210; ++x) {
      if (shot.At(x, y)[0] < 120) ++textPixels;
    }
  }
  EXPECT_GT(lightCells, 500);
  EXPECT_GT(darkCells, 500);
  EXPECT_GT(textPixels, 200);
}

// The display font is a face of its own: the same word comes out in other shapes.
TEST(UiFonts, DisplayAndBodyFontsDrawTheSameWordDifferently) {
  std::string error;
  ASSERT_TRUE(TtfTextRasterizer::InstallDefault(error)) << error;
  Image pictures[2];
  const char* names[2] = {Fonts::kBody, Fonts::kDisplay};
  for (int i = 0; i < 2; ++i) {
    TextStyle style;
    style.fontPath = Fonts::PathOf(names[i]);
    style.pixelSize = 60;
    ASSERT_TRUE(TextRasterizer::Current()->Rasterize("Tinderloft", style, pictures[i], error))
        << names[i] << ": " << error;
    ASSERT_FALSE(pictures[i].empty()) << names[i];
  }
  bool same = pictures[0].width == pictures[1].width && pictures[0].height == pictures[1].height &&
              pictures[0].rgba == pictures[1].rgba;
  EXPECT_FALSE(same);
}

}  // namespace
}  // namespace eng
