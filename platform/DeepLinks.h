// Deep-link delivery: the address the app was launched with (--link URL) and links that arrive while it
// runs, handed to every listener. Main thread only.
#pragma once

#include <exception>
#include <functional>
#include <string>

namespace platform {

class DeepLinks {
  public:
    using Listener = std::function<void(const std::string& url)>;

    // Called by main() with the value of --link before the first scene; empty when there was none.
    static void SetLaunchUrl(const std::string& url);
    static const std::string& LaunchUrl();

    // Listeners of links opened while the app runs. The token removes the listener; a listener removed
    // while a link is being delivered is not called for it any more.
    static int AddLinkOpenedListener(Listener listener);
    static void RemoveLinkOpenedListener(int token);

    // A link opened while the app runs (the desktop has no such event; tests raise it). What a listener
    // throws goes to the failure handler, else to the log, and the other listeners still run.
    static void DeliverForTest(const std::string& url);
    static void SetListenerFailureHandler(std::function<void(std::exception_ptr)> handler);

    static void ResetForTest();
};

}  // namespace platform
