#include "engine/io/folders.h"

#include <cstdlib>
#include <filesystem>

#include "engine/core/log.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

constexpr const char* kAppFolder = "tinderloft";

struct Folder {
  std::string path;
  bool created = false;
};

struct FolderState {
  bool resolved = false;
  Folder persistent;
  Folder temporary;
};

FolderState& State() {
  static FolderState state;
  return state;
}

// XDG: a variable that is unset, empty or relative is ignored in favour of the home default.
std::string XdgFolder(const char* variable, const char* homeRelative) {
  const char* value = std::getenv(variable);
  if (value && value[0] == '/') return (fs::path(value) / kAppFolder).string();
  const char* home = std::getenv("HOME");
  if (home && home[0] == '/') return (fs::path(home) / homeRelative / kAppFolder).string();
  Log::Error(LogLine("neither ", variable, " nor HOME is set; using ./", kAppFolder));
  // A working folder that was removed has no path; the relative name still reaches it.
  std::error_code ec;
  fs::path here = fs::current_path(ec);
  return ((ec ? fs::path(".") : here) / kAppFolder).string();
}

void Resolve(const std::string& dataDir) {
  FolderState& s = State();
  if (dataDir.empty()) {
    s.persistent = {XdgFolder("XDG_DATA_HOME", ".local/share")};
    s.temporary = {XdgFolder("XDG_CACHE_HOME", ".cache")};
  } else {
    s.persistent = {dataDir};
    s.temporary = {(fs::path(dataDir) / "temp").string()};
  }
  s.resolved = true;
}

const std::string& Ensure(Folder& folder) {
  if (!folder.created) {
    std::error_code ec;
    fs::create_directories(folder.path, ec);
    if (ec) Log::Error(LogLine("cannot create folder ", folder.path, ": ", ec.message()));
    // Asked once: a folder that cannot be made now will not be made by asking every frame.
    folder.created = true;
  }
  return folder.path;
}

}  // namespace

void Folders::Configure(const std::string& dataDir) {
  Resolve(dataDir);
}

const std::string& Folders::Persistent() {
  if (!State().resolved) Resolve("");
  return Ensure(State().persistent);
}

const std::string& Folders::Temporary() {
  if (!State().resolved) Resolve("");
  return Ensure(State().temporary);
}

}  // namespace eng
