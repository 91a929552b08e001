#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/platform/input.h"
#include "engine/platform/sdl/headless_renderer.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sdl/png_file.h"
#include "engine/render/sdl/sprite_loader.h"
#include "engine/render/sorting_layers.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/code_built_ui.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/sdl/ttf_text_rasterizer.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"
#include "tests/engine/render/golden.h"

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
  // Font hinting and blending may differ by a step or two between library builds.
  testing::GoldenResult result = testing::CompareWithGoldenFile(shot, golden, 12, 0.005);
  EXPECT_TRUE(result.ok) << result.message;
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

// A busy world under a popup: sprites far up the sorting orders and on a front sorting layer,
// a polyline and a band mesh crossing the whole screen, and a second camera drawing over the
// first. The overlay panel with its text must cover all of it.
TEST(UiGolden, OverlayPanelCoversEveryWorldRenderer) {
  std::string error;
  ASSERT_TRUE(TtfTextRasterizer::InstallDefault(error)) << error;
  SortingLayers::Set({"Default", "Front"});
  Scene scene;
  HeadlessRenderer headless(270, 480);
  ASSERT_TRUE(headless.ok()) << headless.error();
  headless.Attach(scene);
  // 9.6 units half height: 25 pixels a unit, world (0, 0) at the screen's centre.
  Camera* back = scene.CreateObject("Camera")->AddComponent<Camera>();
  back->backgroundColor = {0.1f, 0.1f, 0.1f, 1};
  back->transform()->SetPosition({0, 0, -10});
  Camera* front = scene.CreateObject("Front Camera")->AddComponent<Camera>();
  front->depth = 5;
  front->clearFlags = CameraClearFlags::Nothing;
  front->transform()->SetPosition({0, 0, -10});
  front->cullingMask = 1u << 4;

  auto sprite = [&](const char* name, Vec3 at, float size, const char* layer, int order,
                    Color color, int objectLayer = 0) {
    GameObject* o = scene.CreateObject(name);
    o->SetLayer(objectLayer);
    o->transform()->SetPosition(at);
    o->transform()->SetLocalScale({size, size, 1});
    auto* r = o->AddComponent<SpriteRenderer>();
    r->SetSprite(Checker());
    r->color = color;
    r->sortingLayerName = layer;
    r->sortingOrder = order;
  };
  sprite("Plank", {-3, -2, 0}, 3, "Default", 32000, {1, 0.6f, 0.6f, 1});
  sprite("Saw", {2.5f, -1.5f, 0}, 2.5f, "Front", 32767, {0.6f, 1, 0.6f, 1});
  sprite("Finger", {0.5f, 3, 0}, 2, "Front", 1000, {1, 1, 1, 1}, 4);
  auto* line = scene.CreateObject("Line")->AddComponent<LineRenderer>();
  line->SetPositions({{-6, -6, 0}, {6, 6, 0}});
  line->startWidth = line->endWidth = 0.6f;
  line->SetColor({0.2f, 0.9f, 0.9f, 1});
  line->sortingOrder = 30000;
  auto* band = scene.CreateObject("Band")->AddComponent<MeshRenderer>();
  band->mesh.vertices = {{-6, -0.4f, 0}, {6, -0.4f, 0}, {6, 0.4f, 0}, {-6, 0.4f, 0}};
  band->mesh.indices = {0, 1, 2, 0, 2, 3};
  band->color = {0.9f, 0.3f, 0.8f, 1};
  band->sortingLayerName = "Front";
  band->sortingOrder = 32767;

  RectTransform* root = CreateUiObject(scene, "Canvas");
  root->gameObject()->AddComponent<Canvas>()->sortingOrder = -100;
  root->gameObject()->AddComponent<CanvasScaler>();
  RectTransform* panel = Child(scene, "Panel", root->gameObject(), {0, 0}, {800, 700});
  panel->gameObject()->AddComponent<UiImage>()->color = {1, 0.8f, 0.2f, 1};
  RectTransform* title = Child(scene, "Title", panel->gameObject(), {0, 150}, {700, 150});
  Text* text = title->gameObject()->AddComponent<Text>();
  text->text = "ON TOP";
  Fonts::Add({"title", "DejaVuSans-Bold.ttf", "fonts-dejavu-core"});
  text->font = "title";
  text->fontSize = 110;
  text->alignment = TextAnchor::MiddleCenter;
  text->color = {0.1f, 0.1f, 0.4f, 1};

  // The panel spans x 35..235, y 153..328. Under it, at these points, lie the band and the
  // line (the centre), the line alone, the plank, the saw and the second camera's finger.
  const std::pair<int, int> underPanel[] = {
      {135, 240}, {97, 202}, {60, 190}, {197, 202}, {147, 315}};
  auto isPanel = [](const uint8_t* p) { return p[0] == 255 && p[1] == 204 && p[2] == 51; };
  // Without the popup, the world shows at each of them.
  root->gameObject()->SetActive(false);
  headless.Run(scene, 1);
  Image world = headless.ReadScreen();
  for (auto [x, y] : underPanel) {
    const uint8_t* p = world.At(x, world.height - 1 - y);
    EXPECT_TRUE(p[0] > 40 || p[1] > 40 || p[2] > 40) << "no world object at " << x << ", " << y;
  }
  root->gameObject()->SetActive(true);
  headless.Run(scene, 1);
  SortingLayers::Set({"Default"});
  Image shot = headless.ReadScreen();
  ASSERT_EQ(shot.width, 270);
  ASSERT_EQ(shot.height, 480);
  // Pixel (x, y) counted from the bottom left, as the engine counts.
  auto at = [&](int x, int y) { return shot.At(x, shot.height - 1 - y); };
  // With it, the panel's own bytes show at each, exactly.
  for (auto [x, y] : underPanel) {
    EXPECT_TRUE(isPanel(at(x, y))) << "world drawn over the panel at " << x << ", " << y;
  }
  // Beside the panel the world is drawn: the band left of it, the line below it.
  EXPECT_FALSE(isPanel(at(20, 240)));
  EXPECT_GT(at(20, 240)[0], 200) << "band";
  EXPECT_LT(at(35, 140)[0], 100) << "line";
  EXPECT_GT(at(35, 140)[1], 200) << "line";
  int textPixels = 0;
  for (int y = 270; y < 300; ++y) {
    for (int x = 60; x < 210; ++x) {
      if (at(x, y)[0] < 120) ++textPixels;
    }
  }
  EXPECT_GT(textPixels, 200) << "the title on the panel";

  std::string golden = "tests/engine/ui/golden/overlay_over_world.png";
  // Font hinting and blending may differ by a step or two between library builds.
  testing::GoldenResult result = testing::CompareWithGoldenFile(shot, golden, 12, 0.005);
  EXPECT_TRUE(result.ok) << result.message;
}

// Two text fields on a panel: one being typed in, its line longer than its box (scrolled to the
// caret at its end and clipped to the box), and an empty one showing its placeholder.
TEST(UiGolden, TextFieldTypingAndPlaceholder) {
  std::string error;
  ASSERT_TRUE(TtfTextRasterizer::InstallDefault(error)) << error;
  Input::Reset();
  Scene scene;
  HeadlessRenderer headless(270, 480);
  ASSERT_TRUE(headless.ok()) << headless.error();
  headless.Attach(scene);
  scene.CreateObject("Camera")->AddComponent<Camera>()->backgroundColor = {0.1f, 0.1f, 0.1f, 1};
  RectTransform* root = CreateUiObject(scene, "Canvas");
  root->gameObject()->AddComponent<Canvas>();
  root->gameObject()->AddComponent<CanvasScaler>();
  RectTransform* panel = Child(scene, "Panel", root->gameObject(), {0, 0}, {900, 600});
  // Blue, far from the ink, so that ink outside a box shows.
  panel->gameObject()->AddComponent<UiImage>()->color = {0.25f, 0.45f, 0.7f, 1};
  const Color cream{1, 0.96f, 0.88f, 1}, ink{0.353f, 0.18f, 0.086f, 1};
  TextField* typing = CreateUiTextField(scene, "Typing", panel->gameObject(), {0.5f, 0.5f},
                                        {0, 120}, {700, 120}, "Name this room", 64, cream, ink);
  TextField* empty = CreateUiTextField(scene, "Empty", panel->gameObject(), {0.5f, 0.5f}, {0, -120},
                                       {700, 120}, "Name this room", 64, cream, ink);
  typing->SetText(
      "\xc3\x9c"
      "ber die Mauer und weiter");
  typing->Focus();
  headless.Run(scene, 2);
  Input::Reset();
  Image shot = headless.ReadScreen();
  ASSERT_EQ(shot.width, 270);

  // Pixel (x, y) counted from the bottom left, as the engine counts. At a quarter scale the
  // fields span x 47..222; the typing one y 255..285, the empty one y 195..225.
  auto at = [&](int x, int y) { return shot.At(x, shot.height - 1 - y); };
  auto dark = [&](int x, int y) { return at(x, y)[0] < 150; };
  int inkInTyping = 0, inkInEmpty = 0, faintInEmpty = 0, inkOutside = 0;
  for (int x = 30; x < 240; ++x) {
    for (int y = 255; y < 286; ++y) {
      const bool inside = x >= 48 && x <= 221;
      if (dark(x, y) && inside) ++inkInTyping;
      // Past the box's ends is the panel's blue, never the cream or the ink on it.
      const uint8_t* p = at(x, y);
      if (!inside && (std::abs(p[0] - 64) > 20 || std::abs(p[2] - 179) > 20)) ++inkOutside;
    }
    for (int y = 196; y < 225; ++y) {
      if (x < 48 || x > 221) continue;
      if (dark(x, y)) ++inkInEmpty;
      if (at(x, y)[0] < 235 && at(x, y)[0] >= 150) ++faintInEmpty;
    }
  }
  EXPECT_GT(inkInTyping, 150) << "the typed line";
  EXPECT_EQ(inkOutside, 0) << "the line is clipped to its box";
  EXPECT_EQ(inkInEmpty, 0) << "the placeholder is drawn faint, with no caret";
  EXPECT_GT(faintInEmpty, 50) << "the placeholder";
  // The caret stands at the line's end, just inside the box's right margin.
  EXPECT_GT(typing->scroll(), 0);
  bool caret = false;
  for (int x = 205; x <= 221; ++x) caret = caret || (dark(x, 262) && dark(x, 278));
  EXPECT_TRUE(caret) << "a caret at the end of the scrolled line";
  EXPECT_FALSE(empty->isFocused());

  std::string golden = "tests/engine/ui/golden/text_field.png";
  // Font hinting and blending may differ by a step or two between library builds.
  testing::GoldenResult result = testing::CompareWithGoldenFile(shot, golden, 12, 0.005);
  EXPECT_TRUE(result.ok) << result.message;
}

}  // namespace
}  // namespace eng
