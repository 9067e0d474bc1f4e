// SDL2_image, opened when a promotional item is first decoded (lazy_library.h).
#include <SDL_image.h>

#include "platform/desktop/lazy_library.h"

namespace {

// A null surface with SDL's error saying why, as the library's own failures do.
SDL_Surface* missing() {
    SDL_SetError("SDL2_image cannot be opened: %s", rq::lazy::image().error().c_str());
    return nullptr;
}

}  // namespace

extern "C" {

RQ_LAZY(rq::lazy::image(), missing(), SDL_Surface*, IMG_LoadPNG_RW, (SDL_RWops * src), (src))
RQ_LAZY(rq::lazy::image(), missing(), SDL_Surface*, IMG_LoadJPG_RW, (SDL_RWops * src), (src))
RQ_LAZY(rq::lazy::image(), missing(), SDL_Surface*, IMG_LoadGIF_RW, (SDL_RWops * src), (src))

}  // extern "C"
