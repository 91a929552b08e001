#include <gtest/gtest.h>

#include "engine/platform/input.h"

// Input written for something run out of sight, between a save and a restore, leaves the
// player's frame as the backend wrote it: the press, the position, what the interface took.

namespace eng {
namespace {

TEST(InputSaved, RestoreGivesBackThePlayersFrame) {
  Input::Reset();
  Input::BeginFrame();
  Input::SetPointerPosition({120, 340});
  Input::SetButton(0, true);
  Input::AddScroll({0, 1});
  const Input::Saved player = Input::Save();

  // A frame of some other finger: released, elsewhere, its press taken by an interface.
  Input::BeginFrame();
  Input::SetButton(0, false);
  Input::SetPointerPosition({900, 10});
  Input::ConsumePointer();
  ASSERT_FALSE(Input::GetMouseButton(0));

  Input::Restore(player);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_FALSE(Input::GetMouseButtonUp(0));
  EXPECT_FALSE(Input::pointerConsumed());
  EXPECT_EQ(Input::mousePosition(), (Vec2{120, 340}));
  EXPECT_EQ(Input::scrollDelta(), (Vec2{0, 1}));
  // Nothing saved restores nothing.
  Input::Restore({});
  EXPECT_TRUE(Input::GetMouseButton(0));
  Input::Reset();
}

}  // namespace
}  // namespace eng
