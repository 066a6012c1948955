// The current audio output.
#include "engine/audio/AudioOutput.h"

namespace engine {
namespace {
AudioOutput* current = nullptr;
}  // namespace

AudioOutput* AudioOutput::Current() {
    return current;
}
void AudioOutput::SetCurrent(AudioOutput* output) {
    current = output;
}

}  // namespace engine
