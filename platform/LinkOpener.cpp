// The link opener: checks the address, then starts xdg-open with posix_spawnp and reaps it on a thread.
#include "platform/LinkOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <thread>
#include <utility>

#include "platform/AsciiText.h"
#include "platform/Log.h"

extern char** environ;

namespace platform {
namespace {

constexpr const char* kOpener = "xdg-open";

struct State {
    bool enabled = false;
    std::vector<std::string> opened;
    std::function<bool(const std::vector<std::string>&)> spawner;
};

State& Shared() {
    static State state;
    return state;
}

bool SpawnDetached(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const auto& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (::posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return false;
    // The opener may live as long as the browser it starts; its exit is collected off the main thread.
    std::thread([pid] { ::waitpid(pid, nullptr, 0); }).detach();
    return true;
}

}  // namespace

bool LinkOpener::IsAllowed(std::string_view url) {
    for (const char c : url) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte == 0x7F)
            return false;
    }
    const auto colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0)
        return false;
    const std::string scheme = AsciiText::ToLower(url.substr(0, colon));
    const std::string_view rest = url.substr(colon + 1);
    if (scheme == "http" || scheme == "https")
        return rest.size() > 2 && rest.substr(0, 2) == "//";
    if (scheme == "mailto" || scheme == "market")
        return !rest.empty();
    return false;
}

bool LinkOpener::Open(const std::string& url) {
    if (!IsAllowed(url)) {
        Log::Write(LogLevel::Warning, "LinkOpener: refused an address that is not a web, mail or store link");
        return false;
    }
    State& state = Shared();
    state.opened.push_back(url);
    if (!state.enabled && !state.spawner) {
        // Nothing was opened: the caller must not take it for a shown page or a prepared mail.
        Log::Write(LogLevel::Warning, "LinkOpener: the system opener is off in this run; nothing was opened");
        return false;
    }
    const std::vector<std::string> argv = {kOpener, url};
    const bool started = state.spawner ? state.spawner(argv) : SpawnDetached(argv);
    if (!started)
        Log::Write(LogLevel::Warning, "LinkOpener: could not start xdg-open");
    return started;
}

void LinkOpener::SetSystemOpenerEnabled(bool enabled) {
    Shared().enabled = enabled;
}

bool LinkOpener::IsSystemOpenerEnabled() {
    return Shared().enabled;
}

const std::vector<std::string>& LinkOpener::OpenedForTest() {
    return Shared().opened;
}

void LinkOpener::SetSpawnerForTest(std::function<bool(const std::vector<std::string>& argv)> spawner) {
    Shared().spawner = std::move(spawner);
}

void LinkOpener::ResetForTest() {
    Shared() = State{};
}

}  // namespace platform
