// Opens a web, mail or store address with the system's handler: the desktop's opener xdg-open, started
// directly with the address as its one argument (never through a shell). Only http, https, mailto and
// market addresses are accepted. Main thread only.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class LinkOpener {
  public:
    // True when the address was accepted and handed to the opener. While the opener is off the address is
    // recorded and false is returned, as nothing was opened. A refused address is logged without its
    // text, which may carry a prepared mail.
    static bool Open(const std::string& url);

    // Scheme http, https (both followed by "//"), mailto or market, ignoring case; no control character
    // or blank anywhere.
    static bool IsAllowed(std::string_view url);

    // Off until main() turns it on for a run with a window: tests and headless runs start nothing.
    static void SetSystemOpenerEnabled(bool enabled);

    static bool IsSystemOpenerEnabled();

    // Every accepted address, in order, whether or not the opener was on.
    static const std::vector<std::string>& OpenedForTest();
    // Replaces the process start (argv[0] is the program looked up in PATH); returns whether it started.
    static void SetSpawnerForTest(std::function<bool(const std::vector<std::string>& argv)> spawner);
    static void ResetForTest();
};

}  // namespace platform
