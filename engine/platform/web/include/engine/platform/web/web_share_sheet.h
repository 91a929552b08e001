#pragma once
// The browser's share sheet: a page has no share targets of its own that take a file on every
// browser, so the picture is offered as a download under its own file name, and the player
// shares it from there.

namespace eng {

/// Makes every share sheet from now on a download of the shared file.
void UseBrowserShareSheet();

}  // namespace eng
