#pragma once
// The desktop's share sheet: a dialog of the game's own interface, drawn over everything in
// the scene being run. It shows the picture with the title, subject and text that would go to
// a phone's share targets, a button that opens the picture's folder in the file manager
// (through the open-link service's folder entry point) and a close button. A desktop has no
// share targets of its own: the player takes the file from its folder.

#include <string>

#include "engine/platform/share_sheet.h"
#include "engine/scene/scene.h"

namespace eng {

/// Builds the dialog for payload in scene, replacing one already open there; returns its root
/// object. A picture that cannot be read shows as a plain frame with one line in the log.
GameObject* OpenShareDialog(Scene& scene, const SharePayload& payload);

/// Makes every share sheet from now on a dialog in the current scene.
void UseDesktopShareSheet();

/// The name of the dialog's root object, and of its buttons under it.
inline constexpr const char* kShareDialogName = "Share Dialog";
inline constexpr const char* kShareDialogFolderButton = "Share Dialog/Panel/Open Folder";
inline constexpr const char* kShareDialogCloseButton = "Share Dialog/Panel/Close";

}  // namespace eng
