// Compiled with the runtime's include path only: the runtime must not see the game's headers.
#include "game/nav.h"
#include "runtime/stage.h"
