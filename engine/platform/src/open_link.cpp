#include "engine/platform/open_link.h"

#include <cctype>
#include <filesystem>
#include <system_error>

#include "engine/core/log.h"
#include "engine/io/folders.h"

namespace eng {
namespace {

// Long or odd schemes are cut before they reach the log: it names what was refused without
// becoming a channel for whatever the address carried.
constexpr size_t kLoggedSchemeLength = 16;

std::shared_ptr<LinkOpener>& OpenerBackend() {
  static std::shared_ptr<LinkOpener> backend = std::make_shared<RecordingLinkOpener>();
  return backend;
}

bool Send(const std::string& address) {
  std::string error;
  if (OpenerBackend()->Open(address, error)) return true;
  Log::Info("open link: the system could not open the address: " + error);
  return false;
}

bool IsSchemeStart(char c) {
  return std::isalpha(static_cast<unsigned char>(c)) != 0;
}

bool IsSchemeChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '+' || c == '-' || c == '.';
}

// Blanks and control characters have no place in an address; a browser or the shell behind
// the system opener might read them as the end of it.
bool HasBlanksOrControls(const std::string& address) {
  for (char c : address) {
    auto byte = static_cast<unsigned char>(c);
    if (byte <= 0x20 || byte == 0x7f) return true;
  }
  return false;
}

// Percent-encodes a path for a file:// address (RFC 8089), keeping the slashes.
std::string FileAddress(const std::string& path) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out = "file://";
  for (char c : path) {
    auto byte = static_cast<unsigned char>(c);
    if (std::isalnum(byte) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
      out += c;
    } else {
      out += '%';
      out += kHex[byte >> 4];
      out += kHex[byte & 0xf];
    }
  }
  return out;
}

bool IsInside(const std::filesystem::path& path, const std::filesystem::path& folder) {
  auto p = path.begin();
  for (auto f = folder.begin(); f != folder.end(); ++f, ++p) {
    if (f->empty()) continue;  // the empty last element of a folder path ending in a slash
    if (p == path.end() || *p != *f) return false;
  }
  return true;
}

}  // namespace

bool RecordingLinkOpener::Open(const std::string& address, std::string&) {
  opened_.push_back(address);
  return true;
}

LinkOpener& OpenLink::Install(std::shared_ptr<LinkOpener> backend) {
  OpenerBackend() = backend ? std::move(backend) : std::make_shared<RecordingLinkOpener>();
  return *OpenerBackend();
}

RecordingLinkOpener* OpenLink::recording() {
  return dynamic_cast<RecordingLinkOpener*>(OpenerBackend().get());
}

std::string OpenLink::SchemeOf(const std::string& address) {
  if (address.empty() || !IsSchemeStart(address[0])) return {};
  size_t end = 1;
  while (end < address.size() && IsSchemeChar(address[end])) ++end;
  if (end >= address.size() || address[end] != ':') return {};
  std::string scheme = address.substr(0, end);
  for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return scheme;
}

bool OpenLink::IsWebAddress(const std::string& address) {
  std::string scheme = SchemeOf(address);
  if (scheme != "http" && scheme != "https") return false;
  // "https:" alone or "https:foo" names no host.
  size_t rest = scheme.size() + 1;
  return address.compare(rest, 2, "//") == 0 && address.size() > rest + 2 &&
         address[rest + 2] != '/' && !HasBlanksOrControls(address);
}

bool OpenLink::OpenURL(const std::string& address) {
  if (IsWebAddress(address)) return Send(address);
  std::string scheme = SchemeOf(address);
  if (scheme == "http" || scheme == "https") {
    Log::Info("open link: refused a malformed " + scheme + " address");
  } else if (scheme.empty()) {
    Log::Info("open link: refused to open a non-http(s) address (no scheme)");
  } else {
    if (scheme.size() > kLoggedSchemeLength) scheme = scheme.substr(0, kLoggedSchemeLength) + "...";
    Log::Info("open link: refused to open a non-http(s) address (scheme \"" + scheme + "\")");
  }
  return false;
}

bool OpenLink::OpenFolder(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code error;
  fs::path folder = fs::weakly_canonical(fs::path(path), error);
  fs::path temporary = error ? fs::path() : fs::weakly_canonical(Folders::Temporary(), error);
  if (error || path.empty() || !IsInside(folder, temporary)) {
    Log::Info("open link: refused to open a folder outside the temporary folder");
    return false;
  }
  if (!fs::is_directory(folder, error)) {
    Log::Info("open link: refused to open a folder that does not exist");
    return false;
  }
  return Send(FileAddress(folder.string()));
}

}  // namespace eng
