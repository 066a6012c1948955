// A sound by name and length: what an audio source plays. The samples come later; an empty name is
// "no clip".
#pragma once

#include <string>

namespace engine {

struct AudioClip {
    std::string name;
    float length = 0.0f;  // Seconds; 0 when unknown.

    bool IsEmpty() const { return name.empty(); }
    friend bool operator==(const AudioClip&, const AudioClip&) = default;
};

}  // namespace engine
