/*
 * Checks the orthographic camera's mapping between world units and pixels, and which camera counts
 * as the main one. Screen size is global state, so the mapping tests set it before they ask a
 * camera for anything. The expected numbers follow from orthographicSize being half the view's
 * height, with the width taken from the aspect of the target.
 */
#include "engine/render/camera.h"

#include <gtest/gtest.h>

#include "engine/platform/screen.h"
#include "engine/scene/scene.h"

namespace eng {
namespace {

// The name becomes part of the test's name, where GoogleTest takes only letters, digits and
// underscores, hence 9x19_5 for 9:19.5.
struct ScreenCase {
  const char* name;
  int width;
  int height;
};

class CameraMathTest : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(CameraMathTest, MapsTheViewEdgesToTheScreenEdgesAndBack) {
  const ScreenCase& c = GetParam();
  Screen::SetSize(c.width, c.height);
  Scene scene;
  Camera* camera = scene.CreateObject("Camera")->AddComponent<Camera>();
  camera->orthographicSize = 5;
  camera->transform()->SetPosition({1, 2, -10});
  float aspect = static_cast<float>(c.width) / static_cast<float>(c.height);
  EXPECT_NEAR(camera->aspect(), aspect, 1e-6f);
  EXPECT_NEAR(camera->pixelsPerUnit(), c.height / 10.0f, 1e-4f);

  Vec3 centre = camera->WorldToScreenPoint({1, 2, 0});
  EXPECT_NEAR(centre.x, c.width / 2.0f, 1e-3f);
  EXPECT_NEAR(centre.y, c.height / 2.0f, 1e-3f);
  // On 1080 by 1920 the aspect is 0.5625, so the view reaches 2.8125 units to each side of x = 1
  // and its top right corner is world (3.8125, 7).
  Vec3 topRight = camera->WorldToScreenPoint({1 + 5 * aspect, 2 + 5, 3});
  EXPECT_NEAR(topRight.x, c.width, 1e-2f);
  EXPECT_NEAR(topRight.y, c.height, 1e-2f);
  EXPECT_FLOAT_EQ(topRight.z, 3);  // z passes through
  Vec3 bottomLeft = camera->ScreenToWorldPoint({0, 0, 0});
  EXPECT_NEAR(bottomLeft.x, 1 - 5 * aspect, 1e-4f);
  EXPECT_NEAR(bottomLeft.y, -3, 1e-4f);

  // These points lie outside the view on all three screens, so the mapping must not clamp to the
  // screen's edges.
  for (Vec3 p : {Vec3{0.3f, -7.1f, 0}, Vec3{-4, 6.5f, 2}, Vec3{12, 0.01f, 0}}) {
    Vec3 back = camera->ScreenToWorldPoint(camera->WorldToScreenPoint(p));
    EXPECT_NEAR(back.x, p.x, 1e-4f);
    EXPECT_NEAR(back.y, p.y, 1e-4f);
  }
  Rect world = camera->worldRect();
  EXPECT_NEAR(world.width, 10 * aspect, 1e-4f);
  EXPECT_NEAR(world.height, 10, 1e-6f);
}

INSTANTIATE_TEST_SUITE_P(Aspects, CameraMathTest,
                         ::testing::Values(ScreenCase{"Portrait9x16", 1080, 1920},
                                           ScreenCase{"Tall9x19_5", 1080, 2340},
                                           ScreenCase{"Tablet3x4", 1536, 2048}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(CameraTest, ViewportAndRenderTextureChangeThePixelsItMapsTo) {
  Screen::SetSize(1000, 2000);
  Scene scene;
  Camera* camera = scene.CreateObject("Camera")->AddComponent<Camera>();
  camera->orthographicSize = 10;
  // The rect is in shares of the target with its origin at the bottom left: on 1000 by 2000 it
  // starts at pixel 500 and is 500 wide and 1000 high, so its centre is (750, 500).
  camera->rect = {0.5f, 0, 0.5f, 0.5f};  // bottom-right quarter
  EXPECT_EQ(camera->pixelRect(), (Rect{500, 0, 500, 1000}));
  Vec3 centre = camera->WorldToScreenPoint({0, 0, 0});
  EXPECT_FLOAT_EQ(centre.x, 750);
  EXPECT_FLOAT_EQ(centre.y, 500);

  // Back to the full view, so that the checks below depend on the texture's size alone.
  camera->rect = {0, 0, 1, 1};
  camera->targetTexture = RenderTexture::Create(64, 32);
  EXPECT_EQ(camera->targetWidth(), 64);
  EXPECT_EQ(camera->targetHeight(), 32);
  EXPECT_FLOAT_EQ(camera->aspect(), 2);
  // 32 pixels over 20 units make 1.6 pixels a unit, so x = 10 lands at 32 + 16 = 48.
  EXPECT_FLOAT_EQ(camera->WorldToScreenPoint({10, 0, 0}).x, 32 + 10 * 1.6f);
}

// The offscreen camera is made first, so a rule that simply took the first camera would pick it
// and fail.
TEST(CameraTest, MainIsTheTaggedCameraElseTheFirstOnScreen) {
  Scene scene;
  Camera* offscreen = scene.CreateObject("Capture")->AddComponent<Camera>();
  offscreen->targetTexture = RenderTexture::Create(8, 8);
  Camera* first = scene.CreateObject("World")->AddComponent<Camera>();
  EXPECT_EQ(Camera::main(), first);
  GameObject* tagged = scene.CreateObject("Main");
  tagged->SetTag("MainCamera");
  Camera* main = tagged->AddComponent<Camera>();
  EXPECT_EQ(Camera::main(), main);
  // A tagged camera on an inactive object no longer counts, so the choice falls back to the first
  // on screen.
  tagged->SetActive(false);
  EXPECT_EQ(Camera::main(), first);
}

}  // namespace
}  // namespace eng
