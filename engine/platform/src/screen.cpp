/*
 * Holds the screen size, 1080 by 1920 until SetSize, which turns a zero or negative side into 1.
 */
#include "engine/platform/screen.h"

namespace eng {
namespace {
int gWidth = 1080;
int gHeight = 1920;
}  // namespace

int Screen::width() {
  return gWidth;
}
int Screen::height() {
  return gHeight;
}
void Screen::SetSize(int width, int height) {
  gWidth = width > 0 ? width : 1;
  gHeight = height > 0 ? height : 1;
}

}  // namespace eng
