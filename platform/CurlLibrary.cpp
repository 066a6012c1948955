// Opens libcurl with dlopen and resolves the functions the HTTP client calls.
#include "platform/CurlLibrary.h"

#include <dlfcn.h>

#include <mutex>

namespace platform {
namespace {

// The soname the build was linked against in earlier releases; curl keeps its ABI within it.
constexpr const char* kSoname = "libcurl.so.4";

// Looks up one symbol and stores it in a slot that has the type of curl's own declaration. The
// cast hides a mismatch from the compiler, so the name and the slot must belong together.
template <typename Function>
bool Resolve(void* handle, const char* name, Function* slot, std::string* missing) {
    *slot = reinterpret_cast<Function>(::dlsym(handle, name));
    // The first name not found is kept, and the lookups after it still run.
    if (*slot == nullptr && missing->empty())
        *missing = name;
    return *slot != nullptr;
}

}  // namespace

// The first caller does the opening while others wait in call_once. The outcome lasts for the
// whole process: after a failure, later calls get nullptr and the same text without another try.
const CurlLibrary* CurlLibrary::TryGet(std::string* error) {
    static std::once_flag once;
    static CurlLibrary library;
    static const CurlLibrary* loaded = nullptr;
    static std::string why;
    std::call_once(once, [] {
        // RTLD_NOW binds everything curl needs here, so an unmet dependency fails this call and
        // not a later transfer. RTLD_LOCAL keeps curl's symbols out of the global lookup, leaving
        // the handle as the way to them.
        void* handle = ::dlopen(kSoname, RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr) {
            // dlerror clears its message when read, so it is called once and the result kept.
            const char* text = ::dlerror();
            why = std::string("libcurl could not be opened: ") + (text != nullptr ? text : kSoname);
            return;
        }
        std::string missing;
        CurlLibrary& l = library;
        Resolve(handle, "curl_global_init", &l.global_init, &missing);
        Resolve(handle, "curl_free", &l.free, &missing);
        Resolve(handle, "curl_url", &l.url, &missing);
        Resolve(handle, "curl_url_set", &l.url_set, &missing);
        Resolve(handle, "curl_url_get", &l.url_get, &missing);
        Resolve(handle, "curl_url_cleanup", &l.url_cleanup, &missing);
        Resolve(handle, "curl_easy_init", &l.easy_init, &missing);
        Resolve(handle, "curl_easy_setopt", &l.easy_setopt, &missing);
        Resolve(handle, "curl_easy_getinfo", &l.easy_getinfo, &missing);
        Resolve(handle, "curl_easy_strerror", &l.easy_strerror, &missing);
        Resolve(handle, "curl_easy_escape", &l.easy_escape, &missing);
        Resolve(handle, "curl_easy_cleanup", &l.easy_cleanup, &missing);
        Resolve(handle, "curl_slist_append", &l.slist_append, &missing);
        Resolve(handle, "curl_slist_free_all", &l.slist_free_all, &missing);
        Resolve(handle, "curl_multi_init", &l.multi_init, &missing);
        Resolve(handle, "curl_multi_add_handle", &l.multi_add_handle, &missing);
        Resolve(handle, "curl_multi_remove_handle", &l.multi_remove_handle, &missing);
        Resolve(handle, "curl_multi_perform", &l.multi_perform, &missing);
        Resolve(handle, "curl_multi_info_read", &l.multi_info_read, &missing);
        Resolve(handle, "curl_multi_strerror", &l.multi_strerror, &missing);
        Resolve(handle, "curl_multi_cleanup", &l.multi_cleanup, &missing);
        if (!missing.empty()) {
            why = std::string("libcurl lacks ") + missing;
            return;  // The handle stays open: unloading a library curl may have started threads in is unsafe.
        }
        l.global_init(CURL_GLOBAL_DEFAULT);
        // Set last: both early returns leave it null, and no caller gets the table before
        // curl_global_init has been called.
        loaded = &library;
    });
    if (loaded == nullptr && error != nullptr)
        *error = why;
    return loaded;
}

}  // namespace platform
