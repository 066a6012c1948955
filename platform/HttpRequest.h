// A handle on one transfer of the HttpClient: whether it has ended, what it ended with, and a cancel.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/HttpResponse.h"

namespace platform {

class HttpClient;

// Copies share one transfer. Dropping every handle does not stop the transfer: its callback still runs
// (fire and forget); Cancel stops it. Main thread only, like the client.
class HttpRequest {
  public:
    HttpRequest() = default;  // An empty handle: not valid, never done.

    bool IsValid() const { return state_ != nullptr; }
    bool IsDone() const;  // Ended in any way, cancelled included. Set before the callback runs.
    bool IsCancelled() const;
    // The result so far: InProgress until the transfer ends. An empty handle gives an empty response.
    const HttpResponse& Response() const;

    // Stops a running transfer at once: its callback is never called, a download writes no file, and the
    // response reads ConnectionError "Request aborted". For a transfer that ended in the Poll now running
    // (cancelled from another callback) only its callback is dropped. Does nothing after its callback ran.
    void Cancel();

  private:
    friend class HttpClient;

    struct State {
        HttpResponse response;
        bool done = false;
        bool cancelled = false;
        HttpClient* client =
            nullptr;  // Cleared once the transfer is over (callback run) or the client is gone.
        std::uint64_t id = 0;
    };

    explicit HttpRequest(std::shared_ptr<State> state) : state_(std::move(state)) {}

    std::shared_ptr<State> state_;
};

}  // namespace platform
