// The floor of bench/peers.sh: the least a program like ours does before its first frame. SDL2
// opens a 1280x720 window, SDL_ttf draws one line of text into it in software, and it quits once
// the frame is on screen, saying when (wall clock) on standard output.
//
// usage: floor FONT.ttf
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdio>
#include <ctime>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: floor FONT.ttf\n");
        return 2;
    }
    // The window's own framebuffer, drawn on the CPU, as the game does: no OpenGL.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0 || TTF_Init() != 0) {
        std::fprintf(stderr, "floor: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window =
        SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720, 0);
    SDL_Surface* screen = window ? SDL_GetWindowSurface(window) : nullptr;
    TTF_Font* font = TTF_OpenFont(argv[1], 30);
    if (!screen || !font) {
        std::fprintf(stderr, "floor: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Surface* text = TTF_RenderUTF8_Blended(font, "Redox Quest", SDL_Color{255, 255, 255, 255});
    SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 16, 60, 70));
    SDL_Rect at{100, 100, 0, 0};
    SDL_BlitSurface(text, nullptr, screen, &at);
    SDL_UpdateWindowSurface(window);
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    std::printf("first frame on screen at %lld.%09ld\n", static_cast<long long>(now.tv_sec), now.tv_nsec);
    SDL_FreeSurface(text);
    TTF_CloseFont(font);
    TTF_Quit();
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
