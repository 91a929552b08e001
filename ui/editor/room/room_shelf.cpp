/*
 * Keeps rooms as one JSON file per name in a single folder. The folder's path is the shelf's whole
 * state: the names are read from disk on each call, so files added or removed in between show up.
 * Save and Open both check the name before using it as a path, then leave the format to
 * RoomToSource and RoomFromSource.
 */
#include "ui/editor/room/room_shelf.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/io/folders.h"
#include "engine/prefab/json_text.h"
#include "ui/editor/room/room_source.h"

namespace fs = std::filesystem;

namespace {

// Dots and slashes are refused, so "../x" cannot name a file outside the folder.
bool ValidName(const std::string& name) {
  if (name.empty() || name.size() > 40 || name.front() == ' ') return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    // isalnum is undefined for negative values, which a plain char may hold for bytes above 127.
    return std::isalnum(static_cast<unsigned char>(c)) || c == ' ' || c == '-' || c == '_';
  });
}

// Writes text to path so that a crash leaves either the old file or the whole new one.
bool WriteDurably(const std::string& path, const std::string& text, std::string& error) {
  // Beside the target, so the rename stays within one file system; the ".new" ending keeps a
  // leftover out of Names.
  const std::string temporary = path + ".new";
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return (error = "cannot write " + temporary), false;
  size_t written = 0;
  while (written < text.size()) {
    const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
    if (n <= 0) break;
    // write may take only part of the text, so the loop goes on from where it stopped.
    written += static_cast<size_t>(n);
  }
  // Flushed before the rename, or a crash could leave the final name on a file whose content never
  // reached the disk.
  const bool whole = written == text.size() && ::fsync(fd) == 0;
  ::close(fd);
  std::error_code ec;
  if (whole) fs::rename(temporary, path, ec);
  if (!whole || ec) {
    fs::remove(temporary, ec);
    return (error = "cannot write " + path), false;
  }
  // The new directory entry must reach the disk too (on the page: IndexedDB).
  const int dir = ::open(fs::path(path).parent_path().c_str(), O_RDONLY);
  // A folder that cannot be opened is not reported as a failure, since the room is already in
  // place.
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

}  // namespace

RoomShelf::RoomShelf(std::string folder) : folder_(std::move(folder)) {}

std::string RoomShelf::DefaultFolder() {
  return (fs::path(eng::Folders::Persistent()) / "rooms").string();
}

std::string RoomShelf::PathOf(const std::string& name) const {
  return (fs::path(folder_) / (name + ".json")).string();
}

std::vector<std::string> RoomShelf::Names() const {
  std::vector<std::string> names;
  std::error_code ec;
  // With ec, a folder that does not exist yet gives an empty list instead of an exception.
  for (const auto& entry : fs::directory_iterator(folder_, ec)) {
    if (entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<RoomShelf::Entry> RoomShelf::Entries() const {
  std::vector<Entry> entries;
  for (const std::string& name : Names()) {
    // Only the title is read here: a damaged room says what is wrong when it is opened.
    Entry entry{name, ""};
    std::ifstream in(PathOf(name));
    std::stringstream text;
    text << in.rdbuf();
    eng::Json source;
    std::string error;
    if (in && eng::ParseJsonText(text.str(), source, error) && source.is_object()) {
      // A room holding nothing but the title, made so that RoomTitle can read it.
      Room titled;
      if (source.contains("title")) titled.kept["title"] = source["title"];
      entry.title = RoomTitle(titled);
    }
    entries.push_back(std::move(entry));
  }
  return entries;
}

// Fills gaps: with "room 1" and "room 3" saved it returns "room 2".
std::string RoomShelf::NewName() const {
  const std::vector<std::string> names = Names();
  for (int n = 1;; ++n) {
    std::string name = "room ";
    name += std::to_string(n);
    if (std::find(names.begin(), names.end(), name) == names.end()) return name;
  }
}

bool RoomShelf::Save(const std::string& name, const Room& room, std::string& error) const {
  if (!ValidName(name))
    return (error = "saved rooms: \"" + name + "\" is not a room's name"), false;
  std::error_code ec;
  // Its error is not looked at, as a missing folder makes the write below fail with a message.
  fs::create_directories(folder_, ec);
  return WriteDurably(PathOf(name), RoomToSource(room), error);
}

bool RoomShelf::Open(const std::string& name, Room& out, std::string& error) const {
  if (!ValidName(name))
    return (error = "saved rooms: \"" + name + "\" is not a room's name"), false;
  std::ifstream in(PathOf(name));
  if (!in) return (error = PathOf(name) + ": cannot read the file"), false;
  std::stringstream text;
  text << in.rdbuf();
  return RoomFromSource(text.str(), PathOf(name), out, error);
}
