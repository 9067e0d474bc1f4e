// Compiled with the runtime's include path only: its own headers are found.
#include "runtime/stage.h"
