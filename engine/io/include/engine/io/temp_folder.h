#pragma once
// A fresh, empty folder under the system's temporary directory, removed with everything in it
// when this goes away. For tests and benchmarks that need real files.

#include <string>

namespace eng {

class TempFolder {
 public:
  /// Creates the folder under parent (empty: the system's temporary directory).
  explicit TempFolder(const std::string& parent = "");
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& path() const { return path_; }
  /// path()/name.
  std::string File(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

}  // namespace eng
