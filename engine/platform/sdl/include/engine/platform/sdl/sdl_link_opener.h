#pragma once
// The desktop's open-link backend: SDL hands the address to the system (xdg-open on Linux),
// which starts the browser, the store app or the file manager. A folder fails, with its error
// set, when the desktop names no program to open folders with.

namespace eng {

/// Sends every address that OpenLink lets through to the system from now on.
void UseDesktopLinks();

}  // namespace eng
