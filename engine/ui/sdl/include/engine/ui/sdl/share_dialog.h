#pragma once
// The desktop's share sheet: a dialog of the game's own interface, drawn over everything in
// the scene being run. It shows the picture with the title, subject and text that would go to
// a phone's share targets, a button that opens the picture's folder in the file manager
// (through the open-link service's folder entry point) and a close button, in the look the game
// gives it. A desktop has no share targets of its own: the player takes the file from its
// folder, which the dialog names when the folder cannot be shown.

#include <string>

#include "engine/core/math.h"
#include "engine/platform/share_sheet.h"
#include "engine/scene/scene.h"
#include "engine/ui/fonts.h"

namespace eng {

/// How the dialog looks, so that it can wear the game's own style. Pictures are resource paths
/// of rendered art; an empty one, or one that cannot be read, leaves a plain box in the colour.
struct ShareDialogLook {
  std::string panelSprite;   ///< the board, drawn at the dialog's size
  std::string buttonSprite;  ///< each button's face, stretched to the button
  FontName font;             ///< every text of the dialog
  Color panelColor{0.97f, 0.95f, 0.9f, 1};
  Color inkColor{0.15f, 0.15f, 0.25f, 1};
  Color titleColor{0.15f, 0.15f, 0.25f, 1};  ///< the title, which stands on the board's top
  Color buttonColor{0.25f, 0.45f, 0.8f, 1};
  Color buttonCaptionColor{1, 1, 1, 1};
};

/// Builds the dialog for payload in scene, replacing one already open there; returns its root
/// object. A picture that cannot be read shows as a plain frame with one line in the log. When
/// the folder cannot be opened the dialog says so and where the picture is.
GameObject* OpenShareDialog(Scene& scene, const SharePayload& payload,
                            const ShareDialogLook& look = {});

/// Makes every share sheet from now on a dialog in the current scene, in look.
void UseDesktopShareSheet(const ShareDialogLook& look = {});

/// The name of the dialog's root object, and of its buttons under it.
inline constexpr const char* kShareDialogName = "Share Dialog";
inline constexpr const char* kShareDialogFolderButton = "Share Dialog/Panel/Open Folder";
inline constexpr const char* kShareDialogCloseButton = "Share Dialog/Panel/Close";
/// The line that says the folder could not be opened; hidden until then.
inline constexpr const char* kShareDialogStatus = "Share Dialog/Panel/Status";

}  // namespace eng
