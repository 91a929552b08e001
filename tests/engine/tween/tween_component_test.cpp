/*
 * Checks the component that describes a tween as data: whether it plays on start, how it is
 * restarted by id, and how its fields are read from JSON. The scale tweens built by AddTween last
 * 0.2 s and Frames steps by 0.1 s, so two frames finish one and a single frame leaves it half way.
 */
#include "engine/tween/tween_component.h"

#include <gtest/gtest.h>

namespace eng {
namespace {

class TweenComponentTest : public ::testing::Test {
 protected:
  TweenComponent* AddTween(GameObject* o, const std::string& id, Vec3 scaleTo,
                           bool playOnStart = false) {
    auto* c = o->AddComponent<TweenComponent>();
    c->kind = TweenComponent::Kind::Scale;
    c->endValue = scaleTo;
    c->duration = 0.2f;
    c->ease = Ease::Linear;
    c->id = id;
    c->playOnStart = playOnStart;
    return c;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) scene_.Frame(0.1f);
  }
  Scene scene_;
};

TEST_F(TweenComponentTest, PlaysOnStartOnlyWhenAskedTo) {
  GameObject* a = scene_.CreateObject("A");
  GameObject* b = scene_.CreateObject("B");
  AddTween(a, "", {2, 2, 2}, true);
  AddTween(b, "", {2, 2, 2}, false);
  // Twice the two frames a tween needs, so the second object's unchanged scale isn't a matter of
  // time.
  Frames(4);
  EXPECT_EQ(a->transform()->localScale(), (Vec3{2, 2, 2}));
  EXPECT_EQ(b->transform()->localScale(), (Vec3{1, 1, 1}));
}

TEST_F(TweenComponentTest, RestartByIdReachesChildrenAndRewinds) {
  GameObject* button = scene_.CreateObject("Button");
  GameObject* label = scene_.CreateObject("Label", button, false);  // inactive still counts
  // Both start at 0, which is the value "Out" must later rewind to.
  button->transform()->SetLocalScale({0, 0, 0});
  label->transform()->SetLocalScale({0, 0, 0});
  AddTween(button, "Out", {1, 1, 1});
  AddTween(button, "In", {0, 0, 0});
  AddTween(label, "Out", {1, 1, 1});
  Frames(1);

  // The result counts the tweens restarted: one on the button and one on its inactive child.
  EXPECT_EQ(RestartTweens(button, "Out"), 2);
  Frames(2);
  EXPECT_EQ(button->transform()->localScale(), (Vec3{1, 1, 1}));
  EXPECT_EQ(label->transform()->localScale(), (Vec3{1, 1, 1}));

  // Only the button carries "In", so the label keeps its scale of 1.
  EXPECT_EQ(RestartTweens(button, "In"), 1);
  Frames(2);
  EXPECT_EQ(button->transform()->localScale(), (Vec3{0, 0, 0}));

  // Out again: it rewinds to where it first started (0) and grows back.
  EXPECT_EQ(RestartTweens(button, "Out"), 2);
  // Half of 0.2 s from 0 towards 1 gives 0.5. The tween replays from its first start value, and
  // not from whatever scale the object has now.
  Frames(1);
  EXPECT_NEAR(button->transform()->localScale().x, 0.5f, 1e-4f);
  EXPECT_EQ(RestartTweens(button, "Missing"), 0);
}

TEST_F(TweenComponentTest, RegisteredWithItsFieldsByName) {
  ComponentRegistry registry;
  RegisterTweenComponents(registry);
  const ComponentType* type = registry.Find("TweenComponent");
  ASSERT_NE(type, nullptr);
  GameObject* o = scene_.CreateObject("O");
  // The cast holds because the registry entry was looked up by this very type name.
  auto* c = static_cast<TweenComponent*>(type->addTo(*o));
  const Json fields = Json::parse(R"({"kind": "LocalMove", "endValue": [1, 2, 3],
      "duration": 0.5, "ease": "OutBack", "delay": 0.25, "id": "Display",
      "playOnStart": false})");
  // Fields are set one by one through their names, with a new context for each, so a failure
  // prints the error of the field it belongs to.
  for (auto& [name, value] : fields.items()) {
    ReadContext ctx;
    const FieldInfo* field = type->FindField(name);
    ASSERT_NE(field, nullptr) << name;
    EXPECT_TRUE(field->read(*c, value, ctx)) << ctx.error();
  }
  EXPECT_EQ(c->kind, TweenComponent::Kind::LocalMove);
  EXPECT_EQ(c->endValue, (Vec3{1, 2, 3}));
  EXPECT_EQ(c->ease, Ease::OutBack);
  EXPECT_EQ(c->id, "Display");
  EXPECT_FALSE(c->playOnStart);

  // The place is filled in by hand here, and the message must carry it along with the names an
  // ease may have.
  ReadContext bad;
  bad.file = "content/Main.json";
  bad.component = "TweenComponent";
  bad.field = "ease";
  EXPECT_FALSE(type->FindField("ease")->read(*c, Json("Wobbly"), bad));
  EXPECT_EQ(bad.error(),
            "content/Main.json: .: TweenComponent.ease: expected the name of an ease (Linear, "
            "OutQuad, InOutBack, ...)");
}

}  // namespace
}  // namespace eng
