#pragma once
// Parsing content text as JSON without exceptions (the browser build cannot catch them), with
// the position of the first syntax error.
//
// Before the parser builds anything, one pass over the text refuses what the parser would take
// silently or dangerously: nesting deeper than kMaxJsonDepth (every later walk over the tree
// recurses, so a deep document must never get that far) and an object that names the same key
// twice (the parser would keep the last one without a word).

#include <cstddef>
#include <string>

#include "engine/prefab/field_codec.h"

namespace eng {

/// Deepest nesting of arrays and objects a content document may have. The deepest shipped
/// document (the main scene) uses 12.
constexpr size_t kMaxJsonDepth = 64;

/// Parses text into out. On malformed text returns false and sets error to one line that names
/// the line and column ("parse error at line 3, column 14: ...", "duplicate key \"speed\" at
/// line 3, column 40", "nested deeper than 64 arrays and objects at line 1, column 65").
bool ParseJsonText(const std::string& text, Json& out, std::string& error);

/// "line L, column C" of the value at a JSON pointer ("/specialLevels/3/name") in text, for
/// messages about a value the parsed tree holds; "" when there is no such value. Runs over the
/// text again, so it is meant for the error path.
std::string JsonPositionOf(const std::string& text, const std::string& pointer);

}  // namespace eng
