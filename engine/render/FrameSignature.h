// A render backend that draws nothing: it writes down every draw it is handed, with all that decides its
// pixels (the graphic's content, its map to the screen, colour and clip), so that a window can tell whether
// the frame it is about to draw is the one it presented last and skip drawing and presenting it.
// Frame state only: rebuilt every frame.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/render/RenderBackend.h"

namespace engine {

class FrameSignature : public RenderBackend {
  public:
    void BeginFrame(int width, int height) override;
    void SetClip(const std::optional<Rect>& clip) override;
    void DrawImage(const Image& image, const Affine2D& toScreen, const Rect& local, Color color) override;
    void DrawText(const Text& text, const Affine2D& toScreen, const Rect& local, Color color) override;
    void DrawMesh(const UiMesh& mesh, const Affine2D& toScreen, Color color) override;
    void EndFrame() override {}

    // What the window adds that the tree does not hold (the phone's frame inside the window), written
    // after BeginFrame.
    void AddExtra(const void* data, std::size_t size) { Put(data, size); }

    // Whether the frame written since BeginFrame differs from the one last kept (always before the first).
    bool Changed() const { return !kept_ || current_ != last_; }
    // The frame written is the one now on screen.
    void Keep();
    // The next frame counts as changed whatever it holds (the window was resized or uncovered).
    void Invalidate() { kept_ = false; }

  private:
    template <typename T>
    void Put(const T& value) {
        Put(&value, sizeof value);
    }
    void Put(const void* data, std::size_t size);
    void PutText(std::string_view text);
    // Whether the screen rectangle of local (mapped by toScreen) can show any pixel: draws wholly off the
    // screen or outside the clip (a boat sailing beyond the edge) are left out, as they change nothing.
    bool IsSeen(const Affine2D& toScreen, float x0, float y0, float x1, float y1) const;

    Rect visible_;  // The screen, narrowed by the clip in force.
    float screenWidth_ = 0.0f, screenHeight_ = 0.0f;

    std::vector<std::uint8_t> current_;
    std::vector<std::uint8_t> last_;
    bool kept_ = false;
};

}  // namespace engine
