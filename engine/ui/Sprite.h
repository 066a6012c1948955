// A picture by name and size, shared by reference: what images show. An empty sprite is "no picture".
// A sprite may be cut from a texture (its pixels); sprites registered by size alone carry none.
#pragma once

#include <memory>
#include <string>

#include "engine/ui/Rect.h"
#include "engine/ui/Texture2D.h"
#include "engine/ui/Vector2.h"

namespace engine {

// The edges of a sprite that a sliced image keeps unstretched, in the sprite's pixels.
struct SpriteBorder {
    float left = 0.0f;
    float bottom = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    bool IsZero() const { return left == 0.0f && bottom == 0.0f && right == 0.0f && top == 0.0f; }
};

class Sprite {
  public:
    Sprite() = default;  // Empty.
    static Sprite Create(std::string name, float width, float height, SpriteBorder border = {});
    // A picture over rect of texture (in pixels), with its pivot in normalised coordinates.
    static Sprite Create(std::string name, std::shared_ptr<const Texture2D> texture, Rect rect,
                         Vector2 pivot);

    bool IsEmpty() const { return data_ == nullptr; }
    explicit operator bool() const { return data_ != nullptr; }
    const std::string& Name() const;  // Empty for an empty sprite.
    float Width() const { return data_ ? data_->width : 0.0f; }
    float Height() const { return data_ ? data_->height : 0.0f; }
    Vector2 Size() const { return {Width(), Height()}; }
    const std::shared_ptr<const Texture2D>& Texture() const;  // Null when the sprite has no pixels.
    Rect TextureRect() const { return data_ ? data_->rect : Rect{}; }
    Vector2 Pivot() const { return data_ ? data_->pivot : Vector2{0.5f, 0.5f}; }
    SpriteBorder Border() const { return data_ ? data_->border : SpriteBorder{}; }

    // The same picture (copies of one created sprite), or both empty.
    friend bool operator==(const Sprite& a, const Sprite& b) { return a.data_ == b.data_; }

  private:
    struct Data {
        std::string name;
        float width;
        float height;
        std::shared_ptr<const Texture2D> texture;
        Rect rect;
        Vector2 pivot{0.5f, 0.5f};
        SpriteBorder border;
    };
    std::shared_ptr<const Data> data_;
};

}  // namespace engine
