#pragma once
// Every module's start-up registration (component types, asset loaders), called once by the
// executables before any content is loaded. Modules never register themselves.

namespace app {

void RegisterModules();

}  // namespace app
