// Render test support: a software renderer over an offscreen surface (no display, no video driver), the
// UI painted onto it, pixels read back in the reference layout's coordinates, and small builders.
#pragma once

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/Object.h"
#include "engine/Screen.h"
#include "engine/WindowFrame.h"
#include "engine/render/UiPainter.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace pexla_test {

struct Rgba {
    int r = 0, g = 0, b = 0, a = 0;
    bool Near(int rr, int gg, int bb, int tolerance = 24) const {
        return std::abs(r - rr) <= tolerance && std::abs(g - gg) <= tolerance &&
               std::abs(b - bb) <= tolerance;
    }
    // Near a colour of the UI (its channels as 0 to 255, cut down).
    bool Near(engine::Color c, int tolerance = 24) const {
        return Near(static_cast<int>(c.r * 255), static_cast<int>(c.g * 255), static_cast<int>(c.b * 255),
                    tolerance);
    }
    bool IsBlack() const { return Near(0, 0, 0, 8); }
};

// A 540 x 960 picture: half the reference layout, as the window's default. A window of another shape
// holds the phone's portrait frame as the window does (WindowFrame): the screen is that frame.
class Shot {
  public:
    explicit Shot(int width = 540, int height = 960) {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
        backend_ = std::make_unique<engine::SdlRenderer>(renderer_);
        frame_ = engine::WindowFrame::Fit(width, height);
        if (frame_.width != width || frame_.height != height)
            backend_->SetFrame(frame_);
        engine::Screen::SetSize(frame_.width, frame_.height);
    }
    ~Shot() {
        backend_.reset();
        SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(surface_);
    }
    Shot(const Shot&) = delete;
    Shot& operator=(const Shot&) = delete;

    void Paint() {
        engine::Canvas::ForceUpdateCanvases();
        engine::UiPainter::Paint(*backend_);
        SDL_RenderPresent(renderer_);
    }
    // The pixel at a point of the reference layout (1080 x 1920, origin bottom left).
    Rgba At(float x, float y) const {
        const float scale = static_cast<float>(frame_.width) / 1080.0f;
        return AtScreen(x * scale, y * scale);
    }
    // The pixel at a point of the engine's screen (pixels, origin at the frame's bottom left).
    Rgba AtScreen(float x, float y) const {
        return AtPixel(frame_.x + static_cast<int>(x), frame_.y + frame_.height - 1 - static_cast<int>(y));
    }
    const engine::WindowFrame::Rect& Frame() const { return frame_; }
    int Width() const { return surface_->w; }
    int Height() const { return surface_->h; }
    Rgba AtPixel(int x, int yFromTop) const {
        if (x < 0 || yFromTop < 0 || x >= surface_->w || yFromTop >= surface_->h)
            return {};
        const Uint32 px = static_cast<const Uint32*>(surface_->pixels)[yFromTop * (surface_->pitch / 4) + x];
        Uint8 r, g, b, a;
        SDL_GetRGBA(px, surface_->format, &r, &g, &b, &a);
        return {r, g, b, a};
    }
    // Pixels inside a rectangle of the reference layout for which pred holds.
    template <class Pred>
    int Count(float x0, float y0, float x1, float y1, Pred pred) const {
        int n = 0;
        const float scale = static_cast<float>(frame_.width) / 1080.0f;
        for (int py = static_cast<int>(y0 * scale); py < static_cast<int>(y1 * scale); ++py) {
            for (int px = static_cast<int>(x0 * scale); px < static_cast<int>(x1 * scale); ++px) {
                if (pred(AtScreen(static_cast<float>(px), static_cast<float>(py))))
                    ++n;
            }
        }
        return n;
    }
    // Kept beside the build for a person to look at (build/.../render-shots).
    void Save(const std::string& name) const {
        const std::filesystem::path dir = PEXLA_SHOT_DIR;
        std::filesystem::create_directories(dir);
        IMG_SavePNG(surface_, (dir / (name + ".png")).c_str());
    }
    engine::SdlRenderer& Backend() { return *backend_; }

  private:
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<engine::SdlRenderer> backend_;
    engine::WindowFrame::Rect frame_;
};

inline engine::Object* MakeCanvas(const std::string& name = "Canvas", int sortingOrder = 0) {
    engine::Object* canvas = engine::Object::Create(name);
    canvas->AddComponent<engine::RectTransform>();
    canvas->AddComponent<engine::CanvasScaler>();
    canvas->AddComponent<engine::Canvas>()->SetSortingOrder(sortingOrder);
    return canvas;
}

// A child placed by its bottom left corner at (x, y) of its parent, in reference units.
inline engine::Object* Node(engine::Object* parent, const std::string& name, float x, float y, float w,
                            float h) {
    engine::Object* o = parent->CreateChild(name);
    auto* rt = o->AddComponent<engine::RectTransform>();
    rt->SetAnchors({0, 0}, {0, 0});
    rt->SetPivot({0, 0});
    rt->SetAnchoredPosition({x, y});
    rt->SetSizeDelta({w, h});
    return o;
}

inline engine::Image* Box(engine::Object* parent, const std::string& name, float x, float y, float w, float h,
                          engine::Color color) {
    auto* image = Node(parent, name, x, y, w, h)->AddComponent<engine::Image>();
    image->SetColor(color);
    return image;
}

}  // namespace pexla_test
