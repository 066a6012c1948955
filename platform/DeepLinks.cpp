// Deep links: the launch address and a token-keyed listener list that tolerates changes during delivery.
#include "platform/DeepLinks.h"

#include <map>
#include <vector>

#include "platform/Log.h"

namespace platform {
namespace {

struct State {
    std::string launchUrl;
    // Counts up and does not reuse a number, so an old token cannot remove a newer listener; 0 is
    // not handed out.
    int nextToken = 1;
    std::map<int, DeepLinks::Listener> listeners;  // By token, so in the order they were added.
    std::function<void(std::exception_ptr)> failureHandler;
};

State& Shared() {
    static State state;
    return state;
}

}  // namespace

void DeepLinks::SetLaunchUrl(const std::string& url) {
    Shared().launchUrl = url;
}

const std::string& DeepLinks::LaunchUrl() {
    return Shared().launchUrl;
}

int DeepLinks::AddLinkOpenedListener(Listener listener) {
    State& state = Shared();
    const int token = state.nextToken++;
    state.listeners.emplace(token, std::move(listener));
    return token;
}

void DeepLinks::RemoveLinkOpenedListener(int token) {
    // An unknown or already removed token erases nothing.
    Shared().listeners.erase(token);
}

void DeepLinks::DeliverForTest(const std::string& url) {
    State& state = Shared();
    // The tokens are copied first because a listener may change the map while it runs. A listener
    // added during delivery is not in the copy and first hears the next link.
    std::vector<int> tokens;
    for (const auto& [token, listener] : state.listeners)
        tokens.push_back(token);
    for (const int token : tokens) {
        // Looked up again for each call, so a listener that an earlier one removed is skipped.
        const auto found = state.listeners.find(token);
        if (found == state.listeners.end())
            continue;
        const Listener listener = found->second;  // A copy: the listener may remove itself.
        try {
            listener(url);
        } catch (...) {
            if (state.failureHandler) {
                // The handler may throw too; catching that here keeps the remaining listeners
                // running.
                try {
                    state.failureHandler(std::current_exception());
                } catch (...) {
                    Log::Write(LogLevel::Error, "DeepLinks: the listener failure handler failed");
                }
            } else {
                Log::Write(LogLevel::Error, "DeepLinks: a link listener failed");
            }
        }
    }
}

void DeepLinks::SetListenerFailureHandler(std::function<void(std::exception_ptr)> handler) {
    Shared().failureHandler = std::move(handler);
}

void DeepLinks::ResetForTest() {
    // Numbering restarts at 1, so tokens from before the reset must not be used afterwards.
    Shared() = State{};
}

}  // namespace platform
