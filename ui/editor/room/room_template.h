#pragma once
// The level template of a room, built in the game: what tools/levelgen/template_builder.py
// makes of the same room's level source, object for object, so the editor plays a room as the
// shipped level it would become (the page has no python to run levelgen with).

#include <memory>
#include <string>

#include "engine/prefab/template.h"
#include "ui/editor/room/room.h"

/// The template's JSON for room, its root named name. The room must pass CheckRoom.
eng::Json RoomTemplateJson(const Room& room, const std::string& name);

/// The template, parsed as a template file would be; null with one error line logged when the
/// engine refuses it (where names it, as a file would be named).
std::shared_ptr<eng::Template> RoomTemplate(const Room& room, const std::string& name);
