#pragma once
// A room as a share link: the page's address with the room in its fragment,
// "…/#room=<base64url>". The fragment's bytes are a format version (kRoomLinkVersion) and then
// the room, raw-deflated: its pieces as kind numbers and their fields in hundredths of a unit,
// the defaults left out. A link is content like any other: reading one checks every byte and
// then the room itself (CheckRoom), so a damaged or hostile link is one line and no room.

#include <cstdint>
#include <optional>
#include <string>

#include "ui/editor/room/room.h"

/// The format a link is written in, its first byte. A reader refuses the ones it does not know.
constexpr uint8_t kRoomLinkVersion = 1;
/// What starts the room in the fragment of the page's address.
constexpr const char* kRoomLinkKey = "room=";
/// The longest fragment read, and the most bytes its room may inflate to: a link bigger than
/// any real room is refused before any work is done on it.
constexpr size_t kRoomLinkMaxChars = 8192;
constexpr size_t kRoomLinkMaxBytes = 64 * 1024;

/// The fragment's value for the room (without "#room="). Numbers are written in hundredths of
/// their unit, so a room read back from its link may differ from it by rounding only.
std::string RoomToLink(const Room& room);

/// Reads a link: a whole address ("https://…/#room=…"), a fragment ("#room=…") or the value
/// alone. On a problem returns false with error set to one line ("room link: ..."), out as it was.
bool RoomFromLink(const std::string& link, Room& out, std::string& error);

/// RoomFromLink for content coming in from outside: the problem, if any, goes to the log as its
/// one error line and nothing is returned.
std::optional<Room> LoadRoomLink(const std::string& link);
