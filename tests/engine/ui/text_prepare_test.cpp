// A text can be given the pixels of a string before it shows it (a level's name made while the
// screen covers). When the string is then set, the first draw must use those pixels, drawing
// exactly what a text set to it directly draws, and must not rasterize again; pixels made for
// another string or in another style must never be shown.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/platform/sdl/headless_renderer.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/sdl/ttf_text_rasterizer.h"
#include "engine/ui/text.h"

namespace eng {
namespace {

// The real rasterizer, counting the strings it is asked for.
class CountingRasterizer : public TextRasterizer {
 public:
  int calls = 0;
  bool Rasterize(const std::string& utf8, const TextStyle& style, Image& out,
                 std::string& error) override {
    ++calls;
    return real_.Rasterize(utf8, style, out, error);
  }

 private:
  TtfTextRasterizer real_;
};

// A 160x90 screen with one overlay canvas (a unit a pixel) and one text on it.
struct TextScreen {
  HeadlessRenderer screen{160, 90};
  Scene scene;
  Text* text = nullptr;

  explicit TextScreen(const std::string& shown) {
    scene.CreateObject("Camera")->AddComponent<Camera>();
    GameObject* canvas = scene.CreateObject("Canvas");
    canvas->ReplaceTransform<RectTransform>();
    canvas->AddComponent<Canvas>();
    GameObject* label = scene.CreateObject("Name", canvas);
    auto* rect = label->ReplaceTransform<RectTransform>();
    rect->SetAnchors({0, 0}, {1, 1});
    text = label->AddComponent<Text>();
    text->fontSize = 24;
    text->alignment = TextAnchor::MiddleCenter;
    text->text = shown;
    screen.Attach(scene);
  }
  Image Draw() {
    scene.Frame(1.0f / 60);
    return screen.ReadScreen();
  }
};

struct PrepareCase {
  const char* name;
  const char* prepared;  // the string given ahead
  const char* shown;     // the string then set
  int sizeAfter;         // the font size then set (24: unchanged)
  int rasterizedInThatFrame;
};

class TextPrepareTest : public ::testing::TestWithParam<PrepareCase> {
 protected:
  void SetUp() override {
    rasterizer_ = std::make_shared<CountingRasterizer>();
    TextRasterizer::Install(rasterizer_);
  }
  void TearDown() override { TextRasterizer::Install(nullptr); }
  std::shared_ptr<CountingRasterizer> rasterizer_;
};

TEST_P(TextPrepareTest, TheFirstDrawOfTheStringIsTheDirectOneAndRasterizesOnlyIfItMust) {
  const PrepareCase& c = GetParam();
  TextScreen direct(c.shown);
  direct.text->fontSize = c.sizeAfter;
  const Image expected = direct.Draw();
  // The string is really drawn: the screen is not one colour.
  ASSERT_FALSE(expected.empty());
  bool marked = false;
  for (size_t i = 4; i < expected.rgba.size() && !marked; ++i) {
    marked = expected.rgba[i] != expected.rgba[i % 4];
  }
  ASSERT_TRUE(marked);

  TextScreen changed("LEVEL 7");
  changed.Draw();
  changed.text->Prepare(c.prepared);
  // Preparing changes nothing on the screen.
  changed.Draw();
  TextScreen before("LEVEL 7");
  EXPECT_EQ(changed.screen.ReadScreen().rgba, before.Draw().rgba);

  changed.text->text = c.shown;
  changed.text->fontSize = c.sizeAfter;
  const int callsBefore = rasterizer_->calls;
  const Image drawn = changed.Draw();
  EXPECT_EQ(rasterizer_->calls - callsBefore, c.rasterizedInThatFrame);
  ASSERT_EQ(drawn.width, expected.width);
  EXPECT_EQ(drawn.rgba, expected.rgba);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TextPrepareTest,
    ::testing::Values(PrepareCase{"PreparedStringShown", "LEVEL 8", "LEVEL 8", 24, 0},
                      PrepareCase{"AnotherStringShown", "LEVEL 8", "LEVEL 9", 24, 1},
                      PrepareCase{"StyleChangedSincePreparing", "LEVEL 8", "LEVEL 8", 30, 1},
                      PrepareCase{"TheStringAlreadyShown", "LEVEL 7", "LEVEL 7", 24, 0}),
    [](const ::testing::TestParamInfo<PrepareCase>& row) { return row.param.name; });

}  // namespace
}  // namespace eng
