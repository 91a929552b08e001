#pragma once
// The share sheet: offers one file with a subject, a text and a title to whatever the player
// shares with. The game hands the payload over and goes on; it never waits for the sheet or
// learns what the player did.
//
// What shows the sheet is a backend: the desktop installs a dialog drawn over the game
// (UseDesktopShareSheet, engine/ui/sdl/share_dialog.h); everywhere else, headless runs and
// tests included, a recording backend keeps each payload so that it can be checked.

#include <memory>
#include <string>
#include <vector>

namespace eng {

struct SharePayload {
  std::string file;     ///< path of the file shared, no MIME type given
  std::string subject;  ///< the subject line (mail and the like)
  std::string text;     ///< the message that goes with the file
  std::string title;    ///< the sheet's own title
};

/// Shows share sheets.
class ShareSheetBackend {
 public:
  virtual ~ShareSheetBackend() = default;
  /// Shows the sheet for payload; returns at once.
  virtual void Show(const SharePayload& payload) = 0;
};

/// Keeps every payload it is shown, in order, and shows nothing.
class RecordingShareSheet final : public ShareSheetBackend {
 public:
  void Show(const SharePayload& payload) override { shown_.push_back(payload); }
  const std::vector<SharePayload>& shown() const { return shown_; }

 private:
  std::vector<SharePayload> shown_;
};

class ShareSheet {
 public:
  /// Hands payload to the backend in place.
  static void Show(const SharePayload& payload);
  /// Makes backend show every sheet from now on; null goes back to a fresh recording backend.
  /// Returns the backend now in place.
  static ShareSheetBackend& Install(std::shared_ptr<ShareSheetBackend> backend);
  /// The recording backend in place, or null when another backend is installed.
  static RecordingShareSheet* recording();
};

}  // namespace eng
