#pragma once
// Parsing content text as JSON without exceptions (the browser build cannot catch them), with
// the position of the first syntax error.

#include <string>

#include "engine/prefab/field_codec.h"

namespace eng {

/// Parses text into out. On malformed text returns false and sets error to the parser's
/// message, which names the line and column ("parse error at line 3, column 14: ...").
bool ParseJsonText(const std::string& text, Json& out, std::string& error);

}  // namespace eng
