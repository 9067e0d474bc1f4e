// Compiled with the runtime's include path only: the runtime must not see the game's headers.
#include "runtime/stage.h"
#include "game/nav.h"
