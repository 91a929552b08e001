#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/scene/scene.h"

// Asking a component for one of its types (GetComponent and the rest) answers from the class
// hierarchy alone: the same pointer a static conversion gives, or null, whichever concrete
// types were asked about before.

namespace eng {
namespace {

class Shape : public Component {};
class Round : public Shape {};
class Ball : public Round {};
class Square final : public Shape {};
// An interface beside Component: its part of the object starts after Component's.
class Listener {
 public:
  virtual ~Listener() = default;
  int heard = 0;
};
class Loud : public Component, public Listener {};
class Wide : public Transform {};

template <class T>
T* AddTo(GameObject& o) {
  if constexpr (std::is_base_of_v<Transform, T>) {
    return o.ReplaceTransform<T>();
  } else {
    return o.AddComponent<T>();
  }
}

struct CastCase {
  std::string pair;
  bool is;
  // Adds the made type to o; returns what ComponentAs answers and what the conversion gives.
  std::function<std::pair<const void*, const void*>(GameObject& o)> ask;
};

template <class Made, class Asked>
CastCase Case(const char* pair, bool is) {
  return {pair, is, [](GameObject& o) {
            Made* made = AddTo<Made>(o);
            const void* converted = nullptr;
            if constexpr (std::is_base_of_v<Asked, Made>) converted = static_cast<Asked*>(made);
            return std::pair<const void*, const void*>{ComponentAs<Asked>(made), converted};
          }};
}

TEST(ComponentAs, AnswersEachPairOfMadeAndAskedTypeTheSameEveryTime) {
  const std::vector<CastCase> cases{
      Case<Ball, Ball>("Ball as Ball", true),
      Case<Ball, Round>("Ball as Round", true),
      Case<Ball, Shape>("Ball as Shape", true),
      Case<Ball, Component>("Ball as Component", true),
      Case<Round, Ball>("Round as Ball", false),
      Case<Round, Shape>("Round as Shape", true),
      Case<Shape, Round>("Shape as Round", false),
      Case<Square, Shape>("Square as Shape", true),
      Case<Square, Round>("Square as Round", false),
      Case<Round, Square>("Round as Square", false),
      Case<Loud, Listener>("Loud as Listener", true),
      Case<Loud, Shape>("Loud as Shape", false),
      Case<Ball, Listener>("Ball as Listener", false),
      Case<Wide, Transform>("Wide as Transform", true),
      Case<Wide, Wide>("Wide as Wide", true),
      Case<Wide, Shape>("Wide as Shape", false),
      Case<Transform, Wide>("Transform as Wide", false),
  };
  Scene scene;
  // Twice through the table: a second asking meets answers already given for other pairs.
  for (int pass = 0; pass < 2; ++pass) {
    for (const CastCase& c : cases) {
      auto [answer, converted] = c.ask(*scene.CreateObject(c.pair));
      EXPECT_EQ(converted != nullptr, c.is) << c.pair << ": the table disagrees with C++";
      EXPECT_EQ(answer, converted) << c.pair << ", pass " << pass;
    }
  }
}

TEST(ComponentAs, GetComponentFindsTheFirstOfTheAskedTypeAmongOthers) {
  Scene scene;
  GameObject* o = scene.CreateObject("mixed");
  Loud* loud = o->AddComponent<Loud>();
  Round* round = o->AddComponent<Round>();
  Ball* ball = o->AddComponent<Ball>();
  EXPECT_EQ(o->GetComponent<Listener>(), static_cast<Listener*>(loud));
  EXPECT_EQ(o->GetComponent<Shape>(), round);
  EXPECT_EQ(o->GetComponent<Ball>(), ball);
  EXPECT_EQ(o->GetComponent<Square>(), nullptr);
  EXPECT_EQ(o->GetComponents<Round>(), (std::vector<Round*>{round, ball}));
  EXPECT_EQ(o->GetComponents<Component>().size(), 4u);  // the transform too
}

TEST(ComponentAs, ComponentsNotYetOnAnObjectAreEachCastByTheirOwnType) {
  Ball ball;
  Loud loud;
  EXPECT_EQ(ComponentAs<Shape>(&ball), &ball);
  EXPECT_EQ(ComponentAs<Shape>(&loud), nullptr);
  EXPECT_EQ(ComponentAs<Listener>(&loud), static_cast<Listener*>(&loud));
  EXPECT_EQ(ComponentAs<Listener>(&ball), nullptr);
}

}  // namespace
}  // namespace eng
