/*
 * Passes the keep-awake request to SDL, whose video subsystem must already be running.
 */
#include "platform/desktop/desktop_device.h"

#include <SDL.h>

namespace rq {

void DesktopDevice::keep_awake() {
    SDL_DisableScreenSaver();
}

}  // namespace rq
