/*
 * Returns a component's own type name if set, else its demangled C++ name, or the mangled one when
 * demangling fails.
 */
#include "type_name.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

namespace eng {

std::string ComponentTypeName(const Component& c) {
  if (!c.typeName().empty()) return c.typeName();
  const char* mangled = typeid(c).name();
  int status = 0;
  char* readable = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  std::string name = status == 0 && readable ? readable : mangled;
  // __cxa_demangle allocates with malloc; freeing null is harmless.
  std::free(readable);
  return name;
}

}  // namespace eng
