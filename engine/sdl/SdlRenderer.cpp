// The SDL2 render backend: textured triangles for images, cached word textures for texts.
#include "engine/sdl/SdlRenderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

#include "engine/render/ArtCatalog.h"
#include "engine/ui/Image.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Texture2D.h"
#include "engine/ui/UiGradient.h"
#include "engine/ui/UiMesh.h"
#include "platform/Log.h"

namespace engine {
namespace {

constexpr std::int64_t kEvictAfterFrames = 300;  // Five seconds unused at 60 frames a second.
constexpr float kPi = 3.14159265358979f;

// Adding 0.5 before the cast rounds to the nearest step instead of cutting off: 0.5 gives 127.5 +
// 0.5 = 128.
Uint8 Byte(float v) {
    return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

SDL_Color ToSdl(Color c) {
    return SDL_Color{Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)};
}

// Local points with their texture coordinates, mapped to the screen (SDL's y grows downwards). Under a
// map with no rotation or flip, rectangles are kept as blits: the renderer copies those far faster than
// it fills triangles.
struct Mesh {
    // A destination in screen pixels with y downwards, and the texture part as fractions, v0 being
    // its upper edge.
    struct Blit {
        SDL_FRect dst;
        float u0, v0, u1, v1;
    };
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    std::vector<Blit> blits;
    // Borrowed, not owned: it must be set before the first Add or Quad and outlive them.
    const Affine2D* toScreen = nullptr;
    // The height of the drawing area, from which y is subtracted to turn the engine's upward y
    // into SDL's downward one.
    float height = 0.0f;
    // Add copies this into each vertex and Flush reads it for the blits, so it has to be set
    // before any vertex is added.
    SDL_Color color{};

    // b and c carry rotation and shear, so both must be exactly 0. A negative a or d mirrors,
    // which would give a blit a negative size; such maps go through triangles.
    bool AxisAligned() const {
        return toScreen->b == 0.0f && toScreen->c == 0.0f && toScreen->a > 0.0f && toScreen->d > 0.0f;
    }

    // Returns the new vertex's index, from which callers build their triangles. With a height of
    // 600, a point at y = 100 lands at 500.
    int Add(Vector2 local, Vector2 uv) {
        const Vector2 p = toScreen->Apply(local);
        vertices.push_back(SDL_Vertex{SDL_FPoint{p.x, height - p.y}, color, SDL_FPoint{uv.x, uv.y}});
        return static_cast<int>(vertices.size()) - 1;
    }
    // An axis-aligned local rectangle with the texture's u0..u1 left to right and v0 (top) .. v1 (bottom).
    void Quad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1) {
        // Empty or reversed pieces are dropped here, so callers may pass parts that shrank to
        // nothing, such as the middle of a squeezed sliced image.
        if (x1 <= x0 || y1 <= y0)
            return;
        if (AxisAligned()) {
            // lo is the bottom left corner and hi the top right, so the upper edge on screen comes
            // from hi.y. With a height of 600, y from 100 to 150 gives a top of 450 and a height
            // of 50.
            const Vector2 lo = toScreen->Apply({x0, y0}), hi = toScreen->Apply({x1, y1});
            blits.push_back({SDL_FRect{lo.x, height - hi.y, hi.x - lo.x, hi.y - lo.y}, u0, v0, u1, v1});
            return;
        }
        // The corners run bottom left, top left, top right, bottom right. Local y grows upwards
        // and v downwards, so the lower corners take v1. The two triangles share the diagonal from
        // a to c.
        const int a = Add({x0, y0}, {u0, v1});
        const int b = Add({x0, y1}, {u0, v0});
        const int c = Add({x1, y1}, {u1, v0});
        const int d = Add({x1, y0}, {u1, v1});
        indices.insert(indices.end(), {a, b, c, a, c, d});
    }
};

// Where a ray from inside (or on the edge of) the rectangle leaves it.
Vector2 RayToEdge(const Rect& r, Vector2 from, float angle) {
    // The exit is the nearest of the sides the ray heads for. From the centre (50, 25) of a 100 by
    // 50 rectangle at angle 0, only the right side counts: t = 50, giving (100, 25). Components
    // near 0 are passed over, as dividing by them would blow up.
    const float dx = std::cos(angle), dy = std::sin(angle);
    float t = 1e30f;
    if (dx > 1e-6f)
        t = std::min(t, (r.x + r.width - from.x) / dx);
    if (dx < -1e-6f)
        t = std::min(t, (r.x - from.x) / dx);
    if (dy > 1e-6f)
        t = std::min(t, (r.y + r.height - from.y) / dy);
    if (dy < -1e-6f)
        t = std::min(t, (r.y - from.y) / dy);
    // No side lay ahead, as with an angle that is not a number: stay at the starting point.
    if (t > 1e29f)
        t = 0.0f;
    return {from.x + dx * t, from.y + dy * t};
}

// The face file of a style: 1 bold, 2 italic.
const char* FaceFile(int style) {
    switch (style) {
        case 1:
            return "DejaVuSans-Bold.ttf";
        case 2:
            return "DejaVuSans-Oblique.ttf";
        case 3:
            return "DejaVuSans-BoldOblique.ttf";
        default:
            return "DejaVuSans.ttf";
    }
}

// Draws what the mesh holds, with the texture (or none: the colour alone).
// prescaled: a copy of the texture's part at the blit's size in pixels, or null to let the renderer scale.
using Prescaled = std::function<SDL_Texture*(const SDL_Rect& src, int w, int h)>;
// Triangles carry their colour in the vertices; blits take it from the mesh, through the draw
// colour or the texture's modulation. One mesh may hold both kinds, and the triangles are drawn
// first.
void Flush(SDL_Renderer* renderer, SDL_Texture* texture, int texW, int texH, const Mesh& mesh,
           const Prescaled& prescaled = {}) {
    if (!mesh.indices.empty()) {
        SDL_RenderGeometry(renderer, texture, mesh.vertices.data(), static_cast<int>(mesh.vertices.size()),
                           mesh.indices.data(), static_cast<int>(mesh.indices.size()));
    }
    if (mesh.blits.empty())
        return;
    if (texture == nullptr) {
        SDL_SetRenderDrawColor(renderer, mesh.color.r, mesh.color.g, mesh.color.b, mesh.color.a);
        // An opaque fill replaces what lies below, so blending would be wasted work.
        SDL_SetRenderDrawBlendMode(renderer, mesh.color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        for (const Mesh::Blit& b : mesh.blits)
            SDL_RenderFillRectF(renderer, &b.dst);
        return;
    }
    // Modulation stays on the texture after the draw, and one texture serves draws of different
    // colours (the same word in two texts), so it is set again on each flush.
    SDL_SetTextureColorMod(texture, mesh.color.r, mesh.color.g, mesh.color.b);
    SDL_SetTextureAlphaMod(texture, mesh.color.a);
    for (const Mesh::Blit& b : mesh.blits) {
        // Turns the fractions back into whole texels: in a texture 200 wide, u from 0.25 to 0.75
        // gives x = 50 and w = 100.
        const SDL_Rect src{static_cast<int>(std::lround(b.u0 * static_cast<float>(texW))),
                           static_cast<int>(std::lround(b.v0 * static_cast<float>(texH))),
                           static_cast<int>(std::lround((b.u1 - b.u0) * static_cast<float>(texW))),
                           static_cast<int>(std::lround((b.v1 - b.v0) * static_cast<float>(texH)))};
        if (src.w <= 0 || src.h <= 0)
            continue;
        if (prescaled) {
            // Snapped to whole pixels, so that neighbouring parts (a slice's nine) meet without seams.
            const int x0 = static_cast<int>(std::lround(b.dst.x)),
                      y0 = static_cast<int>(std::lround(b.dst.y));
            // The far edges are rounded, not the size. A part from 10.4 to 20.7 covers 10..21, and
            // its neighbour starting at 20.7 also begins at 21; rounding the widths on their own
            // could leave a gap or an overlap.
            const int x1 = static_cast<int>(std::lround(b.dst.x + b.dst.w));
            const int y1 = static_cast<int>(std::lround(b.dst.y + b.dst.h));
            if (x1 <= x0 || y1 <= y0)
                continue;
            // Null (too large, cache full or a failed copy) falls through to the renderer's own
            // scaling below.
            if (SDL_Texture* copy = prescaled(src, x1 - x0, y1 - y0)) {
                SDL_SetTextureColorMod(copy, mesh.color.r, mesh.color.g, mesh.color.b);
                SDL_SetTextureAlphaMod(copy, mesh.color.a);
                const SDL_Rect dst{x0, y0, x1 - x0, y1 - y0};
                SDL_RenderCopy(renderer, copy, nullptr, &dst);
                continue;
            }
        }
        SDL_RenderCopyF(renderer, texture, &src, &b.dst);
    }
}

// An image under a gradient: horizontal bands split at the gradient's keys, each vertex coloured by the
// image's colour times the gradient at its height, so the renderer blends between them. The whole sprite
// is stretched over the rectangle (a gradient goes on plain backgrounds, not on sliced or filled images).
void DrawGradientStrip(SDL_Renderer* renderer, SDL_Texture* texture, const Affine2D& toScreen, float height,
                       const Rect& local, float u0, float v0, float u1, float v1, Color color,
                       const UiGradient& gradient) {
    // The ends 0 and 1 are put in by hand, so the strip covers the whole rectangle even when the
    // keys start or stop inside it. Keys at 0.4 and 1 give the times 0, 0.4 and 1, hence two
    // bands.
    std::vector<float> times{0.0f, 1.0f};
    for (const UiGradient::ColorKey& key : gradient.Keys())
        times.push_back(key.first);
    std::sort(times.begin(), times.end());
    // unique only removes neighbours, so the sort must come first. A repeated time would add a
    // band of no height.
    times.erase(std::unique(times.begin(), times.end()), times.end());
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    const float x0 = local.x, x1 = local.x + local.width, top = local.y + local.height;
    for (float t : times) {
        // Time 0 is the top edge: in a rectangle from y = 0 with a height of 200, t = 0.25 lies at
        // y = 150.
        const float y = top - local.height * t;
        const float v = v0 + (v1 - v0) * t;  // v0 is the sprite's top.
        const SDL_Color c = ToSdl(color * gradient.Evaluate(t));
        // Each time adds its left vertex and then its right one, so time k owns vertices 2k and 2k
        // + 1. The band indices below rely on this order.
        for (const float x : {x0, x1}) {
            const Vector2 p = toScreen.Apply({x, y});
            vertices.push_back(
                SDL_Vertex{SDL_FPoint{p.x, height - p.y}, c, SDL_FPoint{x == x0 ? u0 : u1, v}});
        }
    }
    for (int band = 0; band + 1 < static_cast<int>(times.size()); ++band) {
        // a and b are the band's upper left and right corners, c and d the lower ones. Band 1 uses
        // vertices 2, 3, 4 and 5, sharing 2 and 3 with the band above, so the colours meet without
        // a step.
        const int a = band * 2, b = a + 1, c = a + 2, d = a + 3;
        indices.insert(indices.end(), {a, b, d, a, d, c});
    }
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    if (texture != nullptr) {
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, 255);
    }
    SDL_RenderGeometry(renderer, texture, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                       static_cast<int>(indices.size()));
}

}  // namespace

// The SDL renderer is borrowed: the destructor releases the textures made with it but not the
// renderer itself, which must therefore outlive this object. Failures here are logged and drawing
// goes on without texts.
SdlRenderer::SdlRenderer(SDL_Renderer* renderer, std::filesystem::path fontFolder)
    : renderer_(renderer), fontFolder_(std::move(fontFolder)) {
    SDL_RendererInfo info;
    // Decides whether PictureOf keeps the pixels of picture files in memory, which is what turns
    // on the prescaled copies.
    software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    if (TTF_Init() != 0) {
        platform::Log::Write(platform::LogLevel::Error,
                             std::string("Render: no font engine: ") + TTF_GetError());
        return;
    }
    std::error_code ec;
    // The regular face is the one probed because Font falls back to it when a styled face cannot
    // be opened. The error code overload reports trouble as "not found" instead of throwing.
    fontsFound_ = std::filesystem::exists(fontFolder_ / FaceFile(0), ec);
    if (!fontsFound_) {
        platform::Log::Write(platform::LogLevel::Error,
                             "Render: no font at '" + (fontFolder_ / FaceFile(0)).string() +
                                 "' (install fonts-dejavu-core); texts are not drawn");
    }
}

// Makes or finds a copy of one part of a picture at exactly w by h pixels, so that the smooth
// scaling is paid for once and later frames copy pixels one to one. Needs picture.surface; null
// tells Flush to scale by itself.
SDL_Texture* SdlRenderer::PrescaledPart(const Picture& picture, const SDL_Rect& src, int w, int h) {
    if (w > 4096 || h > 4096)
        return nullptr;
    // The key joins the picture's address, the source part and the target size, for example an
    // ending of ":0,0,64,64:128x128". The address stands for the picture, so entries of pictures_
    // must stay where they are while copies exist.
    std::string key = std::to_string(reinterpret_cast<std::uintptr_t>(&picture)) + ":" +
                      std::to_string(src.x) + "," + std::to_string(src.y) + "," + std::to_string(src.w) +
                      "," + std::to_string(src.h) + ":" + std::to_string(w) + "x" + std::to_string(h);
    auto it = prescaled_.find(key);
    if (it == prescaled_.end()) {
        if (prescaled_.size() >= kMaxPrescaled)
            return nullptr;  // A scale tween passes through many sizes: let the renderer scale those.
        Picture copy;
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        if (s != nullptr) {
            SDL_Rect from = src;
            // SDL's stretch works between surfaces of one format, here RGBA32, the same format
            // PictureOf converts picture files to.
            if (SDL_SoftStretchLinear(picture.surface, &from, s, nullptr) == 0) {
                copy.texture = SDL_CreateTextureFromSurface(renderer_, s);
                if (copy.texture != nullptr)
                    SDL_SetTextureBlendMode(copy.texture, SDL_BLENDMODE_BLEND);
            }
            SDL_FreeSurface(s);
        }
        // A copy that failed is stored with a null texture, so the work is not repeated each
        // frame.
        it = prescaled_.emplace(std::move(key), copy).first;
    }
    // Marks the entry as in use; EndFrame drops those that have gone unmarked for long.
    it->second.lastUsed = frameCount_;
    return it->second.texture;
}

SdlRenderer::~SdlRenderer() {
    for (auto& [key, p] : prescaled_)
        SDL_DestroyTexture(p.texture);
    for (auto& [key, p] : pictures_) {
        SDL_DestroyTexture(p.texture);
        // Only picture files loaded under a software renderer have kept their surface.
        if (p.surface != nullptr)
            SDL_FreeSurface(p.surface);
    }
    for (auto& [key, p] : words_)
        SDL_DestroyTexture(p.texture);
    if (placeholder_)
        SDL_DestroyTexture(placeholder_->texture);
    // Fonts must be closed while the font engine still runs, so this precedes TTF_Quit.
    for (auto& [key, font] : fonts_)
        TTF_CloseFont(font);
    if (TTF_WasInit() != 0)
        TTF_Quit();
}

// Ignores the size it is given and asks SDL for the real output size in pixels. It must run before
// the frame's draws, as it sets the height they use to flip y.
void SdlRenderer::BeginFrame(int /*width*/, int /*height*/) {
    // This counter is the clock of the caches: each use of an entry stamps it, and EndFrame
    // compares the stamps with it.
    ++frameCount_;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    outputWidth_ = w;
    outputHeight_ = h;
    height_ = h;
    SDL_RenderSetViewport(renderer_, nullptr);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    // Inside a window frame the viewport moves the origin to the frame's corner, and the flip must
    // use the frame's height, not the window's. With the frame at y = 100 and 800 high, a point at
    // y = 0 becomes 800 in the viewport and 900 in the window.
    if (frame_) {
        const SDL_Rect viewport{frame_->x, frame_->y, frame_->width, frame_->height};
        SDL_RenderSetViewport(renderer_, &viewport);
        height_ = frame_->height;
    }
}

// Needs frame_ to be set, which EndFrame checks, and has to follow the frame's draws because it
// reads their pixels back.
void SdlRenderer::FillBars() {
    const WindowFrame::Rect f = *frame_;
    // From here on coordinates are those of the whole output, since the bars lie outside the
    // frame's viewport.
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_RenderSetViewport(renderer_, nullptr);
    if (f.width <= 0 || f.height <= 0)
        return;
    // Each bar stretches the screen's outermost line of pixels beside it.
    struct Strip {
        SDL_Rect source;
        SDL_Rect target;
    };
    // One past the last column and row of the frame. With an output 1000 wide and a frame at x =
    // 200, 600 wide, the right bar covers 800..1000 and repeats column 799, while the left one
    // covers 0..200 and repeats column 200.
    const int right = f.x + f.width;
    const int bottom = f.y + f.height;
    const Strip strips[] = {
        {{f.x, f.y, 1, f.height}, {0, f.y, f.x, f.height}},
        {{right - 1, f.y, 1, f.height}, {right, f.y, outputWidth_ - right, f.height}},
        {{f.x, f.y, f.width, 1}, {f.x, 0, f.width, f.y}},
        {{f.x, bottom - 1, f.width, 1}, {f.x, bottom, f.width, outputHeight_ - bottom}},
    };
    for (const Strip& strip : strips) {
        // The frame touches the output's edge on this side, so there is no bar to fill.
        if (strip.target.w <= 0 || strip.target.h <= 0)
            continue;
        SDL_Surface* line =
            SDL_CreateRGBSurfaceWithFormat(0, strip.source.w, strip.source.h, 32, SDL_PIXELFORMAT_RGBA32);
        if (line == nullptr)
            continue;
        // The line goes from the screen to a surface, then to a texture that is stretched over the
        // bar. If a step fails, the bar stays black from BeginFrame's clear.
        if (SDL_RenderReadPixels(renderer_, &strip.source, SDL_PIXELFORMAT_RGBA32, line->pixels,
                                 line->pitch) == 0) {
            if (SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, line)) {
                // The pixels are to be copied as they are, whatever alpha the read returned.
                SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
                SDL_RenderCopy(renderer_, texture, nullptr, &strip.target);
                SDL_DestroyTexture(texture);
            }
        }
        SDL_FreeSurface(line);
    }
}

void SdlRenderer::SetClip(const std::optional<Rect>& clip) {
    if (!clip) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    // The edges are rounded outwards, so pixels the clip covers in part are still drawn: x = 10.3
    // with a width of 20.4 becomes 10..31.
    const int x0 = static_cast<int>(std::floor(clip->x));
    const int x1 = static_cast<int>(std::ceil(clip->x + clip->width));
    // Flipping y swaps the edges: the clip's upper edge, y + height, gives the smaller SDL value.
    // At a height of 600, a clip at y = 100 and 50 high runs from 450 to 500.
    const int top = static_cast<int>(std::floor(static_cast<float>(height_) - (clip->y + clip->height)));
    const int bottom = static_cast<int>(std::ceil(static_cast<float>(height_) - clip->y));
    // SDL reads an empty rectangle as "no clip": keep a one-pixel one off screen instead.
    SDL_Rect r{x0, top, std::max(0, x1 - x0), std::max(0, bottom - top)};
    if (r.w == 0 || r.h == 0)
        r = SDL_Rect{-2, -2, 1, 1};
    SDL_RenderSetClipRect(renderer_, &r);
}

// Completes the picture and tidies the caches; it does not present.
void SdlRenderer::EndFrame() {
    if (frame_) {
        FillBars();
    } else {
        SDL_RenderSetViewport(renderer_, nullptr);
    }
    // Removes the entries that have not been used for a while, with their textures. It serves
    // words and prescaled copies; pictures and fonts are kept until the renderer is destroyed.
    auto evict = [this](std::unordered_map<std::string, Picture>& cache) {
        for (auto it = cache.begin(); it != cache.end();) {
            if (frameCount_ - it->second.lastUsed > kEvictAfterFrames) {
                SDL_DestroyTexture(it->second.texture);
                it = cache.erase(it);
            } else {
                ++it;
            }
        }
    };
    // A sweep every 60 frames spares the other frames the walk. An entry last used at frame 100
    // passes the limit at 401 and goes in the sweep at 420. By now the frame's draws are done, so
    // nothing dropped is still needed by them.
    if (frameCount_ % 60 == 0) {
        evict(words_);
        evict(prescaled_);
        // Layouts are filed under the text's address, so this also clears those of texts that are
        // no longer drawn.
        std::erase_if(layouts_,
                      [this](const auto& e) { return frameCount_ - e.second.lastUsed > kEvictAfterFrames; });
    }
}

// Built on first need and shared by all sprites without a picture. If its texture cannot be made,
// the empty entry stays and later calls return null without trying again.
SdlRenderer::Picture* SdlRenderer::Placeholder() {
    if (!placeholder_) {
        placeholder_ = std::make_unique<Picture>();
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_RGBA32);
        if (s != nullptr) {
            for (int y = 0; y < 16; ++y) {
                for (int x = 0; x < 16; ++x) {
                    // Squares of 4 pixels alternate by the parity of their column plus row. Four
                    // fit each way, an even number, so copies laid side by side continue the
                    // pattern.
                    const bool dark = ((x / 4) + (y / 4)) % 2 == 0;
                    // The pitch is a row's length in bytes and may include padding; divided by the
                    // 4 bytes of a pixel it gives the step from row to row.
                    auto* px = static_cast<Uint32*>(s->pixels) + y * (s->pitch / 4) + x;
                    *px = dark ? SDL_MapRGBA(s->format, 40, 0, 40, 255)
                               : SDL_MapRGBA(s->format, 255, 0, 220, 255);
                }
            }
            placeholder_->texture = SDL_CreateTextureFromSurface(renderer_, s);
            placeholder_->width = placeholder_->height = 16;
            SDL_FreeSurface(s);
        }
    }
    return placeholder_->texture != nullptr ? placeholder_.get() : nullptr;
}

// Serves two kinds of sprite: those with pixels in memory, uploaded again when the pixels change,
// and those known by name, loaded once from the art folder. The entry is owned by pictures_. Null
// makes DrawImage fill with the plain colour.
SdlRenderer::Picture* SdlRenderer::PictureOf(const Sprite& sprite) {
    if (const auto& pixels = sprite.Texture()) {
        // The '#' sets addresses of pixel textures apart from sprite names, as both share one map.
        std::string key(1, '#');
        key += std::to_string(reinterpret_cast<std::uintptr_t>(pixels.get()));
        Picture& p = pictures_[key];
        p.lastUsed = frameCount_;
        // The apply count serves as a version number: while it matches, the uploaded texture is
        // still current.
        if (p.texture != nullptr && p.applyCount == pixels->ApplyCount())
            return &p;
        if (p.texture != nullptr)
            SDL_DestroyTexture(p.texture);
        const int w = pixels->Width(), h = pixels->Height();
        // Resetting the entry also wipes the old texture pointer, just destroyed, and the time of
        // use, which is why lastUsed is set again below.
        p = Picture{};
        p.width = w;
        p.height = h;
        p.applyCount = pixels->ApplyCount();
        p.lastUsed = frameCount_;
        // A texture of no width or height still gets a surface of at least one pixel; the loops
        // then write nothing to it.
        SDL_Surface* s =
            SDL_CreateRGBSurfaceWithFormat(0, std::max(1, w), std::max(1, h), 32, SDL_PIXELFORMAT_RGBA32);
        if (s == nullptr)
            return nullptr;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const Color c = pixels->GetPixel(x, h - 1 - y);  // The texture's rows run from the bottom up.
                auto* px = static_cast<Uint32*>(s->pixels) + y * (s->pitch / 4) + x;
                *px = SDL_MapRGBA(s->format, Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a));
            }
        }
        p.texture = SDL_CreateTextureFromSurface(renderer_, s);
        SDL_FreeSurface(s);
        if (p.texture != nullptr)
            SDL_SetTextureBlendMode(p.texture, SDL_BLENDMODE_BLEND);
        return p.texture != nullptr ? &p : nullptr;
    }
    const std::string& name = sprite.Name();
    auto it = pictures_.find(name);
    if (it == pictures_.end()) {
        Picture p;
        const std::filesystem::path file = ArtCatalog::PictureFile(name);
        std::error_code ec;
        if (!ArtCatalog::Folder().empty() && std::filesystem::exists(file, ec)) {
            SDL_Surface* loaded = IMG_Load(file.c_str());
            // Files come in many pixel formats; converting them to one lets PrescaledPart stretch
            // them into its own surfaces.
            SDL_Surface* s =
                loaded != nullptr ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
            if (loaded != nullptr)
                SDL_FreeSurface(loaded);
            if (s != nullptr) {
                p.texture = SDL_CreateTextureFromSurface(renderer_, s);
                p.width = s->w;
                p.height = s->h;
                if (software_) {
                    p.surface = s;  // Kept: the parts of it the blits need are scaled once, not every frame.
                } else {
                    SDL_FreeSurface(s);
                }
                if (p.texture != nullptr) {
                    SDL_SetTextureBlendMode(p.texture, SDL_BLENDMODE_BLEND);
                    SDL_SetTextureScaleMode(p.texture, SDL_ScaleModeLinear);
                }
            }
        }
        // insert reports true only for a name not yet in the set, so each sprite is logged once.
        if (p.texture == nullptr && reportedMissing_.insert(name).second) {
            platform::Log::Write(platform::LogLevel::Warning,
                                 "Render: no picture for sprite '" + name + "'; drawing a placeholder");
        }
        // An entry without a texture is stored as well, so the file is not looked for again on
        // each draw.
        it = pictures_.emplace(name, p).first;
    }
    it->second.lastUsed = frameCount_;
    return it->second.texture != nullptr ? &it->second : Placeholder();
}

// Settles the picture, then the part of it to show, then the rectangle, and only then builds the
// mesh for the image's type and flushes it. An enabled gradient with keys leaves this path early,
// so it ignores the image's type.
void SdlRenderer::DrawImage(const Image& image, const Affine2D& toScreen, const Rect& localRect,
                            Color color) {
    Rect local = localRect;
    if (local.width <= 0.0f || local.height <= 0.0f)
        return;
    const Sprite& sprite = image.GetSprite();
    // An image without a sprite has no picture and is drawn as a plain rectangle of its colour.
    Picture* picture = sprite ? PictureOf(sprite) : nullptr;
    const bool placeholder = sprite && picture == placeholder_.get();
    Mesh mesh;
    mesh.toScreen = &toScreen;
    mesh.height = static_cast<float>(height_);
    // The placeholder keeps its own colours so that it stands out, but follows the image's alpha
    // so that it fades along.
    mesh.color = ToSdl(placeholder ? Color(1, 1, 1, color.a) : color);

    // The sprite's part of its texture, as texture coordinates.
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    // Only sprites with pixels in memory take a part of their texture; picture files are shown
    // whole. The part is measured from the bottom and v from the top: in a texture 100 high, a
    // part at y = 20 and 30 high gives v0 = 0.5 and v1 = 0.8.
    if (picture != nullptr && !placeholder && sprite.Texture() && picture->width > 0 && picture->height > 0) {
        const Rect r = sprite.TextureRect();
        const float w = static_cast<float>(picture->width), h = static_cast<float>(picture->height);
        u0 = r.x / w;
        u1 = (r.x + r.width) / w;
        v0 = 1.0f - (r.y + r.height) / h;
        v1 = 1.0f - r.y / h;
    }
    // Shrinks the rectangle to the sprite's proportions and centres it. A square sprite in 200 by
    // 100 is 100 wide and moves 50 to the right. The gradient and the mesh below both use this
    // smaller rectangle.
    if (image.PreserveAspect() && sprite && sprite.Width() > 0 && sprite.Height() > 0) {
        const float aspect = sprite.Width() / sprite.Height();
        if (local.width / local.height > aspect) {
            const float w = local.height * aspect;
            local.x += (local.width - w) / 2.0f;
            local.width = w;
        } else {
            const float h = local.width / aspect;
            local.y += (local.height - h) / 2.0f;
            local.height = h;
        }
    }
    if (const UiGradient* gradient = image.GetComponent<UiGradient>();
        gradient != nullptr && gradient->IsEnabled() && !gradient->Keys().empty() && !placeholder) {
        DrawGradientStrip(renderer_, picture != nullptr ? picture->texture : nullptr, toScreen,
                          static_cast<float>(height_), local, u0, v0, u1, v1, color, *gradient);
        return;
    }
    const float x0 = local.x, y0 = local.y, x1 = local.x + local.width, y1 = local.y + local.height;
    // These tie a texture position to each place in the rectangle, so a fill uncovers the picture
    // where it stands instead of squeezing it into the filled part.
    auto lerpU = [&](float x) { return u0 + (u1 - u0) * (x - x0) / (x1 - x0); };
    auto lerpV = [&](float y) { return v1 + (v0 - v1) * (y - y0) / (y1 - y0); };  // y up, v down.

    const SpriteBorder border = sprite.Border();
    if (placeholder) {
        // Checks of a constant size, whatever the image's size (the renderer does not repeat textures).
        constexpr float kCheck = 32.0f;
        for (float y = y0; y < y1; y += kCheck) {
            for (float x = x0; x < x1; x += kCheck) {
                const float xe = std::min(x1, x + kCheck), ye = std::min(y1, y + kCheck);
                // The last check of a row or column is cut, not squeezed: a width of 80 gives 32,
                // 32 and 16, the last with u up to 0.5. Rows start at the bottom, so v is counted
                // back from 1.
                mesh.Quad(x, y, xe, ye, 0, 1 - (ye - y) / kCheck, (xe - x) / kCheck, 1);
            }
        }
    }
    // The placeholder's quads are already in the mesh, so it is sent to the Tiled case, which adds
    // nothing more for it.
    switch (placeholder ? Image::Type::Tiled : image.GetType()) {
        case Image::Type::Sliced:
            if (!border.IsZero() && !placeholder && sprite.Width() > 0 && sprite.Height() > 0) {
                // Borders keep their size; when the rectangle is smaller than both together they shrink
                // alike.
                const float sx = std::min(1.0f, local.width / std::max(1.0f, border.left + border.right));
                const float sy = std::min(1.0f, local.height / std::max(1.0f, border.bottom + border.top));
                // The cut lines from left to right. Borders of 20 and 20 in a rectangle 30 wide
                // get sx = 0.75, so each takes 15 and the middle has no width, which Quad drops.
                const std::array<float, 4> xs{x0, x0 + border.left * sx, x1 - border.right * sx, x1};
                const std::array<float, 4> ys{y0, y0 + border.bottom * sy, y1 - border.top * sy, y1};
                // The texture cuts use the full borders, not the shrunk ones, so a squeezed corner
                // still shows all of its art. A left border of 20 in a sprite 100 wide cuts at 0.2
                // of the part.
                const std::array<float, 4> us{u0, u0 + (u1 - u0) * border.left / sprite.Width(),
                                              u1 - (u1 - u0) * border.right / sprite.Width(), u1};
                // Runs from bottom to top to match ys, and so begins with v1.
                const std::array<float, 4> vs{v1, v1 - (v1 - v0) * border.bottom / sprite.Height(),
                                              v0 + (v1 - v0) * border.top / sprite.Height(), v0};
                // Row j lies between ys[j] and ys[j + 1]. Its upper edge has the texture value
                // vs[j + 1], which is why that one is passed as Quad's v0.
                for (int j = 0; j < 3; ++j) {
                    for (int i = 0; i < 3; ++i)
                        mesh.Quad(xs[i], ys[j], xs[i + 1], ys[j + 1], us[i], vs[j + 1], us[i + 1], vs[j]);
                }
                break;
            }
            mesh.Quad(x0, y0, x1, y1, u0, v0, u1, v1);
            break;
        case Image::Type::Filled: {
            const float amount = image.FillAmount();
            if (amount <= 0.0f)
                return;
            const int origin = image.FillOrigin();
            switch (image.GetFillMethod()) {
                case Image::FillMethod::Horizontal: {
                    // Origin 1 fills from the right, any other from the left. At 0.25 of a width
                    // of 200, the filled part is the last or the first 50 units.
                    const float w = local.width * amount;
                    const float a = origin == 1 ? x1 - w : x0, b = origin == 1 ? x1 : x0 + w;
                    mesh.Quad(a, y0, b, y1, lerpU(a), v0, lerpU(b), v1);
                    break;
                }
                case Image::FillMethod::Vertical: {
                    const float h = local.height * amount;
                    // Origin 1 fills from the top, any other from the bottom. b is the upper edge,
                    // so its v comes first in the call below.
                    const float a = origin == 1 ? y1 - h : y0, b = origin == 1 ? y1 : y0 + h;
                    mesh.Quad(x0, a, x1, b, u0, lerpV(b), u1, lerpV(a));
                    break;
                }
                default: {
                    // A fan about the fill's centre, sweeping from the origin's edge.
                    float total = 360.0f, interior = 90.0f;
                    Vector2 centre = local.Center();
                    // Brings any origin into 0..3, negative ones too (-1 becomes 3), so the table
                    // lookups stay within bounds.
                    const int o = ((origin % 4) + 4) % 4;
                    if (image.GetFillMethod() == Image::FillMethod::Radial360) {
                        // interior is the direction, in degrees anticlockwise from the right, of
                        // the middle of a full sweep. For a whole circle it points away from the
                        // starting edge: origin 0 starts at the bottom, so its middle is 90,
                        // straight up.
                        interior = std::array<float, 4>{90.0f, 180.0f, 270.0f, 0.0f}[o];
                    } else if (image.GetFillMethod() == Image::FillMethod::Radial180) {
                        total = 180.0f;
                        interior = std::array<float, 4>{90.0f, 0.0f, 270.0f, 180.0f}[o];
                        // A half circle turns about the middle of one edge and sweeps across the
                        // rectangle: origin 0 sits on the bottom edge and looks up.
                        centre = std::array<Vector2, 4>{Vector2{centre.x, y0}, Vector2{x0, centre.y},
                                                        Vector2{centre.x, y1}, Vector2{x1, centre.y}}[o];
                    } else {
                        total = 90.0f;
                        interior = std::array<float, 4>{45.0f, -45.0f, 225.0f, 135.0f}[o];
                        // A quarter turns about a corner, its middle pointing into the rectangle:
                        // 45 degrees from the bottom left for origin 0.
                        centre = std::array<Vector2, 4>{Vector2{x0, y0}, Vector2{x0, y1}, Vector2{x1, y1},
                                                        Vector2{x1, y0}}[o];
                    }
                    const bool cw = image.IsFillClockwise();
                    // The sweep starts half its full range to one side of the middle. For origin 0
                    // of Radial180, clockwise, that is 90 + 90 = 180, to the left; at an amount of
                    // 0.5 the sweep is -90 and ends straight up.
                    const float start = interior + (cw ? total / 2.0f : -total / 2.0f);
                    // Angles grow anticlockwise with y upwards, so a clockwise fill has a negative
                    // sweep.
                    const float sweep = total * amount * (cw ? -1.0f : 1.0f);
                    // One step for each 2 degrees at most, so a full circle takes 180. Small steps
                    // keep the fan's outline close to the rectangle's corners.
                    const int steps = std::max(2, static_cast<int>(std::ceil(std::fabs(sweep) / 2.0f)));
                    const int c = mesh.Add(centre, {lerpU(centre.x), lerpV(centre.y)});
                    int prev = -1;
                    for (int k = 0; k <= steps; ++k) {
                        const float deg = start + sweep * static_cast<float>(k) / static_cast<float>(steps);
                        const Vector2 p = RayToEdge(local, centre, deg * kPi / 180.0f);
                        const int idx = mesh.Add(p, {lerpU(p.x), lerpV(p.y)});
                        // The first point only starts the outline; each later one closes a
                        // triangle with the centre and the point before it.
                        if (prev >= 0)
                            mesh.indices.insert(mesh.indices.end(), {c, prev, idx});
                        prev = idx;
                    }
                    break;
                }
            }
            break;
        }
        case Image::Type::Tiled:
            if (placeholder)
                break;
            mesh.Quad(x0, y0, x1, y1, u0, v0, u1, v1);
            break;
        default:
            mesh.Quad(x0, y0, x1, y1, u0, v0, u1, v1);
            break;
    }
    // This mode governs triangles without a texture; textures carry a blend mode of their own, set
    // when they were made.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    if (picture != nullptr) {
        Prescaled prescaled;
        // A kept surface exists only under the software renderer. The function holds the picture's
        // pointer and is used only during the Flush below.
        if (picture->surface != nullptr) {
            prescaled = [this, picture](const SDL_Rect& src, int w, int h) {
                return PrescaledPart(*picture, src, w, h);
            };
        }
        Flush(renderer_, picture->texture, picture->width, picture->height, mesh, prescaled);
    } else {
        Flush(renderer_, nullptr, 0, 0, mesh);
    }
}

// The steps widen with the size: whole pixels up to 24, even ones up to 64 (33 gives 34), then
// about a sixteenth of the size (100 has steps of 6 and gives 102). The result lies between 4 and
// 512.
int SdlRenderer::QuantisedPixelSize(float pixels) {
    // Sizes a scale tween passes through share a few fonts; the words are stretched to the exact size.
    const int px = std::max(4, static_cast<int>(std::lround(pixels)));
    if (px <= 24)
        return px;
    if (px <= 64)
        return (px + 1) / 2 * 2;
    const int step = std::max(4, px / 16);
    return std::min(512, (px + step / 2) / step * step);
}

// Opens each size and style once and keeps it until the destructor. A font that could not be
// opened is kept as null, so callers have to check.
_TTF_Font* SdlRenderer::Font(int pixelSize, int style) {
    auto key = std::make_pair(pixelSize, style);
    auto it = fonts_.find(key);
    if (it != fonts_.end())
        return it->second;
    TTF_Font* font = fontsFound_ ? TTF_OpenFont((fontFolder_ / FaceFile(style)).c_str(), pixelSize) : nullptr;
    // The styled face may be absent while the regular one is there: plain letters are better than
    // none.
    if (font == nullptr && fontsFound_ && style != 0)
        font = TTF_OpenFont((fontFolder_ / FaceFile(0)).c_str(), pixelSize);
    if (font != nullptr)
        TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    fonts_[key] = font;
    return font;
}

// Works in three passes: cut the runs into words, spaces and line breaks and measure them; gather
// these into lines; place the lines by the text's alignment. All results are in the text's local
// units with y upwards. Apart from opening fonts it changes nothing, so the best-fit search can
// call it repeatedly.
SdlRenderer::LayoutResult SdlRenderer::LayoutAt(const Text& text, const Rect& local, float ppu,
                                                int fontSize) {
    LayoutResult out;
    out.fontSize = fontSize;
    const Text::FontStyle fs = text.GetFontStyle();
    const bool bold = fs == Text::FontStyle::Bold || fs == Text::FontStyle::BoldAndItalic;
    const bool italic = fs == Text::FontStyle::Italic || fs == Text::FontStyle::BoldAndItalic;
    const std::vector<TextRun> runs = RichText::Parse(text.GetText(), text.SupportRichText(), bold, italic);
    const bool wrap = text.GetHorizontalOverflow() == Text::HorizontalOverflow::Wrap;

    struct Token {
        PlacedWord word;
        bool space = false;
        bool newline = false;
        float width = 0, ascent = 0, lineSkip = 0;  // Local units.
    };
    // The lines below point into this vector, so it must not grow once they are being built.
    std::vector<Token> tokens;
    for (const TextRun& run : runs) {
        const float size = run.size.value_or(static_cast<float>(fontSize));
        // Bit 1 for bold and bit 2 for italic, so both give 3, as FaceFile expects.
        const int style = (run.bold ? 1 : 0) | (run.italic ? 2 : 0);
        const int px = QuantisedPixelSize(size * ppu);
        TTF_Font* font = Font(px, style);
        if (font == nullptr)
            continue;
        // Words are measured at the rounded font size and scaled back, so rounding hardly moves
        // the layout. Size 20 at a scale of 1.65 is 33 pixels, rounded to 34; a word 68 pixels
        // wide then takes 68 * 20 / 34 = 40 units.
        const float unitsPerPixel = size / static_cast<float>(px);
        std::size_t i = 0;
        while (i < run.text.size()) {
            Token t;
            const char ch = run.text[i];
            std::size_t j = i + 1;
            if (ch == '\n') {
                t.newline = true;
            } else if (ch == ' ') {
                t.space = true;
                // A row of spaces forms one token, so a line break can drop it whole.
                while (j < run.text.size() && run.text[j] == ' ')
                    ++j;
            } else {
                // Cutting byte by byte does not split a character: in UTF-8 the bytes of longer
                // characters are never those of a space or a line break.
                while (j < run.text.size() && run.text[j] != ' ' && run.text[j] != '\n')
                    ++j;
            }
            t.word.text = run.text.substr(i, j - i);
            t.word.style = style;
            t.word.pixelSize = px;
            t.word.color = run.color;
            int w = 0, h = 0;
            if (!t.newline)
                TTF_SizeUTF8(font, t.word.text.c_str(), &w, &h);
            t.width = static_cast<float>(w) * unitsPerPixel;
            t.ascent = static_cast<float>(TTF_FontAscent(font)) * unitsPerPixel;
            t.lineSkip = static_cast<float>(TTF_FontHeight(font)) * unitsPerPixel;
            t.word.box.height = t.lineSkip;
            tokens.push_back(std::move(t));
            i = j;
        }
    }

    // Lines: words move to a new line when they would pass the right edge (wrapping), spaces at a break go.
    struct Line {
        std::vector<Token*> tokens;
        float width = 0, ascent = 0, height = 0;
    };
    // There is always at least one line, so an empty text still gets a place for its caret.
    std::vector<Line> lines(1);
    for (Token& t : tokens) {
        Line* line = &lines.back();
        if (t.newline) {
            // An empty line takes its height from the font of the break that ends it.
            if (line->height == 0)
                line->height = t.lineSkip, line->ascent = t.ascent;
            // A break at the very end thus leaves an empty last line, where the caret then stands.
            lines.emplace_back();
            continue;
        }
        // A word too wide for the rectangle stays on a line of its own, as breaking an empty line
        // would gain nothing. The 0.01 absorbs rounding errors, so a word that fits exactly is not
        // moved down.
        if (wrap && !t.space && !line->tokens.empty() && line->width + t.width > local.width + 0.01f) {
            // Spaces left at the end would count in the line's width and shift centred or
            // right-aligned text.
            while (!line->tokens.empty() && line->tokens.back()->space) {
                line->width -= line->tokens.back()->width;
                line->tokens.pop_back();
            }
            lines.emplace_back();
            line = &lines.back();
        }
        if (t.space && line->tokens.empty() && lines.size() > 1 && wrap)
            continue;  // No space at the start of a wrapped line.
        line->tokens.push_back(&t);
        line->width += t.width;
        // The largest ascent sets the line's baseline, so words of different sizes can share it.
        line->ascent = std::max(line->ascent, t.ascent);
        line->height = std::max(line->height, t.lineSkip);
    }
    const float baseSkip = static_cast<float>(fontSize) * 1.17f;  // DejaVu's line height for an empty line.
    float total = 0;
    for (Line& l : lines) {
        if (l.height == 0) {
            l.height = baseSkip;
            l.ascent = baseSkip * 0.8f;
        }
        total += l.height * text.LineSpacing();
    }
    // Lines below the rectangle are cut (the first always stays), unless overflow is allowed.
    if (text.GetVerticalOverflow() == Text::VerticalOverflow::Truncate) {
        float used = 0;
        std::size_t keep = 0;
        for (const Line& l : lines) {
            // With lines of 20 in a height of 50, two are kept (40) and the third would reach 60.
            // Testing keep > 0 lets the first line through whatever its height.
            if (keep > 0 && used + l.height * text.LineSpacing() > local.height + 0.01f)
                break;
            used += l.height * text.LineSpacing();
            ++keep;
        }
        lines.resize(keep);
        total = used;
    }
    // The fraction divides the free height: at 0.5, with 40 of 100 used, the first line starts 30
    // below the top. When the text is taller than the rectangle the free height is negative and
    // the lines spill over upwards by the same share.
    float top = local.y + local.height - VerticalFractionFromTop(text.Alignment()) * (local.height - total);
    for (const Line& l : lines) {
        float x = local.x + HorizontalFraction(text.Alignment()) * (local.width - l.width);
        // Overwritten for each line, so the caret ends up behind the last line that was kept.
        out.caret = Rect(x + l.width, top - l.height, 0.0f, l.height);
        for (Token* t : l.tokens) {
            if (!t->space) {
                PlacedWord w = t->word;
                // Lowers smaller words onto the common baseline: with a line ascent of 20 and a
                // word's of 15, the word's top lies 5 lower.
                const float wordTop = top - (l.ascent - t->ascent);
                w.box = Rect(x, wordTop - t->lineSkip, t->width, t->lineSkip);
                out.words.push_back(std::move(w));
            }
            // Spaces are not drawn but still move the next word along.
            x += t->width;
        }
        top -= l.height * text.LineSpacing();
    }
    return out;
}

// Returns a reference into layouts_, good until this text is laid out anew or its entry is swept
// out. Whatever LayoutAt reads from the text must also be in the key, or a change to it would go
// on showing the old layout.
const SdlRenderer::LayoutResult& SdlRenderer::CachedLayout(const Text& text, const Rect& local, float ppu) {
    // A text's layout only changes with what it holds, its rectangle and its scale on the screen.
    std::string key = text.GetText();
    key += '\x1f';
    // The scale enters in rounded form, so small changes of it reuse the layout: scales of 1.00
    // and 1.02 give 100 and 102, and both round to 102.
    key += std::to_string(text.FontSize()) + "," + std::to_string(local.width) + "," +
           std::to_string(local.height) + "," + std::to_string(QuantisedPixelSize(ppu * 100.0f)) + "," +
           std::to_string(static_cast<int>(text.Alignment())) + "," +
           std::to_string(static_cast<int>(text.GetFontStyle())) + "," +
           std::to_string(static_cast<int>(text.GetHorizontalOverflow())) + "," +
           std::to_string(static_cast<int>(text.GetVerticalOverflow())) + "," +
           std::to_string(text.LineSpacing()) + "," + (text.SupportRichText() ? "r" : "p") +
           (text.ResizeTextForBestFit() ? "f" : "n") + std::to_string(text.ResizeTextMinSize()) + "-" +
           std::to_string(text.ResizeTextMaxSize()) + "," + std::to_string(local.x) + "," +
           std::to_string(local.y);
    // One entry for each text, overwritten when its key changes, so a text that counts up does not
    // fill the cache.
    LayoutEntry& entry = layouts_[&text];
    entry.lastUsed = frameCount_;
    if (entry.key == key && (entry.result.fontSize != 0 || text.GetText().empty()))
        return entry.result;
    entry.key = std::move(key);
    int size = std::max(1, text.FontSize());
    if (text.ResizeTextForBestFit()) {
        // The largest size whose lines fit the rectangle: no line wider, no more height than it has.
        int lo = std::max(1, text.ResizeTextMinSize()), hi = std::max(lo, text.ResizeTextMaxSize());
        size = lo;
        // A binary search: a size that fits is remembered and larger ones are tried, otherwise
        // smaller ones. If none fits, the smallest allowed size set above remains.
        while (lo <= hi) {
            const int mid = (lo + hi) / 2;
            LayoutResult r = LayoutAt(text, Rect(local.x, local.y, local.width, 1e9f), ppu, mid);
            float minY = 1e9f, maxX = 0.0f, minX = 1e9f, maxY = -1e9f;
            for (const PlacedWord& w : r.words) {
                minY = std::min(minY, w.box.y);
                maxY = std::max(maxY, w.box.y + w.box.height);
                minX = std::min(minX, w.box.x);
                maxX = std::max(maxX, w.box.x + w.box.width);
            }
            const bool fits = r.words.empty() ||
                              (maxY - minY <= local.height + 0.01f && maxX - minX <= local.width + 0.01f);
            if (fits) {
                size = mid;
                lo = mid + 1;
            } else {
                hi = mid - 1;
            }
        }
    }
    // The chosen size is laid out once more in the real rectangle, as truncation and vertical
    // alignment depend on its height.
    entry.result = LayoutAt(text, local, ppu, size);
    return entry.result;
}

// Hands out a copy, which stays good when the cache entry changes.
std::vector<SdlRenderer::PlacedWord> SdlRenderer::Layout(const Text& text, const Rect& local, float ppu) {
    return CachedLayout(text, local, ppu).words;
}

int SdlRenderer::ChosenFontSize(const Text& text, const Rect& local, float ppu) {
    return CachedLayout(text, local, ppu).fontSize;
}

// Gives the texture of one word, or null when it could not be made; that outcome is cached as
// well.
SdlRenderer::Picture* SdlRenderer::WordTexture(const PlacedWord& word) {
    // The word comes last, so a colon inside it cannot be mistaken for a separator. Colour is left
    // out on purpose: all colours share the texture.
    std::string key = std::to_string(word.style) + ":" + std::to_string(word.pixelSize) + ":" + word.text;
    auto it = words_.find(key);
    if (it == words_.end()) {
        Picture p;
        if (TTF_Font* font = Font(word.pixelSize, word.style)) {
            // Drawn in white, so that the colour modulation in Flush can turn it into any colour.
            SDL_Surface* s = TTF_RenderUTF8_Blended(font, word.text.c_str(), SDL_Color{255, 255, 255, 255});
            if (s != nullptr) {
                p.texture = SDL_CreateTextureFromSurface(renderer_, s);
                p.width = s->w;
                p.height = s->h;
                SDL_FreeSurface(s);
                if (p.texture != nullptr) {
                    SDL_SetTextureBlendMode(p.texture, SDL_BLENDMODE_BLEND);
                    SDL_SetTextureScaleMode(p.texture, SDL_ScaleModeLinear);
                }
            }
        }
        it = words_.emplace(std::move(key), p).first;
    }
    it->second.lastUsed = frameCount_;
    return it->second.texture != nullptr ? &it->second : nullptr;
}

void SdlRenderer::DrawMesh(const UiMesh& uiMesh, const Affine2D& toScreen, Color color) {
    // Flat colour only: no material of the game names a texture yet.
    Mesh mesh;
    mesh.toScreen = &toScreen;
    mesh.height = static_cast<float>(height_);
    mesh.color = ToSdl(color);
    mesh.vertices.reserve(uiMesh.Vertices().size());
    // The vertices are added in their own order, one for one, because the indices copied below
    // refer to them by position. Their z is dropped.
    for (const Vector3& v : uiMesh.Vertices())
        mesh.Add({v.x, v.y}, {0.0f, 0.0f});
    mesh.indices = uiMesh.Indices();
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    Flush(renderer_, nullptr, 0, 0, mesh);
}

void SdlRenderer::DrawText(const Text& text, const Affine2D& toScreen, const Rect& local, Color color) {
    // An empty text still goes on when its caret shows, so that an empty input field has one.
    if (!fontsFound_ || (text.GetText().empty() && !text.CaretShown()))
        return;
    // Screen pixels per local unit: the map's area scale, so rotation does not change the size.
    const float ppu = std::sqrt(std::fabs(toScreen.a * toScreen.d - toScreen.b * toScreen.c));
    // Written this way round so that a scale that is not a number is turned away along with 0. The
    // caret's width below divides by it.
    if (!(ppu > 0.0f))
        return;
    const LayoutResult& layout = CachedLayout(text, local, ppu);
    for (const PlacedWord& w : layout.words) {
        Picture* p = WordTexture(w);
        if (p == nullptr)
            continue;
        Color c = color;
        // A colour from the markup replaces the text's own, but the alphas are multiplied, so such
        // words fade with the rest.
        if (w.color)
            c = Color(w.color->r, w.color->g, w.color->b, w.color->a * color.a);
        Mesh mesh;
        mesh.toScreen = &toScreen;
        mesh.height = static_cast<float>(height_);
        mesh.color = ToSdl(c);
        // The box is in exact local units, so a texture drawn at a rounded font size is stretched
        // to its proper size here.
        mesh.Quad(w.box.x, w.box.y, w.box.x + w.box.width, w.box.y + w.box.height, 0, 0, 1, 1);
        Flush(renderer_, p->texture, p->width, p->height, mesh);
    }
    if (text.CaretShown()) {
        // A thin bar over most of the line, at least two pixels wide so it shows on a small window.
        const Rect& c = layout.caret;
        // At a scale of 0.5 and a font size of 20, 2 pixels are 4 units, more than the 1.6 from
        // the font size, so 4 is used.
        const float width = std::max(2.0f / ppu, static_cast<float>(layout.fontSize) * 0.08f);
        const float inset = c.height * 0.12f;
        Mesh mesh;
        mesh.toScreen = &toScreen;
        mesh.height = static_cast<float>(height_);
        mesh.color = ToSdl(color);
        mesh.Quad(c.x, c.y + inset, c.x + width, c.y + c.height - inset, 0, 0, 1, 1);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        Flush(renderer_, nullptr, 0, 0, mesh);
    }
}

}  // namespace engine
