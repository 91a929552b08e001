// Reads level sources into rooms for room_levelgen_test.py and writes, for each: the room back
// as a source (OUT/source/NAME.json), the room after a trip through its share link
// (OUT/link/NAME.json), and the template the game builds of the room itself
// (OUT/template/NAME.json). Prints "NAME LINK_CHARS LINK" per source; a source the room cannot hold
// stops it with that source's error line.

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "ui/editor/room/room_link.h"
#include "ui/editor/room/room_source.h"
#include "ui/editor/room/room_template.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: room_convert OUT_DIR SOURCE...\n";
    return 2;
  }
  const fs::path out = argv[1];
  fs::create_directories(out / "source");
  fs::create_directories(out / "link");
  fs::create_directories(out / "template");
  for (int i = 2; i < argc; ++i) {
    const fs::path source = argv[i];
    std::ifstream in(source);
    std::stringstream text;
    text << in.rdbuf();
    Room room, linked;
    std::string error;
    if (!RoomFromSource(text.str(), source.string(), room, error)) {
      std::cerr << error << "\n";
      return 1;
    }
    const std::string link = RoomToLink(room);
    if (!RoomFromLink(link, linked, error)) {
      std::cerr << source.string() << ": " << error << "\n";
      return 1;
    }
    // A link carries the room, not the designer's notes and scripts: those stay in the source.
    linked.kept = room.kept;
    std::ofstream(out / "source" / source.filename()) << RoomToSource(room);
    std::ofstream(out / "link" / source.filename()) << RoomToSource(linked);
    std::ofstream(out / "template" / source.filename())
        << RoomTemplateJson(room, source.stem().string()).dump(1);
    std::cout << source.stem().string() << " " << link.size() << " " << link << "\n";
  }
  return 0;
}
