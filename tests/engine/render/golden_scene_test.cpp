// Small scenes rendered headless and compared with stored pictures, plus probes of single
// pixels that say what the picture must show whatever the golden holds.

#include <gtest/gtest.h>

#include "engine/core/random.h"
#include "engine/platform/sdl/headless_renderer.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/sorting_layers.h"
#include "engine/render/sprite_renderer.h"
#include "golden.h"

namespace eng {
namespace {

constexpr Color kRed{0.9f, 0.2f, 0.2f, 1};
constexpr Color kBlue{0.2f, 0.3f, 0.9f, 1};

// 16 by 16 pixels: solid colour with a white block in the top-left quarter, so a flip shows.
std::shared_ptr<Sprite> MarkedSquare(Color c) {
  Image image(16, 16);
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      bool mark = x < 8 && y < 8;
      uint8_t* p = image.At(x, y);
      p[0] = mark ? 255 : static_cast<uint8_t>(c.r * 255);
      p[1] = mark ? 255 : static_cast<uint8_t>(c.g * 255);
      p[2] = mark ? 255 : static_cast<uint8_t>(c.b * 255);
      p[3] = 255;
    }
  }
  return Sprite::Create(Texture::FromImage(std::move(image)), 16);  // one unit wide
}

// A filled disc on a transparent square, for the outline material.
std::shared_ptr<Sprite> Disc() {
  Image image(32, 32);
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      float dx = x + 0.5f - 16, dy = y + 0.5f - 16;
      uint8_t* p = image.At(x, y);
      p[0] = 250;
      p[1] = 200;
      p[2] = 60;
      p[3] = dx * dx + dy * dy < 12 * 12 ? 255 : 0;
    }
  }
  return Sprite::Create(Texture::FromImage(std::move(image)), 32);
}

class GoldenSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SortingLayers::Set({"Default", "Popup"});
    camera = scene.CreateObject("Camera")->AddComponent<Camera>();
    camera->orthographicSize = 4;  // 8 units high: 20 pixels a unit on 90 by 160
    camera->backgroundColor = {0.1f, 0.1f, 0.1f, 1};
    camera->transform()->SetPosition({0, 0, -10});
    ASSERT_TRUE(headless.ok()) << headless.error();
  }
  void TearDown() override { SortingLayers::Set({"Default"}); }

  SpriteRenderer* AddSprite(const std::string& name, std::shared_ptr<Sprite> sprite, Vec3 at,
                            const std::string& layer, int order) {
    GameObject* o = scene.CreateObject(name);
    o->transform()->SetPosition(at);
    auto* r = o->AddComponent<SpriteRenderer>();
    r->SetSprite(std::move(sprite));
    r->sortingLayerName = layer;
    r->sortingOrder = order;
    return r;
  }
  Image Render() {
    headless.Run(scene, 1);
    return headless.ReadScreen();
  }
  // Pixel at (x, y) from the bottom left, as the engine counts.
  static Color Probe(const Image& image, int x, int y) {
    return image.ColorAt(x, image.height - 1 - y);
  }

  HeadlessRenderer headless{90, 160};
  Scene scene;
  Camera* camera = nullptr;
};

void ExpectColorNear(Color actual, Color expected, float tolerance = 0.03f) {
  EXPECT_NEAR(actual.r, expected.r, tolerance);
  EXPECT_NEAR(actual.g, expected.g, tolerance);
  EXPECT_NEAR(actual.b, expected.b, tolerance);
}

TEST_F(GoldenSceneTest, OverlappingSpritesSortByLayerThenOrderWithFlipsAndTints) {
  // Created front to back, so creation order alone would draw them wrongly.
  auto* popup = AddSprite("popup", MarkedSquare(kBlue), {0.5f, 0.5f, 0}, "Popup", -3);
  auto* front = AddSprite("front", MarkedSquare(kRed), {0, 0, 0}, "Default", 2);
  auto* back = AddSprite("back", MarkedSquare(kBlue), {-0.5f, -0.5f, 0}, "Default", 1);
  back->transform()->SetLocalScale({2, 2, 1});
  front->flipX = true;
  popup->color = {1, 1, 1, 0.5f};
  auto* tinted =
      AddSprite("tinted", MarkedSquare({0.5f, 0.5f, 1, 1}), {-1.5f, 2.5f, 0}, "Default", 0);
  tinted->color = {1, 0.5f, 0.5f, 1};
  tinted->flipY = true;
  AddSprite("turned", MarkedSquare(kRed), {2, -2.5f, 0}, "Default", 0)
      ->transform()
      ->SetEulerAngles({0, 0, 30});
  Image image = Render();

  // Screen centre (45, 80) is world (0, 0). Front (red, flipped): its white mark moves to the
  // top-right quarter. Popup (blue, half alpha) lies over front's top-right.
  ExpectColorNear(Probe(image, 40, 75), kRed);  // front's bottom-left quarter, over back
  Color overlap = Probe(image, 53, 88);         // front's mark under the half-clear popup
  ExpectColorNear(overlap, Lerp(Color::White(), kBlue, 0.5f), 0.05f);
  ExpectColorNear(Probe(image, 60, 95), Lerp(Color{0.1f, 0.1f, 0.1f, 1}, kBlue, 0.5f), 0.05f);
  ExpectColorNear(Probe(image, 30, 65), kBlue);  // back, seen beside front
  // Tinted and flipped top to bottom: the mark is now bottom-left.
  ExpectColorNear(Probe(image, 10, 125), {1, 0.5f, 0.5f, 1});
  ExpectColorNear(Probe(image, 20, 135), {0.5f, 0.25f, 0.5f, 1});
  auto result = testing::CompareWithGolden(image, "sprites_sorted");
  EXPECT_TRUE(result.ok) << result.message;
}

TEST_F(GoldenSceneTest, PolylineAndMeshBand) {
  auto* line = scene.CreateObject("Line")->AddComponent<LineRenderer>();
  line->positions = {{-1.5f, -3, 0}, {-1.5f, 0, 0}, {1, 1, 0}, {1, 3, 0}};
  line->startWidth = 0.6f;
  line->endWidth = 0.2f;
  line->startColor = kRed;
  line->endColor = {1, 0.8f, 0.2f, 1};

  // A band of five pieces, as the rope draws its arm.
  auto* band = scene.CreateObject("Band")->AddComponent<MeshRenderer>();
  band->sortingOrder = 1;
  for (int i = 0; i <= 5; ++i) {
    float x = 1.5f, y = -3 + i * 0.8f;
    band->mesh.vertices.push_back({x - 0.3f + 0.1f * i, y, 0});
    band->mesh.vertices.push_back({x + 0.3f + 0.1f * i, y, 0});
  }
  for (uint32_t i = 0; i < 5; ++i) {
    uint32_t a = 2 * i;
    band->mesh.indices.insert(band->mesh.indices.end(), {a, a + 1, a + 3, a, a + 3, a + 2});
  }
  band->mesh.color = {0.95f, 0.75f, 0.55f, 1};
  Image image = Render();

  ExpectColorNear(Probe(image, 15, 20), kRed, 0.06f);  // the line's wide start, world (-1.5, -3)
  ExpectColorNear(Probe(image, 75, 22), band->mesh.color);  // the band's first piece
  ExpectColorNear(Probe(image, 5, 150), Color{0.1f, 0.1f, 0.1f, 1});
  auto result = testing::CompareWithGolden(image, "band");
  EXPECT_TRUE(result.ok) << result.message;
}

// A band's profile across its width: dark rims, a white middle (one pixel wide, four high).
std::shared_ptr<Sprite> RimmedProfile() {
  Image image(1, 4);
  const uint8_t shades[] = {64, 255, 255, 64};
  for (int y = 0; y < 4; ++y) {
    uint8_t* p = image.At(0, y);
    p[0] = p[1] = p[2] = shades[y];
    p[3] = 255;
  }
  return Sprite::Create(Texture::FromImage(std::move(image)), 1);
}

// A textured polyline shades across its width and keeps its colour as a tint: the middle
// shows exactly the colour set, the rims a darker shade of it, whatever that colour is.
TEST_F(GoldenSceneTest, TexturedPolylineIsTintedAcrossItsWidth) {
  for (Color tint : {Color{0, 1, 1, 1}, Color{0.95f, 0.7f, 0.54f, 1}}) {
    Scene own;
    auto* cam = own.CreateObject("Camera")->AddComponent<Camera>();
    cam->orthographicSize = 4;
    cam->backgroundColor = {0.1f, 0.1f, 0.1f, 1};
    cam->transform()->SetPosition({0, 0, -10});
    auto* line = own.CreateObject("Line")->AddComponent<LineRenderer>();
    line->positions = {{-2, 0, 0}, {2, 0, 0}};
    line->startWidth = line->endWidth = 2;  // 40 pixels: ten per row of the profile
    line->SetColor(tint);
    line->texture.value = RimmedProfile();
    headless.Run(own, 1);
    Image image = headless.ReadScreen();

    ExpectColorNear(Probe(image, 45, 80), tint);  // the middle of the band
    const Color rim{tint.r * 64 / 255, tint.g * 64 / 255, tint.b * 64 / 255, 1};
    ExpectColorNear(Probe(image, 45, 63), rim, 0.05f);  // near its lower edge
    ExpectColorNear(Probe(image, 45, 97), rim, 0.05f);  // near its upper edge
  }
}

TEST_F(GoldenSceneTest, OutlineMaterialAndParticles) {
  auto* plain = AddSprite("plain", Disc(), {-1.2f, 2, 0}, "Default", 0);
  auto* outlined = AddSprite("outlined", Disc(), {1.2f, 2, 0}, "Default", 0);
  outlined->material = SpriteMaterial::Outline;
  outlined->outlineColor = {1, 1, 1, 1};
  outlined->outlineWidth = 4;
  (void)plain;

  Random::Seed(3);
  GameObject* sparks = scene.CreateObject("Sparks");
  sparks->transform()->SetPosition({0, -2, 0});
  auto* particles = sparks->AddComponent<ParticleSystem>();
  particles->emitting = false;
  particles->startColor = {0.3f, 0.9f, 1, 1};
  particles->endColor = {0.3f, 0.9f, 1, 0};
  particles->startSize = 0.3f;
  particles->Emit(12);
  particles->Simulate(0.4f);  // spread out, a little faded
  Image image = Render();

  // Disc radius 12 of 32 pixels at 20 pixels a unit: 7.5 pixels; the rim adds 2.5 more.
  float rimX = 45 + 1.2f * 20 + 9;
  ExpectColorNear(Probe(image, static_cast<int>(rimX), 120), Color::White(), 0.05f);
  ExpectColorNear(Probe(image, static_cast<int>(45 - 1.2f * 20 + 9), 120),
                  Color{0.1f, 0.1f, 0.1f, 1});  // no rim on the plain disc
  auto result = testing::CompareWithGolden(image, "outline_particles");
  EXPECT_TRUE(result.ok) << result.message;
}

}  // namespace
}  // namespace eng
