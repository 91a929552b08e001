#pragma once
// Every module's start-up registration (component types, asset loaders, snapshot sections),
// called once by the executables before any content is loaded. Modules never register
// themselves.

namespace app {

/// Registers every module with the global component registry and the asset loaders; the
/// desktop text rasterizer too. Runs once per process; later calls do nothing.
void RegisterModules();

}  // namespace app
