// The SDL2 render backend: draws the UI painter's images and texts with an SDL_Renderer (a window's, or a
// software renderer over a surface for screenshots and tests). Images are textured triangles (simple,
// sliced by the sprite's border, filled horizontally, vertically or radially), so rotation and scale
// carry through; texts are laid out with SDL2_ttf (DejaVu Sans from fonts-dejavu-core) and drawn as cached
// textures of their words. Pictures come from the art catalogue's PNGs, or from a sprite's own texture;
// a sprite with no picture draws a checkered placeholder and logs its path once.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "engine/WindowFrame.h"
#include "engine/render/RenderBackend.h"
#include "engine/ui/Text.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;
struct SDL_Rect;
struct _TTF_Font;

namespace engine {

class Image;
class Sprite;

class SdlRenderer : public RenderBackend {
  public:
    // The folder of DejaVu Sans from fonts-dejavu-core.
    static constexpr const char* kFontFolder = "/usr/share/fonts/truetype/dejavu";

    // Takes the renderer, which must outlive this. Initialises SDL2_ttf (and ends it in the destructor).
    explicit SdlRenderer(SDL_Renderer* renderer, std::filesystem::path fontFolder = kFontFolder);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    // The fonts opened; false (with the reason logged) when the font files are missing, in which case
    // texts are not drawn.
    bool HasFonts() const { return fontsFound_; }

    // Where the screen lies in the renderer's output (a window of another shape than the phone's); the
    // rest of the output continues the screen's edge, row by row or column by column, so the bars take the
    // screen's background. Without a frame the screen is the whole output.
    void SetFrame(const std::optional<WindowFrame::Rect>& frame) { frame_ = frame; }
    const std::optional<WindowFrame::Rect>& Frame() const { return frame_; }

    void BeginFrame(int width, int height) override;
    void SetClip(const std::optional<Rect>& clip) override;
    void DrawImage(const Image& image, const Affine2D& toScreen, const Rect& local, Color color) override;
    void DrawText(const Text& text, const Affine2D& toScreen, const Rect& local, Color color) override;
    void DrawMesh(const UiMesh& mesh, const Affine2D& toScreen, Color color) override;
    void EndFrame() override;

    // What the caches hold (the benchmark and tests).
    std::size_t CachedTextures() const { return pictures_.size() + words_.size() + prescaled_.size(); }
    std::size_t CachedFonts() const { return fonts_.size(); }

    // A laid-out word: its text, style and colour, and its box in the text's local space.
    struct PlacedWord {
        std::string text;
        int style = 0;      // TTF_STYLE bits of the face: 1 bold, 2 italic.
        int pixelSize = 0;  // The size the word's texture is rendered at.
        std::optional<Color> color;
        Rect box;
    };
    // Lays the text out in local as it would be drawn at the given screen pixels per local unit (tests).
    std::vector<PlacedWord> Layout(const Text& text, const Rect& local, float pixelsPerUnit);
    int ChosenFontSize(const Text& text, const Rect& local, float pixelsPerUnit);  // After best fit.

  private:
    struct Picture {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
        int applyCount = -1;             // For textures made from a sprite's pixels.
        SDL_Surface* surface = nullptr;  // The pixels, kept by a software renderer for prescaled parts.
        std::int64_t lastUsed = 0;       // Frame.
    };
    struct LayoutResult {
        std::vector<PlacedWord> words;
        int fontSize = 0;
        Rect caret;  // After the last character (spaces included), one line high, in local space.
    };

    // A software renderer scales and blends in one slow pass each frame; a part of a picture drawn at one
    // size frame after frame is scaled once instead (at most kMaxPrescaled such copies).
    static constexpr std::size_t kMaxPrescaled = 512;
    SDL_Texture* PrescaledPart(const Picture& picture, const SDL_Rect& src, int w, int h);
    Picture* PictureOf(const Sprite& sprite);
    Picture* Placeholder();
    _TTF_Font* Font(int pixelSize, int style);
    static int QuantisedPixelSize(float pixels);
    Picture* WordTexture(const PlacedWord& word);
    void FillBars();
    LayoutResult LayoutAt(const Text& text, const Rect& local, float pixelsPerUnit, int fontSize);
    const LayoutResult& CachedLayout(const Text& text, const Rect& local, float pixelsPerUnit);

    SDL_Renderer* renderer_;
    std::filesystem::path fontFolder_;
    bool fontsFound_ = false;
    bool software_ = false;
    int height_ = 0;
    int outputWidth_ = 0;
    int outputHeight_ = 0;
    std::optional<WindowFrame::Rect> frame_;
    std::int64_t frameCount_ = 0;
    std::unordered_map<std::string, Picture> pictures_;   // By sprite path, or "#" + address for pixels.
    std::unordered_map<std::string, Picture> words_;      // By style, size and text.
    std::unordered_map<std::string, Picture> prescaled_;  // By picture, part and size.
    std::map<std::pair<int, int>, _TTF_Font*> fonts_;     // By pixel size and style.
    std::unique_ptr<Picture> placeholder_;
    std::set<std::string> reportedMissing_;
    struct LayoutEntry {
        std::string key;
        LayoutResult result;
        std::int64_t lastUsed = 0;
    };
    std::unordered_map<const Text*, LayoutEntry> layouts_;
};

}  // namespace engine
