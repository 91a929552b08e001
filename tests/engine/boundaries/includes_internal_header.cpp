// Must not compile with the game's include path: the tree builder is internal to the prefab
// library (engine/prefab/src/), and this is the name it had when everything was public.
#include "engine/prefab/tree_builder.h"
