// The frame signature: each draw appended as plain bytes, compared whole with the last frame kept.
#include "engine/render/FrameSignature.h"

#include <algorithm>
#include <cstring>

#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/Texture2D.h"
#include "engine/ui/UiGradient.h"
#include "engine/ui/UiMesh.h"

namespace engine {
namespace {

// Records the inputs of a frame's draws into one byte buffer, each record opened by one of these
// tags so that different kinds of draw do not read alike. BeginFrame starts the buffer and resets
// the visible area, SetClip narrows that area, and the draw methods append after it. Images and
// meshes wholly outside the visible area leave no bytes, so a change to them does not alter the
// signature. Keep then makes the finished buffer the one later frames are measured against.
enum class Kind : std::uint8_t { Begin, Clip, NoClip, Image, Gradient, Text, Mesh };

// Rectangles that do not overlap give a zero size, not a negative one: spans 0..10 and 20..30 give
// x0 = 20, x1 = 10 and width 0.
Rect Intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    return Rect(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
}

}  // namespace

// Tests the bounding box of the four transformed corners, so a rotated shape may count as seen
// when only its box touches the area. That errs on the side of recording. On a screen 100 wide, a
// left edge at 100.5 still counts (99.5 < 100), one at 101 does not.
bool FrameSignature::IsSeen(const Affine2D& toScreen, float x0, float y0, float x1, float y1) const {
    const Vector2 corners[] = {toScreen.Apply({x0, y0}), toScreen.Apply({x0, y1}), toScreen.Apply({x1, y0}),
                               toScreen.Apply({x1, y1})};
    float lx = corners[0].x, hx = corners[0].x, ly = corners[0].y, hy = corners[0].y;
    for (const Vector2& c : corners) {
        lx = std::min(lx, c.x);
        hx = std::max(hx, c.x);
        ly = std::min(ly, c.y);
        hy = std::max(hy, c.y);
    }
    // A pixel of margin for the renderer's rounding to whole pixels.
    return hx + 1.0f > visible_.x && lx - 1.0f < visible_.x + visible_.width && hy + 1.0f > visible_.y &&
           ly - 1.0f < visible_.y + visible_.height;
}

void FrameSignature::Put(const void* data, std::size_t size) {
    // An empty string or vector may hand over a null pointer, which memcpy must not get even for
    // zero bytes.
    if (size == 0)
        return;
    const std::size_t at = current_.size();
    current_.resize(at + size);
    std::memcpy(current_.data() + at, data, size);
}

void FrameSignature::PutText(std::string_view text) {
    // The length goes first so that neighbouring texts cannot run together: "ab" then "c" differs
    // from "a" then "bc".
    Put(text.size());
    Put(text.data(), text.size());
}

void FrameSignature::BeginFrame(int width, int height) {
    // After Keep this buffer holds an older frame's bytes, so it must be emptied before anything
    // is put.
    current_.clear();
    Put(Kind::Begin);
    Put(width);
    Put(height);
    screenWidth_ = static_cast<float>(width);
    screenHeight_ = static_cast<float>(height);
    visible_ = Rect(0.0f, 0.0f, screenWidth_, screenHeight_);
}

void FrameSignature::SetClip(const std::optional<Rect>& clip) {
    const Rect screen(0.0f, 0.0f, screenWidth_, screenHeight_);
    // Only the culling area is cut to the screen; the clip itself is recorded as given.
    visible_ = clip ? Intersect(screen, *clip) : screen;
    if (clip) {
        Put(Kind::Clip);
        Put(*clip);
    } else {
        Put(Kind::NoClip);
    }
}

void FrameSignature::DrawImage(const Image& image, const Affine2D& toScreen, const Rect& local, Color color) {
    // An image's pixels lie within its rectangle whatever its type (a kept aspect or a fill draws less).
    if (!IsSeen(toScreen, local.x, local.y, local.x + local.width, local.y + local.height))
        return;
    Put(Kind::Image);
    Put(toScreen);
    Put(local);
    Put(color);
    const Sprite& sprite = image.GetSprite();
    // A sprite by its content, not its address: a sprite freed and another made in its place differ.
    PutText(sprite.Name());
    Put(sprite.Texture().get());
    Put(sprite.TextureRect());
    Put(sprite.Size());
    Put(sprite.Border());
    Put(image.GetType());
    Put(image.GetFillMethod());
    Put(image.FillOrigin());
    Put(image.IsFillClockwise());
    Put(image.FillAmount());
    Put(image.PreserveAspect());
    // A disabled gradient is left out, so switching one on or off changes the bytes even when its
    // keys stay the same.
    if (const UiGradient* gradient = image.GetComponent<UiGradient>();
        gradient != nullptr && gradient->IsEnabled()) {
        Put(Kind::Gradient);
        Put(gradient->Keys().size());
        for (const UiGradient::ColorKey& key : gradient->Keys()) {
            Put(key.first);
            Put(key.second);
        }
    }
}

// Recorded without a visibility test, unlike images and meshes: with overflow allowed, glyphs can
// reach outside the local rectangle, so that rectangle does not bound what is drawn.
void FrameSignature::DrawText(const Text& text, const Affine2D& toScreen, const Rect& local, Color color) {
    Put(Kind::Text);
    Put(toScreen);
    Put(local);
    Put(color);
    PutText(text.GetText());
    Put(text.FontSize());
    Put(text.Alignment());
    Put(text.SupportRichText());
    Put(text.GetFontStyle());
    Put(text.GetHorizontalOverflow());
    Put(text.GetVerticalOverflow());
    Put(text.LineSpacing());
    Put(text.ResizeTextForBestFit());
    Put(text.ResizeTextMinSize());
    Put(text.ResizeTextMaxSize());
    Put(text.CaretShown());
}

void FrameSignature::DrawMesh(const UiMesh& mesh, const Affine2D& toScreen, Color color) {
    // Also guards the read of the first vertex below, which seeds the bounding box.
    if (mesh.Vertices().empty())
        return;
    float x0 = mesh.Vertices()[0].x, x1 = x0, y0 = mesh.Vertices()[0].y, y1 = y0;
    for (const Vector3& v : mesh.Vertices()) {
        x0 = std::min(x0, v.x);
        x1 = std::max(x1, v.x);
        y0 = std::min(y0, v.y);
        y1 = std::max(y1, v.y);
    }
    if (!IsSeen(toScreen, x0, y0, x1, y1))
        return;
    Put(Kind::Mesh);
    Put(toScreen);
    Put(color);
    PutText(mesh.Material());
    // Each array is preceded by its count, so bytes cannot shift from one array to the next
    // unnoticed.
    Put(mesh.Vertices().size());
    Put(mesh.Vertices().data(), mesh.Vertices().size() * sizeof(Vector3));
    Put(mesh.Uvs().size());
    Put(mesh.Uvs().data(), mesh.Uvs().size() * sizeof(Vector2));
    Put(mesh.Indices().size());
    Put(mesh.Indices().data(), mesh.Indices().size() * sizeof(int));
}

void FrameSignature::Keep() {
    // Swapping avoids a copy and hands the older buffer back for the next BeginFrame to clear.
    // Call it only after the frame's last draw, as later puts would land in the old bytes.
    last_.swap(current_);
    kept_ = true;
}

}  // namespace engine
