// Sprites: shared, immutable name and size.
#include "engine/ui/Sprite.h"

namespace engine {

Sprite Sprite::Create(std::string name, float width, float height) {
    Sprite s;
    s.data_ = std::make_shared<const Data>(Data{std::move(name), width, height});
    return s;
}

const std::string& Sprite::Name() const {
    static const std::string kEmpty;
    return data_ ? data_->name : kEmpty;
}

}  // namespace engine
