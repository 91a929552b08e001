#pragma once
// A component's type as error lines show it: its registry name, or its C++ name when the
// registry does not know it.

#include <string>

#include "engine/scene/component.h"

namespace eng {

std::string ComponentTypeName(const Component& c);

}  // namespace eng
