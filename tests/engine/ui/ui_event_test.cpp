/*
 * Checks that a button's onClick can be bound from JSON to a method on another object's component,
 * and that bad bindings fail with an exact message. The fixture builds Main with the children Home
 * and Play, and a ReadContext holding the place for error texts and the root for target paths. A
 * test reads the binding through the reflected field, clicks, and looks at the counter on Home.
 */
#include <gtest/gtest.h>

#include "engine/prefab/component_registry.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/register_ui_components.h"

namespace eng {
namespace {

class HomeScreen : public Component {
 public:
  int plays = 0;
  void OnClickPlay() { ++plays; }
  static void Reflect(Fields<HomeScreen>& f) { f.Method("OnClickPlay", &HomeScreen::OnClickPlay); }
};

class ButtonEventTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterUiComponents(ComponentRegistry::Global());
    ComponentRegistry::Global().Register<HomeScreen>("HomeScreen");
    root = scene.CreateObject("Main");
    home = scene.CreateObject("Home", root)->AddComponent<HomeScreen>();
    button = scene.CreateObject("Play", root)->AddComponent<Button>();
    ctx.file = "content/Main.json";
    ctx.objectPath = "Play";
    ctx.component = "Button";
    ctx.field = "onClick";
    ctx.root = root;
  }
  // Reads the JSON into the button, then runs the fixups collected in ctx. A failed read skips the
  // fixups; either failure gives false and the tests find the text in ctx.error().
  bool ReadOnClick(const Json& j) {
    const FieldInfo* field = ComponentRegistry::Global().Find("Button")->FindField("onClick");
    return field->read(*button, j, ctx) && ctx.RunFixups();
  }

  Scene scene;
  GameObject* root = nullptr;
  HomeScreen* home = nullptr;
  Button* button = nullptr;
  ReadContext ctx;
};

TEST_F(ButtonEventTest, BoundMethodRunsOnClickBeforeListeners) {
  // A Ref turns false once its object is destroyed, so the listener can outlive Home and record -1
  // instead of a count.
  std::vector<int> seen;
  Ref<HomeScreen> target = home;
  button->onClick.AddListener([&] { seen.push_back(target ? target->plays : -1); });
  ASSERT_TRUE(ReadOnClick(
      Json::parse(R"([{"target": "Home", "component": "HomeScreen", "method": "OnClickPlay"}])")))
      << ctx.error();
  button->Click();
  EXPECT_EQ(home->plays, 1);
  // The listener saw 1, not 0, so the bound method had already run.
  EXPECT_EQ(seen, std::vector<int>{1});
  // Written back as it was read.
  WriteContext out;
  out.root = root;
  EXPECT_EQ(ComponentRegistry::Global().Find("Button")->FindField("onClick")->write(*button, out),
            Json::parse(R"([{"target": "Home", "component": "HomeScreen",
                             "method": "OnClickPlay"}])"));
  // A destroyed target is skipped, the listener still runs.
  scene.DestroyImmediate(home->gameObject());
  button->Click();
  EXPECT_EQ(seen, (std::vector<int>{1, -1}));
}

TEST_F(ButtonEventTest, BrokenBindingsAreReportedWithTheirPlace) {
  struct BadCase {
    const char* json;
    const char* error;
  };
  const BadCase cases[] = {
      {R"([{"target": "Home", "component": "HomeScreen", "method": "OnClickPlya"}])",
       "content/Main.json: Play: Button.onClick: HomeScreen has no bindable method "
       "\"OnClickPlya\""},
      {R"([{"target": "Nowhere", "component": "HomeScreen", "method": "OnClickPlay"}])",
       "content/Main.json: Play: Button.onClick: no object at \"Nowhere\""},
      {R"([{"target": "Play", "component": "HomeScreen", "method": "OnClickPlay"}])",
       "content/Main.json: Play: Button.onClick: object \"Play\" has no HomeScreen"},
      {R"({"target": "Home"})",
       "content/Main.json: Play: Button.onClick: expected an array of {target, component, "
       "method}"},
  };
  for (const BadCase& c : cases) {
    // A new context for each case keeps an earlier error out of the next message. The place is
    // copied because the expected texts start with it.
    ReadContext fresh;
    fresh.file = ctx.file;
    fresh.objectPath = ctx.objectPath;
    fresh.component = ctx.component;
    fresh.field = ctx.field;
    fresh.root = root;
    ctx = std::move(fresh);
    EXPECT_FALSE(ReadOnClick(Json::parse(c.json)));
    EXPECT_EQ(ctx.error(), c.error);
  }
  // After the failed reads, a click must not reach Home.
  button->Click();
  EXPECT_EQ(home->plays, 0);
}

}  // namespace
}  // namespace eng
