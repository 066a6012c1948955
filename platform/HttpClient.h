// HTTP over libcurl's multi interface: transfers are started, then advanced by Poll once per frame, and
// their callbacks run from Poll on the calling (main) thread. Nothing here ever blocks a frame.
//
// Addresses: https always, with the peer's certificate and host name verified (never switched off) against
// the system's authorities or the CA file the setting "tlsCaFile" names; plain
// http only to the loopback host (the tests' own servers). Redirects are followed over https only.
#pragma once

#include <chrono>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/HttpRequest.h"
#include "platform/HttpResponse.h"

namespace platform {

class HttpClient {
  public:
    using Form = std::vector<std::pair<std::string, std::string>>;  // Ordered; a name may repeat.
    using Callback = std::function<void(const HttpResponse&)>;

    // Thrown by the start calls only when curl cannot take a transfer at all (out of resources).
    class StartError : public std::runtime_error {
      public:
        using std::runtime_error::runtime_error;
    };

    HttpClient();
    ~HttpClient();  // Aborts what still runs, without callbacks.
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // The app's client. The app's frame loop calls Instance().Poll() once per frame.
    static HttpClient& Instance();

    // Each start call returns at once; onDone (optional) runs from a later Poll, exactly once, unless the
    // transfer is cancelled. The time-out covers the whole transfer, connecting included.

    // POST of the fields as application/x-www-form-urlencoded (each name and value escaped by curl).
    HttpRequest PostForm(const std::string& url, const Form& fields, std::chrono::milliseconds timeout,
                         Callback onDone = {});
    HttpRequest Head(const std::string& url, std::chrono::milliseconds timeout, Callback onDone = {});
    // GET into memory (the body of the response).
    HttpRequest Get(const std::string& url, std::chrono::milliseconds timeout, Callback onDone = {});
    // GET into a file: the body is streamed to a temp file beside the target (its folder created when
    // missing) and only a successful transfer (status below 400) is renamed into place; any other outcome
    // deletes the temp file and leaves no new file at the path (an older file there is left as it was).
    // A file that cannot be saved gives DataProcessingError.
    HttpRequest Download(const std::string& url, const std::filesystem::path& path,
                         std::chrono::milliseconds timeout, Callback onDone = {});

    // Advances every transfer without waiting and runs the callbacks of those that ended. A callback may
    // start or cancel transfers; a Poll made from inside a callback does nothing.
    void Poll();

    std::size_t ActiveCount() const { return transfers_.size(); }  // Started and not yet ended.
    void CancelAll();

    // Receives what a callback throws (the failure goes no further); unset, it is written to the log.
    void SetCallbackFailureHandler(std::function<void(std::exception_ptr)> handler);

    // Test seam: the next Polls see curl_multi_perform answer this CURLMcode (0: the real answer).
    void SetPerformFailureForTest(int curlMultiCode);

    // name=value pairs joined with "&", both sides escaped by curl (a blank becomes %20).
    static std::string EncodeForm(const Form& fields);

  private:
    friend class HttpRequest;
    struct Transfer;

    HttpRequest Start(std::unique_ptr<Transfer> transfer, const std::string& url,
                      std::chrono::milliseconds timeout);
    void Cancel(std::uint64_t id);
    void Complete(Transfer& transfer, int curlCode);
    void Release(Transfer& transfer);
    void RunCallback(Transfer& transfer);

    void* multi_ = nullptr;  // CURLM*, kept opaque so that users need no curl header.
    std::map<std::uint64_t, std::unique_ptr<Transfer>> transfers_;
    std::vector<std::unique_ptr<Transfer>> refused_;  // Refused before starting; they end at the next Poll.
    std::vector<std::unique_ptr<Transfer>> ending_;   // Ended in the Poll now running, callbacks pending.
    std::uint64_t nextId_ = 1;
    bool polling_ = false;
    int performFailureForTest_ = 0;
    std::function<void(std::exception_ptr)> callbackFailureHandler_;
};

}  // namespace platform
