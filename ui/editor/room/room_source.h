#pragma once
// A room as a level source (content/levels/lvN.json, docs/levels.md): what tools/levelgen
// turns into a level template, so a room made in the editor becomes a shipped level unchanged.

#include <string>

#include "ui/editor/room/room.h"

/// The room as the text of a level source, one key a line as the shipped sources are written.
std::string RoomToSource(const Room& room);

/// Reads a level source's text into out. On a problem returns false with error set to one line
/// that starts with where ("content/levels/lv3.json: walls[2].size: expected a positive width
/// and height"); out is left as it was.
bool RoomFromSource(const std::string& text, const std::string& where, Room& out,
                    std::string& error);
