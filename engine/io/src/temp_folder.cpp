/*
 * Makes a uniquely named folder on construction and deletes it with its contents on destruction.
 */
#include "engine/io/temp_folder.h"

#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <vector>

namespace eng {

TempFolder::TempFolder(const std::string& parent) {
  namespace fs = std::filesystem;
  fs::path base = parent.empty() ? fs::temp_directory_path() : fs::path(parent);
  std::string pattern = (base / "tinderloft-XXXXXX").string();
  std::vector<char> name(pattern.begin(), pattern.end());
  // mkdtemp overwrites the X characters in place, so it needs a writable, null-terminated buffer.
  name.push_back('\0');
  if (!mkdtemp(name.data())) {
    throw std::runtime_error("cannot create a temporary folder in " + base.string() + ": " +
                             std::strerror(errno));
  }
  path_ = name.data();
}

TempFolder::~TempFolder() {
  // With an error code, a failed removal does not throw out of the destructor.
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

}  // namespace eng
