#pragma once
// The desktop share dialog in the game's own style: the popups' cream board and buttons, the
// display face and the caption inks of docs/style.md.

#include "engine/ui/sdl/share_dialog.h"

namespace app {

eng::ShareDialogLook GameShareDialogLook();

}  // namespace app
