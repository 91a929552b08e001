"""The physics layers and drawing orders every generated template uses.

Layers (0-31) decide what the arm bends around, what cuts it on the way home and which camera
draws what; docs/levels.md lists them for level designers.
"""

DEFAULT = 0
IGNORE_RAYCAST = 2  # the engine's queries skip it unless asked
WALL = 8  # solid blocks: stop the hand, the arm wraps round their corners
HAND = 9  # the hand's own colliders
TARGET = 10  # grab targets (triggers named "target")
TRAP = 11  # traps that end the level when the hand touches them
ARM_TRAP = 12  # traps that also cut the arm while it pulls back (DragHand.layerTrap)
CAPTURE = 13  # the capture parent in the main scene


def bit(layer):
    return 1 << layer


# The arm bends round walls only; triggers never bend it anyway.
ROPE_WRAP_MASK = bit(WALL)
LAYER_TRAP_MASK = bit(ARM_TRAP)

# Sorting orders, back to front. The hint line draws at -4 (handHint sets it).
ORDER_BACKGROUND = -10
ORDER_HINT = -3  # the hint path's dots, just over its thread
ORDER_WALL = 0
ORDER_TRAP = 1
ORDER_TARGET = 2
ORDER_ARM = 3
ORDER_SHOULDER = 4
ORDER_HAND = 5
ORDER_STATUS = 6
ORDER_EFFECT = 7
ORDER_TUTORIAL = 10
