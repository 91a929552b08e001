#pragma once
// The persistent and temporary folders of the game: the XDG data and cache folders
// ($XDG_DATA_HOME/tinderloft or ~/.local/share/tinderloft, $XDG_CACHE_HOME/tinderloft or
// ~/.cache/tinderloft), or one folder given on the command line with the temporary folder
// inside it. Each is created the first time it is asked for.

#include <string>

namespace eng {

class Folders {
 public:
  /// dataDir becomes the persistent folder and dataDir/temp the temporary one; an empty
  /// dataDir goes back to the XDG folders (read from the environment again).
  static void Configure(const std::string& dataDir);
  /// Where progress, settings and the log live; survives between runs.
  static const std::string& Persistent();
  /// Where files the game can rebuild or fetch again go (the share picture, downloaded videos).
  static const std::string& Temporary();
};

}  // namespace eng
