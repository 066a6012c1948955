// What the source files of the player's record share of its storage: the worth of a map progress digit.
#pragma once

namespace user_mgr_detail {

// A star digit's value; anything but '0' to '3' counts as no stars.
inline int StarDigit(char c) {
    return c >= '0' && c <= '3' ? c - '0' : 0;
}

}  // namespace user_mgr_detail
