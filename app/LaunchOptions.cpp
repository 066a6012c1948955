// Command-line parsing: every option is checked, and a bad one names itself and its value.
#include "app/LaunchOptions.h"

#include <charconv>
#include <climits>

namespace {

// Succeeds only if the whole text is one decimal int of at least minimum. from_chars skips no
// spaces and takes no plus sign, so " 5", "+5" and "" all give nullopt, as does a number too large
// for int.
std::optional<int> ParseInt(const std::string& text, int minimum) {
    int value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // The ptr test catches trailing text: "12x" parses as 12 without an error, but ptr stops at
    // the x.
    if (ec != std::errc() || ptr != end || value < minimum)
        return std::nullopt;
    return value;
}

}  // namespace

const char* LaunchOptions::Usage() {
    return "usage: pexla [--headless] [--frames N] [--screenshot FILE] [--data-dir DIR] [--settings FILE]\n"
           "             [--link URL] [--notification ID]\n"
           "  --headless         run without a window\n"
           "  --frames N         run N frames and exit (a headless run's default is 120; a window's, none)\n"
           "  --screenshot FILE  draw N frames (default 1) with no display and save the last one as a PNG\n"
           "  --data-dir DIR     the data folder (default $XDG_DATA_HOME/pexla)\n"
           "  --settings FILE    settings overriding the defaults\n"
           "  --link URL         the deep link the app is opened with\n"
           "  --notification ID  the notification the app is opened from\n";
}

std::optional<LaunchOptions> LaunchOptions::Parse(const std::vector<std::string>& args, std::string* error) {
    LaunchOptions options;
    // Every failure leaves through here, so a null error pointer is accepted and the caller still
    // gets nullopt.
    auto fail = [error](const std::string& text) -> std::optional<LaunchOptions> {
        if (error != nullptr)
            *error = text;
        return std::nullopt;
    };
    // Options may come in any order; when one is repeated, the last value wins.
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--headless") {
            options.headless = true;
            continue;
        }
        // Parsing goes on after help, so "--help --bogus" still fails on the second argument.
        if (arg == "--help" || arg == "-h") {
            options.help = true;
            continue;
        }
        // Keep this list in step with the chain below, whose final else treats whatever is left as
        // --notification.
        const bool takesValue = arg == "--frames" || arg == "--screenshot" || arg == "--data-dir" ||
                                arg == "--settings" || arg == "--link" || arg == "--notification";
        if (!takesValue)
            return fail("unknown option '" + arg + "'");
        if (i + 1 >= args.size())
            return fail("option " + arg + " needs a value");
        // Steps past the value so the loop doesn't read it as an option. It is taken as it stands:
        // "--link --headless" sets the link to "--headless".
        const std::string& value = args[++i];
        if (arg == "--frames") {
            const auto frames = ParseInt(value, 0);
            if (!frames)
                return fail("--frames needs a whole number of at least 0, not '" + value + "'");
            options.frames = *frames;
        } else if (arg == "--screenshot") {
            if (value.empty())
                return fail("--screenshot needs a file");
            options.screenshot = value;
        } else if (arg == "--data-dir") {
            if (value.empty())
                return fail("--data-dir needs a folder");
            options.dataDir = value;
        } else if (arg == "--settings") {
            if (value.empty())
                return fail("--settings needs a file");
            options.settingsFile = value;
        } else if (arg == "--link") {
            options.link = value;
        } else {
            // INT_MIN as the minimum lets negative ids through.
            const auto id = ParseInt(value, INT_MIN);
            if (!id)
                return fail("--notification needs a whole number, not '" + value + "'");
            options.notification = *id;
        }
    }
    // Checked after the loop, so the clash is found whichever option came first.
    if (options.headless && options.screenshot)
        return fail("--screenshot draws frames, and a --headless run draws none: give one of them");
    return options;
}
