// The cost of drawing a frame of the board screen (81 cells with digits, grid, keypad, header) with the
// window's renderer: SDL2's software renderer over a surface, the slowest path a desktop takes, at the
// window's default size and at the reference layout's. A 60 Hz display leaves 16.7 ms a frame.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <ctime>

#include "engine/Headless.h"
#include "engine/Screen.h"
#include "engine/render/ArtCatalog.h"
#include "engine/render/FrameSignature.h"
#include "engine/render/UiPainter.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "tests/render/SampleBoard.h"

namespace {

void BoardFrame(benchmark::State& state, bool popupScaling) {
    const int width = static_cast<int>(state.range(0));
    const int height = width * 16 / 9;
    engine::Headless app;
    engine::ArtCatalog::Load(PEXLA_ART_DIR);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    {
        engine::SdlRenderer painter(renderer);
        engine::Screen::SetSize(width, height);
        engine::Object* canvas = pexla_test::SampleBoard::Build();
        engine::RectTransform* board = canvas->FindChild("Board")->GetComponent<engine::RectTransform>();
        engine::Canvas::ForceUpdateCanvases();
        engine::UiPainter::Paint(painter);  // The first frame fills the caches.
        float t = 0;
        for (auto _ : state) {
            if (popupScaling) {
                // A scale tween on the board: every text is laid out again at a new size each frame.
                t += 0.01f;
                const float s = 0.8f + 0.2f * (t - static_cast<float>(static_cast<int>(t)));
                board->SetLocalScale({s, s, 1});
            }
            engine::UiPainter::Paint(painter);
            SDL_RenderPresent(renderer);
        }
        state.counters["textures"] = static_cast<double>(painter.CachedTextures());
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}

void BM_BoardFrame(benchmark::State& state) {
    BoardFrame(state, false);
}
void BM_BoardFrameWhileScaling(benchmark::State& state) {
    BoardFrame(state, true);
}

BENCHMARK(BM_BoardFrame)->Arg(540)->Arg(1080)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BoardFrameWhileScaling)->Arg(540)->Arg(1080)->Unit(benchmark::kMillisecond);

// What a still board costs the window instead: the frame signature's walk, which finds the frame the one
// presented last and so neither draws nor presents it. Beside it, the share of a core this leaves at 60
// frames a second (goal for a still window, with the game's own frame on top: at most 5%).
void BM_StillBoardFrame(benchmark::State& state) {
    engine::Headless app;
    engine::Screen::SetSize(540, 960);
    pexla_test::SampleBoard::Build();
    engine::Canvas::ForceUpdateCanvases();
    engine::FrameSignature signature;
    engine::UiPainter::Paint(signature);
    signature.Keep();
    long long drawn = 0;
    const std::clock_t started = std::clock();
    for (auto _ : state) {
        engine::UiPainter::Paint(signature);
        if (signature.Changed()) {
            signature.Keep();
            ++drawn;
        }
    }
    state.counters["frames_drawn"] = static_cast<double>(drawn);
    const double cpuPerFrame = static_cast<double>(std::clock() - started) / CLOCKS_PER_SEC /
                               static_cast<double>(state.iterations());
    state.counters["core_percent_at_60Hz"] = cpuPerFrame * 60.0 * 100.0;
}
BENCHMARK(BM_StillBoardFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
