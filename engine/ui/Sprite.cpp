// Sprites: shared, immutable name, size and, when cut from a texture, its pixels.
#include "engine/ui/Sprite.h"

namespace engine {

// Builds sprites as pointers to one immutable shared record, so copying a sprite copies no picture
// data, and two sprites created separately from equal arguments still compare unequal. The readers
// accept an empty sprite.
Sprite Sprite::Create(std::string name, float width, float height, SpriteBorder border) {
    Sprite s;
    s.data_ = std::make_shared<const Data>(Data{std::move(name), width, height, nullptr,
                                                Rect(0, 0, width, height), Vector2{0.5f, 0.5f}, border});
    return s;
}

Sprite Sprite::Create(std::string name, std::shared_ptr<const Texture2D> texture, Rect rect, Vector2 pivot) {
    Sprite s;
    s.data_ = std::make_shared<const Data>(
        Data{std::move(name), rect.width, rect.height, std::move(texture), rect, pivot, SpriteBorder{}});
    return s;
}

const std::shared_ptr<const Texture2D>& Sprite::Texture() const {
    // The result is a reference, so the null pointer returned for an empty sprite must outlive the
    // call.
    static const std::shared_ptr<const Texture2D> kNone;
    return data_ ? data_->texture : kNone;
}

const std::string& Sprite::Name() const {
    static const std::string kEmpty;
    return data_ ? data_->name : kEmpty;
}

}  // namespace engine
