// The frame signature: each draw appended as plain bytes, compared whole with the last frame kept.
#include "engine/render/FrameSignature.h"

#include <cstring>

#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/Texture2D.h"
#include "engine/ui/UiGradient.h"
#include "engine/ui/UiMesh.h"

namespace engine {
namespace {

enum class Kind : std::uint8_t { Begin, Clip, NoClip, Image, Gradient, Text, Mesh };

}  // namespace

void FrameSignature::Put(const void* data, std::size_t size) {
    if (size == 0)
        return;
    const std::size_t at = current_.size();
    current_.resize(at + size);
    std::memcpy(current_.data() + at, data, size);
}

void FrameSignature::PutText(std::string_view text) {
    Put(text.size());
    Put(text.data(), text.size());
}

void FrameSignature::BeginFrame(int width, int height) {
    current_.clear();
    Put(Kind::Begin);
    Put(width);
    Put(height);
}

void FrameSignature::SetClip(const std::optional<Rect>& clip) {
    if (clip) {
        Put(Kind::Clip);
        Put(*clip);
    } else {
        Put(Kind::NoClip);
    }
}

void FrameSignature::DrawImage(const Image& image, const Affine2D& toScreen, const Rect& local, Color color) {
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
    Put(Kind::Mesh);
    Put(toScreen);
    Put(color);
    PutText(mesh.Material());
    Put(mesh.Vertices().size());
    Put(mesh.Vertices().data(), mesh.Vertices().size() * sizeof(Vector3));
    Put(mesh.Uvs().size());
    Put(mesh.Uvs().data(), mesh.Uvs().size() * sizeof(Vector2));
    Put(mesh.Indices().size());
    Put(mesh.Indices().data(), mesh.Indices().size() * sizeof(int));
}

void FrameSignature::Keep() {
    last_.swap(current_);
    kept_ = true;
}

}  // namespace engine
