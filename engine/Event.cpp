// Event tokens: unique across all events of the run, so a token never matches another event's listener.
#include "engine/Event.h"

namespace engine::detail {

std::uint64_t NextEventTokenId() {
    static std::uint64_t next = 0;
    return ++next;
}

}  // namespace engine::detail
