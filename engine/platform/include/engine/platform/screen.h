#pragma once
// The screen the game draws into, in pixels. The desktop window sets it from its drawable size;
// headless runs from --width/--height (1080 by 1920 by default).

namespace eng {

class Screen {
 public:
  static int width();
  static int height();
  static void SetSize(int width, int height);
};

}  // namespace eng
