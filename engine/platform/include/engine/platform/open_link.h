#pragma once
// The open-link service: hands web addresses to the system's browser (or store app). Only
// http and https addresses go out; anything else (file:, javascript:, mailto:, custom app
// schemes) is refused with one log line that names the scheme and never the address, which
// may carry tokens. The one local address that may be opened is a folder inside the game's
// temporary folder, through its own entry point, so that no caller can smuggle a file:
// address through OpenURL.
//
// Where the address goes is a backend: the desktop installs the system's opener
// (UseDesktopLinks, engine/platform/sdl_link_opener.h); everywhere else, headless runs and
// tests included, a recording backend keeps what was opened so that it can be checked.

#include <memory>
#include <string>
#include <vector>

namespace eng {

/// Where approved addresses are sent.
class LinkOpener {
 public:
  virtual ~LinkOpener() = default;
  /// Opens an address that already passed the checks; false with error set when the system
  /// could not.
  virtual bool Open(const std::string& address, std::string& error) = 0;
};

/// Keeps every address it is handed, in order, and opens nothing.
class RecordingLinkOpener final : public LinkOpener {
 public:
  bool Open(const std::string& address, std::string& error) override;
  const std::vector<std::string>& opened() const { return opened_; }

 private:
  std::vector<std::string> opened_;
};

class OpenLink {
 public:
  /// Opens an http or https address; false (with one log line) for any other address or when
  /// the backend fails.
  static bool OpenURL(const std::string& address);
  /// Opens a folder inside the temporary folder (eng::Folders::Temporary) as a file://
  /// address; false with one log line for anything else.
  static bool OpenFolder(const std::string& path);

  /// Makes backend receive every address from now on; null goes back to a fresh recording
  /// backend. Returns the backend now in place.
  static LinkOpener& Install(std::shared_ptr<LinkOpener> backend);
  /// The recording backend in place, or null when another backend is installed.
  static RecordingLinkOpener* recording();

  /// The scheme of an address, lower-cased ("HTTPS://x" gives "https"); empty when the
  /// address does not start with one.
  static std::string SchemeOf(const std::string& address);
  /// Whether OpenURL lets the address through.
  static bool IsWebAddress(const std::string& address);
};

}  // namespace eng
