// A picture by name and size, shared by reference: what images show. An empty sprite is "no picture".
// The pixels come later; for now a sprite carries what the layout and the game's checks need.
#pragma once

#include <memory>
#include <string>

#include "engine/ui/Vector2.h"

namespace engine {

class Sprite {
  public:
    Sprite() = default;  // Empty.
    static Sprite Create(std::string name, float width, float height);

    bool IsEmpty() const { return data_ == nullptr; }
    explicit operator bool() const { return data_ != nullptr; }
    const std::string& Name() const;  // Empty for an empty sprite.
    float Width() const { return data_ ? data_->width : 0.0f; }
    float Height() const { return data_ ? data_->height : 0.0f; }
    Vector2 Size() const { return {Width(), Height()}; }

    // The same picture (copies of one created sprite), or both empty.
    friend bool operator==(const Sprite& a, const Sprite& b) { return a.data_ == b.data_; }

  private:
    struct Data {
        std::string name;
        float width;
        float height;
    };
    std::shared_ptr<const Data> data_;
};

}  // namespace engine
