#pragma once
// InternString: one copy, kept for the life of the process, of each distinct text asked for.
// Names that thousands of objects share (component type names, tags) point at it instead of
// each object holding and copying its own.

#include <string>
#include <string_view>

namespace eng {

/// The kept copy of text; the same reference for equal texts. Safe from any thread.
const std::string& InternString(std::string_view text);

}  // namespace eng
