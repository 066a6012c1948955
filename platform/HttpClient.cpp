// The libcurl multi client: one easy handle per transfer, advanced without waiting by Poll.
#include "platform/HttpClient.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <string_view>
#include <system_error>

#include "platform/AsciiText.h"
#include "platform/CurlLibrary.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/Settings.h"

namespace platform {
namespace {

// The eleventh redirect in a chain makes curl end the transfer with an error, which Complete
// reports as ConnectionError.
constexpr long kMaxRedirects = 10;
constexpr const char* kAbortedText = "Request aborted";

// The kind picks the curl request options in Start. Download sends the same request as Get, but
// its body goes to a temp file and Complete has to put that file in place.
enum class Kind { Post, Head, Get, Download };

// Only called where the library is known to be open: by a client that made its multi handle, and after
// CheckAddress passed.
const CurlLibrary& Curl() {
    // Dereferenced without a test, so a call before the library has opened would be undefined
    // behaviour. CheckAddress tests TryGet itself before its first use of this.
    return *CurlLibrary::TryGet();
}

// As curl_easy_escape: every byte but the unreserved ones as %XX with capitals.
std::string Escape(const std::string& text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string result;
    result.reserve(text.size());
    for (const char c : text) {
        // Where char is signed, bytes from 0x80 up would be negative and index kHex out of range
        // after the shift.
        const auto byte = static_cast<unsigned char>(c);
        if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9') ||
            byte == '-' || byte == '.' || byte == '_' || byte == '~') {
            result += c;
        } else {
            result += '%';
            // The high half comes first: '/' is 0x2F, so kHex[2] and kHex[15] give "2F".
            result += kHex[byte >> 4];
            result += kHex[byte & 0x0F];
        }
    }
    return result;
}

// Decides whether an address may be fetched and over which protocols. Empty result: allowed.
std::string CheckAddress(const std::string& url, std::string* protocols) {
    std::string unavailable;
    if (CurlLibrary::TryGet(&unavailable) == nullptr)
        return "HTTP client unavailable: " + unavailable;
    CURLU* parsed = Curl().url();
    if (parsed == nullptr)
        return "Address could not be checked";
    std::string refusal;
    char* scheme = nullptr;
    char* host = nullptr;
    // The chain stops at the first failure, so scheme and host may still be null below; curl's
    // free accepts that. With no flags given the parser does not guess a scheme, so
    // "example.org/x" is malformed, not taken as http.
    if (Curl().url_set(parsed, CURLUPART_URL, url.c_str(), 0) != CURLUE_OK ||
        Curl().url_get(parsed, CURLUPART_SCHEME, &scheme, 0) != CURLUE_OK ||
        Curl().url_get(parsed, CURLUPART_HOST, &host, 0) != CURLUE_OK) {
        refusal = "Malformed address";
    } else {
        const std::string schemeText = AsciiText::ToLower(scheme);
        const std::string hostText = AsciiText::ToLower(host);
        const bool loopback = hostText == "127.0.0.1" || hostText == "localhost" || hostText == "[::1]";
        if (schemeText == "https") {
            *protocols = "https";
        } else if (schemeText == "http" && loopback) {
            *protocols = "http";
        } else {
            refusal = "Refused address: only https is allowed (plain http only to the loopback host)";
        }
    }
    Curl().free(scheme);
    Curl().free(host);
    Curl().url_cleanup(parsed);
    return refusal;
}

// What curl's write and header callbacks fill in; public types only, as they are plain functions.
struct ResponseSink {
    HttpResponse* response = nullptr;
    std::string statusLine;  // The last answer's status line ("HTTP/1.1 404 Not Found").
    int fileFd = -1;         // A download's temp file: the body goes there, never whole into memory.
    std::string writeError;
};

// Curl's write callback. Anything but the full byte count as the return value ends the transfer.
// Error pages of a download go to the temp file too; Release removes it when the status turns out
// to be 400 or above.
size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* sink = static_cast<ResponseSink*>(user);
    const size_t total = size * count;
    if (sink->fileFd < 0) {
        sink->response->body.append(data, total);
        return total;
    }
    // write may take only part of the block, so the rest is offered again until nothing is left.
    size_t left = total;
    while (left > 0) {
        const ssize_t written = ::write(sink->fileFd, data, left);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            // Kept for Complete, because curl's own text for a write error would not give the
            // system's reason, such as a full disk.
            sink->writeError = std::strerror(errno);
            return 0;  // curl ends the transfer with a write error.
        }
        data += written;
        left -= static_cast<size_t>(written);
    }
    return total;
}

// Curl's header callback, called once per header line. It must return the full count even for
// lines it ignores, or curl aborts the transfer.
size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto* sink = static_cast<ResponseSink*>(user);
    const std::string_view line = AsciiText::TrimBlanks(std::string_view(data, size * count));
    if (line.substr(0, 5) == "HTTP/") {
        // A new answer begins (after a redirect or an interim answer): only the last one's headers count.
        sink->response->headers.Clear();
        // Complete uses this as the error text for a status of 400 or above.
        sink->statusLine = std::string(line);
    } else if (const auto colon = line.find(':'); colon != std::string_view::npos) {
        const std::string_view name = AsciiText::TrimBlanks(line.substr(0, colon));
        if (!name.empty()) {
            sink->response->headers.Add(std::string(name),
                                        std::string(AsciiText::TrimBlanks(line.substr(colon + 1))));
        }
    }
    return size * count;
}

}  // namespace

// One request from Start to its callback. It waits in transfers_ (running) or refused_ (never
// started), and Poll moves it to ending_ once it has a result. It is held by unique_ptr so that
// its address never changes: curl keeps raw pointers to it, its sink, its error buffer and its
// post body. It has no destructor that frees the curl handles, so Release must run before a
// started one is dropped.
struct HttpClient::Transfer {
    Kind kind = Kind::Get;
    std::uint64_t id = 0;
    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    std::string postBody;
    std::filesystem::path downloadPath;
    std::filesystem::path tempPath;  // A download's temp file beside its target, while it exists.
    ResponseSink sink;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    Callback callback;
    // Shared with the HttpRequest given to the caller, so the response can still be read after the
    // transfer is gone.
    std::shared_ptr<HttpRequest::State> state;
    std::string refusal;  // Set when the address was refused before starting.
    // The result Poll reports for a refusal; Start changes it when the temp file, not the address,
    // was the trouble.
    HttpResult refusalResult = HttpResult::ConnectionError;
};

// The multi handle (and with it libcurl) comes with the first transfer: the per-frame poll makes the client
// in every run, most of whose frames start none.
HttpClient::HttpClient() = default;

// No callback runs from here. Handles may outlive the client, so their state is marked done and
// its client pointer cleared. The easy handles are released before the multi handle they belong
// to.
HttpClient::~HttpClient() {
    for (auto& [id, transfer] : transfers_) {
        Release(*transfer);
        transfer->state->response.result = HttpResult::ConnectionError;
        transfer->state->response.error = kAbortedText;
        transfer->state->done = true;
        transfer->state->cancelled = true;
        transfer->state->client = nullptr;
    }
    for (auto& transfer : refused_) {
        transfer->state->done = true;
        transfer->state->cancelled = true;
        transfer->state->client = nullptr;
    }
    if (multi_ != nullptr)
        Curl().multi_cleanup(static_cast<CURLM*>(multi_));
}

HttpClient& HttpClient::Instance() {
    static HttpClient client;
    return client;
}

HttpRequest HttpClient::PostForm(const std::string& url, const Form& fields,
                                 std::chrono::milliseconds timeout, Callback onDone) {
    auto transfer = std::make_unique<Transfer>();
    transfer->kind = Kind::Post;
    // Encoded into the transfer itself, because curl reads the body from there while sending
    // instead of copying it.
    transfer->postBody = EncodeForm(fields);
    transfer->callback = std::move(onDone);
    return Start(std::move(transfer), url, timeout);
}

HttpRequest HttpClient::Head(const std::string& url, std::chrono::milliseconds timeout, Callback onDone) {
    auto transfer = std::make_unique<Transfer>();
    transfer->kind = Kind::Head;
    transfer->callback = std::move(onDone);
    return Start(std::move(transfer), url, timeout);
}

HttpRequest HttpClient::Get(const std::string& url, std::chrono::milliseconds timeout, Callback onDone) {
    auto transfer = std::make_unique<Transfer>();
    transfer->kind = Kind::Get;
    transfer->callback = std::move(onDone);
    return Start(std::move(transfer), url, timeout);
}

HttpRequest HttpClient::Download(const std::string& url, const std::filesystem::path& path,
                                 std::chrono::milliseconds timeout, Callback onDone) {
    auto transfer = std::make_unique<Transfer>();
    transfer->kind = Kind::Download;
    transfer->downloadPath = path;
    transfer->callback = std::move(onDone);
    return Start(std::move(transfer), url, timeout);
}

// Refusals of the address and failures to create the temp file do not throw: the transfer is
// queued in refused_ and its callback gets the error from the next Poll, never from inside this
// call. Only curl failing to provide or accept a handle throws StartError.
HttpRequest HttpClient::Start(std::unique_ptr<Transfer> transfer, const std::string& url,
                              std::chrono::milliseconds timeout) {
    // Refused transfers get an id as well, so that Cancel can find them before Poll reports them.
    transfer->id = nextId_++;
    transfer->state = std::make_shared<HttpRequest::State>();
    transfer->state->client = this;
    transfer->state->id = transfer->id;
    // Points into the shared state, which stays at its address however the transfer is moved
    // between the containers.
    transfer->sink.response = &transfer->state->response;
    // Taken before the transfer is moved away; both keep the same state.
    HttpRequest handle(transfer->state);

    std::string protocols;
    transfer->refusal = CheckAddress(url, &protocols);
    if (!transfer->refusal.empty()) {
        Log::Write(LogLevel::Warning, "Http: " + transfer->refusal);
        refused_.push_back(std::move(transfer));
        return handle;
    }
    if (multi_ == nullptr)
        multi_ = Curl().multi_init();  // CheckAddress has opened the library.
    if (multi_ == nullptr)
        throw StartError("HTTP client unavailable");
    if (transfer->kind == Kind::Download) {
        // Streamed to a temp file in the target's folder, so a large file never sits in memory whole and
        // the rename at the end cannot cross file systems.
        std::string why;
        std::error_code ec;
        // A bare file name has an empty parent, meaning the current folder; creating an empty path
        // would be an error.
        const auto folder = transfer->downloadPath.parent_path();
        if (!folder.empty())
            std::filesystem::create_directories(folder, ec);
        // A folder that could not be made skips the temp file, and ec rather than why then holds
        // the reason.
        const int fd = ec ? -1 : Files::CreateTempFileFor(transfer->downloadPath, &transfer->tempPath, &why);
        if (fd < 0) {
            transfer->refusal = "Could not save the download: " + (ec ? ec.message() : why);
            transfer->refusalResult = HttpResult::DataProcessingError;
            refused_.push_back(std::move(transfer));
            return handle;
        }
        // From here OnBody writes to this descriptor instead of appending to response.body.
        transfer->sink.fileFd = fd;
    }
    CURL* easy = Curl().easy_init();
    if (easy == nullptr)
        throw StartError("HTTP transfer could not be created");
    transfer->easy = easy;

    // A time-out of 0 would mean none to curl.
    const long timeoutMs = static_cast<long>(std::max<std::chrono::milliseconds::rep>(timeout.count(), 1));
    Curl().easy_setopt(easy, CURLOPT_URL, url.c_str());
    // Read back in Poll to find the transfer a finished easy handle belongs to.
    Curl().easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());
    // Must live as long as the easy handle. It stays empty when curl has no detail to give, and
    // Complete then falls back to the general text.
    Curl().easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorBuffer);
    // Keeps curl from using signals for its time-outs, which would disturb other threads of the
    // process.
    Curl().easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // A transfer cut short (cancel, quit) must not wait for a name lookup that never answers.
    Curl().easy_setopt(easy, CURLOPT_QUICK_EXIT, 1L);
    Curl().easy_setopt(easy, CURLOPT_TIMEOUT_MS, timeoutMs);
    // Set as well because curl otherwise applies its own connect limit, which could end a transfer
    // with a longer time-out early.
    Curl().easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
    Curl().easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    Curl().easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    // The system's trusted authorities, unless a deployment (or a test) names a CA file of its own.
    if (const std::string caFile = Settings::GetString("tlsCaFile"); !caFile.empty())
        Curl().easy_setopt(easy, CURLOPT_CAINFO, caFile.c_str());
    Curl().easy_setopt(easy, CURLOPT_PROTOCOLS_STR, protocols.c_str());
    // Narrower than the first request: a loopback http address may redirect to https but not to
    // another http address, loopback included.
    Curl().easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    Curl().easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    Curl().easy_setopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects);
    Curl().easy_setopt(easy, CURLOPT_WRITEFUNCTION, &OnBody);
    Curl().easy_setopt(easy, CURLOPT_WRITEDATA, &transfer->sink);
    Curl().easy_setopt(easy, CURLOPT_HEADERFUNCTION, &OnHeader);
    Curl().easy_setopt(easy, CURLOPT_HEADERDATA, &transfer->sink);

    switch (transfer->kind) {
        case Kind::Post:
            transfer->headerList =
                Curl().slist_append(transfer->headerList, "Content-Type: application/x-www-form-urlencoded");
            // No "Expect: 100-continue" round trip for larger forms.
            transfer->headerList = Curl().slist_append(transfer->headerList, "Expect:");
            Curl().easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headerList);
            Curl().easy_setopt(easy, CURLOPT_POST, 1L);
            // With the size given, curl does not measure the body as a C string.
            Curl().easy_setopt(easy, CURLOPT_POSTFIELDSIZE, static_cast<long>(transfer->postBody.size()));
            Curl().easy_setopt(easy, CURLOPT_POSTFIELDS, transfer->postBody.c_str());
            break;
        case Kind::Head:
            Curl().easy_setopt(easy, CURLOPT_NOBODY, 1L);
            break;
        case Kind::Get:
        case Kind::Download:
            Curl().easy_setopt(easy, CURLOPT_HTTPGET, 1L);
            break;
    }

    // Adding the handle only queues the work; data moves when Poll next runs.
    if (Curl().multi_add_handle(static_cast<CURLM*>(multi_), easy) != CURLM_OK) {
        transfer->state->client = nullptr;
        // Frees the easy handle, the header list and a download's temp file, which unwinding alone
        // would leave behind.
        Release(*transfer);
        throw StartError("HTTP transfer could not be started");
    }
    // Moving the pointer leaves the Transfer where it is, so the reference to its id stays valid
    // while the entry is built.
    transfers_.emplace(transfer->id, std::move(transfer));
    return handle;
}

// Gathers everything that has ended into ending_, refused transfers first, then runs the callbacks
// in that order. Without a regular call no transfer makes progress and no callback runs.
void HttpClient::Poll() {
    // A callback that calls Poll gets nothing done: a nested run would change and clear ending_
    // while the outer one is walking it.
    if (polling_)
        return;
    polling_ = true;
    // Runs on every way out, an exception included, so polling_ cannot stay set and block later
    // calls. The client pointers are cleared only here, after the callbacks, so until then a
    // callback can still cancel other transfers of the batch through their handles.
    struct Reset {
        HttpClient* client;
        ~Reset() {
            for (auto& transfer : client->ending_)
                transfer->state->client = nullptr;
            client->ending_.clear();
            client->polling_ = false;
        }
    } reset{this};

    for (auto& transfer : refused_) {
        transfer->state->response.result = transfer->refusalResult;
        transfer->state->response.error = transfer->refusal;
        transfer->state->done = true;
        ending_.push_back(std::move(transfer));
    }
    // Only emptied pointers are left in it at this point.
    refused_.clear();

    if (multi_ != nullptr && !transfers_.empty()) {
        auto* multi = static_cast<CURLM*>(multi_);
        int running = 0;
        // Does what can be done at once and returns; the running count is not used.
        CURLMcode performed = Curl().multi_perform(multi, &running);
        // A non-zero test code replaces the real result, so the failure path below can be run with
        // working transfers.
        if (performFailureForTest_ != 0)
            performed = static_cast<CURLMcode>(performFailureForTest_);
        if (performed != CURLM_OK) {
            // The multi handle is broken: no transfer in flight will end by itself, so each ends now.
            const std::string why = std::string("HTTP transfers failed: ") + Curl().multi_strerror(performed);
            Log::Write(LogLevel::Error, "Http: " + why);
            for (auto& [id, transfer] : transfers_) {
                Release(*transfer);
                transfer->state->response.result = HttpResult::ConnectionError;
                transfer->state->response.error = why;
                transfer->state->done = true;
                ending_.push_back(std::move(transfer));
            }
            transfers_.clear();
        }
        // Messages do not survive the removal of their handle: collect first, release afterwards.
        std::vector<std::pair<std::uint64_t, CURLcode>> finished;
        int left = 0;
        while (CURLMsg* message = Curl().multi_info_read(multi, &left)) {
            if (message->msg != CURLMSG_DONE)
                continue;
            // Stays null if curl has no pointer to give, and such a message is passed over.
            Transfer* transfer = nullptr;
            Curl().easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
            if (transfer != nullptr)
                finished.emplace_back(transfer->id, message->data.result);
        }
        for (const auto& [id, code] : finished) {
            auto found = transfers_.find(id);
            // Looked up by id rather than through a kept pointer, so an entry that is no longer
            // there is skipped.
            if (found == transfers_.end())
                continue;
            // Complete must come before Release, because it still asks the easy handle for the
            // status and needs the open temp file.
            Complete(*found->second, code);
            Release(*found->second);
            ending_.push_back(std::move(found->second));
            transfers_.erase(found);
        }
    }

    // Callbacks last, so that each sees every transfer of this batch ended and may cancel the others'.
    for (std::size_t i = 0; i < ending_.size(); ++i)
        RunCallback(*ending_[i]);
}

// Turns curl's code and the HTTP status into the response. The order of the tests matters: a
// failed local write is told apart from network trouble, and the status only counts once the
// transfer itself went well. Only a download that passes both has its file put in place.
void HttpClient::Complete(Transfer& transfer, int curlCode) {
    HttpResponse& response = transfer.state->response;
    // Stays 0 when no answer arrived, for instance when the connection failed.
    long status = 0;
    Curl().easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
    response.status = status;
    if (curlCode == CURLE_WRITE_ERROR && !transfer.sink.writeError.empty()) {
        response.result = HttpResult::DataProcessingError;
        response.error = "Could not save the download: " + transfer.sink.writeError;
    } else if (curlCode != CURLE_OK) {
        // Covers whatever else curl reports, such as time-outs, certificate errors and too many
        // redirects.
        response.result = HttpResult::ConnectionError;
        response.error = transfer.errorBuffer[0] != '\0'
                             ? std::string(transfer.errorBuffer)
                             : std::string(Curl().easy_strerror(static_cast<CURLcode>(curlCode)));
    } else if (status >= 400) {
        // Curl counts a 404 as a finished transfer, so it has to be caught here. The error is then
        // the status line, such as "HTTP/1.1 404 Not Found", or "HTTP 404" if none was seen. A
        // body already received stays in the response, except for a download.
        response.result = HttpResult::ProtocolError;
        response.error =
            !transfer.sink.statusLine.empty() ? transfer.sink.statusLine : "HTTP " + std::to_string(status);
    } else if (transfer.kind == Kind::Download) {
        std::string why;
        // Taken out of the sink so that Release does not close the same number again, which might
        // by then belong to another file.
        const int fd = std::exchange(transfer.sink.fileFd, -1);
        // Synced before the rename, so that a power cut cannot leave the target's name on a file
        // with missing contents.
        if (::fsync(fd) != 0)
            why = std::string("cannot sync the temp file: ") + std::strerror(errno);
        // The close comes first in the condition, so it happens even after a failed sync; the
        // earlier reason is the one kept.
        if (::close(fd) != 0 && why.empty())
            why = std::string("cannot close the temp file: ") + std::strerror(errno);
        // Tried only when sync and close both went well, so an incomplete file never replaces the
        // old one.
        if (why.empty() && !Files::ReplaceWithTemp(transfer.tempPath, transfer.downloadPath, &why) &&
            why.empty())
            why = "write failed";
        if (!why.empty())
            ::unlink(transfer.tempPath.c_str());
        // The name is settled either way, so Release must not try to unlink it again.
        transfer.tempPath.clear();
        response.result = why.empty() ? HttpResult::Success : HttpResult::DataProcessingError;
        if (!why.empty())
            response.error = "Could not save the download: " + why;
    } else {
        response.result = HttpResult::Success;
    }
    transfer.state->done = true;
}

// Frees what the transfer holds in curl and on the disk, but leaves its state and callback alone.
// Each field is reset once freed, so a second call does nothing. Used after success too, when
// Complete has already taken the temp file over.
void HttpClient::Release(Transfer& transfer) {
    if (transfer.easy != nullptr) {
        // Curl wants an easy handle taken off the multi handle before it is cleaned up.
        if (multi_ != nullptr)
            Curl().multi_remove_handle(static_cast<CURLM*>(multi_), transfer.easy);
        Curl().easy_cleanup(transfer.easy);
        transfer.easy = nullptr;
    }
    if (transfer.headerList != nullptr) {
        // Freed after the easy handle, which refers to the list without owning it.
        Curl().slist_free_all(transfer.headerList);
        transfer.headerList = nullptr;
    }
    // A download that did not end well (failed, cancelled, aborted) leaves no temp file.
    if (transfer.sink.fileFd >= 0) {
        ::close(transfer.sink.fileFd);
        transfer.sink.fileFd = -1;
    }
    if (!transfer.tempPath.empty()) {
        ::unlink(transfer.tempPath.c_str());
        transfer.tempPath.clear();
    }
}

// Lets no exception out, so one failing callback does not keep the rest of the batch from running.
void HttpClient::RunCallback(Transfer& transfer) {
    if (transfer.state->cancelled || !transfer.callback)
        return;
    // Moved out so that captured objects are released once the callback has run.
    Callback callback = std::move(transfer.callback);
    // A moved-from std::function has no guaranteed state. Cancel takes an empty callback to mean
    // that it has already started, so cancelling a request from its own callback changes nothing.
    transfer.callback = nullptr;
    try {
        callback(transfer.state->response);
    } catch (...) {
        // The handler, when set, replaces the log line; if it throws as well, only that is logged.
        if (callbackFailureHandler_) {
            try {
                callbackFailureHandler_(std::current_exception());
            } catch (...) {
                Log::Write(LogLevel::Error, "Http: the callback failure handler failed");
            }
            return;
        }
        try {
            // Rethrown only to sort it by type, as what() exists only for standard exceptions.
            throw;
        } catch (const std::exception& failure) {
            Log::Write(LogLevel::Error, std::string("Http: callback failed: ") + failure.what());
        } catch (...) {
            Log::Write(LogLevel::Error, "Http: callback failed");
        }
    }
}

// Looks in the three places a transfer can be: running, refused but not yet reported, or ended
// with its callback still to come. The callback does not run afterwards. An unknown id, or one
// whose callback has started, is ignored.
void HttpClient::Cancel(std::uint64_t id) {
    auto abort = [](Transfer& transfer) {
        transfer.state->response.result = HttpResult::ConnectionError;
        transfer.state->response.error = kAbortedText;
        transfer.state->done = true;
        transfer.state->cancelled = true;
    };
    if (auto found = transfers_.find(id); found != transfers_.end()) {
        // Stops curl and removes a partial download before the entry is dropped.
        Release(*found->second);
        abort(*found->second);
        found->second->state->client = nullptr;
        transfers_.erase(found);
        return;
    }
    for (auto it = refused_.begin(); it != refused_.end(); ++it) {
        if ((*it)->id == id) {
            abort(**it);
            (*it)->state->client = nullptr;
            // Erasing invalidates the iterator, hence the return straight after.
            refused_.erase(it);
            return;
        }
    }
    // Ended in the Poll now running but its callback has not run yet: it will not run. What it ended with
    // stays.
    for (auto& transfer : ending_) {
        if (transfer->id == id && transfer->callback) {
            transfer->state->cancelled = true;
            transfer->callback = nullptr;
            return;
        }
    }
}

// The ids are copied first because Cancel erases from the containers being walked. Called from a
// callback, it also silences the callbacks of the batch that have not run yet.
void HttpClient::CancelAll() {
    std::vector<std::uint64_t> ids;
    for (const auto& [id, transfer] : transfers_)
        ids.push_back(id);
    for (const auto& transfer : refused_)
        ids.push_back(transfer->id);
    for (const auto& transfer : ending_)
        ids.push_back(transfer->id);
    for (auto id : ids)
        Cancel(id);
}

void HttpClient::SetPerformFailureForTest(int curlMultiCode) {
    // Stays in force for later Polls until set back to 0.
    performFailureForTest_ = curlMultiCode;
}

void HttpClient::SetCallbackFailureHandler(std::function<void(std::exception_ptr)> handler) {
    // An empty function brings back plain logging of callback failures.
    callbackFailureHandler_ = std::move(handler);
}

// Keeps the order of the fields and writes empty values too: a = "1 2" and b = "" give
// "a=1%202&b=". No fields give an empty body.
std::string HttpClient::EncodeForm(const Form& fields) {
    std::string body;
    for (const auto& [name, value] : fields) {
        // True from the second field on, even after an empty name and value, since the '=' is
        // written regardless.
        if (!body.empty())
            body += '&';
        body += Escape(name);
        body += '=';
        body += Escape(value);
    }
    return body;
}

}  // namespace platform
