#include "tests/hand/drag_hand/hand_level.h"
