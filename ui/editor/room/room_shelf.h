#pragma once
// The player's saved rooms: one level source a room in the persistent folder's "rooms" folder
// (on the page that folder is kept in IndexedDB, as all of the page's folders are). A room is
// written to a new file that is flushed to disk and only then put in the old one's place, so a
// crash at any moment leaves the room as it was or as it is now.

#include <string>
#include <vector>

#include "ui/editor/room/room.h"

class RoomShelf {
 public:
  /// The shelf in folder (the persistent folder's "rooms" by default).
  explicit RoomShelf(std::string folder = DefaultFolder());
  static std::string DefaultFolder();

  /// The names of the saved rooms, in order.
  std::vector<std::string> Names() const;
  /// A saved room's name and its title ("" when it has none, or its file cannot be read).
  struct Entry {
    std::string name;
    std::string title;
  };
  /// The saved rooms with their titles, in the order of Names().
  std::vector<Entry> Entries() const;
  /// The first "room N" no saved room is called yet.
  std::string NewName() const;
  /// Saves the room under name (letters, digits, spaces, - and _); false with one line in error.
  bool Save(const std::string& name, const Room& room, std::string& error) const;
  /// Reads the room saved under name; false with one line in error (a damaged file says where).
  bool Open(const std::string& name, Room& out, std::string& error) const;

 private:
  std::string PathOf(const std::string& name) const;
  std::string folder_;
};
