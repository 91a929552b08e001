#pragma once
// A scene with one overlay canvas on a 1080x1920 screen at scale 1, and helpers to add
// interface objects and to script the pointer.

#include <gtest/gtest.h>

#include "engine/platform/input.h"
#include "engine/platform/screen.h"
#include "engine/scene/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_system.h"

namespace eng {

class UiFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    Screen::SetSize(1080, 1920);
    Input::Reset();
    canvasRect = CreateUiObject(scene, "Canvas");
    canvas = canvasRect->gameObject()->AddComponent<Canvas>();
    canvasRect->gameObject()->AddComponent<CanvasScaler>();
    UiSystem::ForceUpdateCanvases(scene);
  }
  void TearDown() override { Input::Reset(); }

  /// A child rectangle placed by anchors, pivot, size and position.
  RectTransform* Rect_(const std::string& name, GameObject* parent, Vec2 anchorMin, Vec2 anchorMax,
                       Vec2 pivot, Vec2 sizeDelta, Vec2 anchored) {
    RectTransform* rt = CreateUiObject(scene, name, parent ? parent : canvasRect->gameObject());
    rt->SetAnchors(anchorMin, anchorMax);
    rt->SetPivot(pivot);
    rt->SetSizeDelta(sizeDelta);
    rt->SetAnchoredPosition(anchored);
    return rt;
  }
  /// A centred box of the given size at a position from the canvas centre, with an image.
  UiImage* Box(const std::string& name, Vec2 center, Vec2 size, GameObject* parent = nullptr) {
    RectTransform* rt = Rect_(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, size, center);
    return rt->gameObject()->AddComponent<UiImage>();
  }

  /// One frame with the pointer at pixels, held or not.
  void Frame(Vec2 pixels, bool down) {
    Input::BeginFrame();
    Input::SetPointerPosition(pixels);
    Input::SetButton(0, down);
    scene.Frame(1.0f / 60);
  }

  Scene scene;
  RectTransform* canvasRect = nullptr;
  Canvas* canvas = nullptr;
};

inline void ExpectRect(Rect actual, Rect expected, const std::string& what = {}) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
  EXPECT_NEAR(actual.width, expected.width, 1e-3f) << what;
  EXPECT_NEAR(actual.height, expected.height, 1e-3f) << what;
}

}  // namespace eng
