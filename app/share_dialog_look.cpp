#include "app/share_dialog_look.h"

namespace app {
namespace {

constexpr eng::Color FromRgb(int r, int g, int b) {
  return {static_cast<float>(r) / 255, static_cast<float>(g) / 255, static_cast<float>(b) / 255, 1};
}

}  // namespace

eng::ShareDialogLook GameShareDialogLook() {
  eng::ShareDialogLook look;
  look.panelSprite = "art/share_panel";
  look.buttonSprite = "art/panel";
  look.font = eng::Fonts::kDisplay;
  look.panelColor = FromRgb(0xff, 0xf4, 0xe0);  // panel cream
  look.inkColor = FromRgb(0x5a, 0x2e, 0x16);    // caption ink, 10:1 on the cream
  look.titleColor = FromRgb(0x2b, 0x14, 0x0a);  // ink, 7:1 on the board's coral top
  look.buttonColor = FromRgb(0xff, 0xf4, 0xe0);
  look.buttonCaptionColor = FromRgb(0x8a, 0x4b, 0x2a);  // button caption, 6:1 on cream
  return look;
}

}  // namespace app
