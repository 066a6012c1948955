// The header of every game-server reply: the app version the server knows, the package to update to, and
// the server's clock (date and time in UTC, and its zone's offset).
#pragma once

#include <optional>
#include <string>

struct Header {
    int vc = 0;                      // Latest version code known to the server; 0 none.
    std::optional<std::string> npn;  // The package to open for an update.
    std::optional<std::string> sd;   // "yyyyMMdd", UTC.
    std::optional<std::string> st;   // "HHmmss", UTC.
    std::optional<int> tzo;          // Minutes of the server's zone from UTC.
};
