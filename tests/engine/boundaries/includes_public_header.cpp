// Compiles with the game's include path: the engine's public headers are on it.
#include "engine/prefab/template_cache.h"
