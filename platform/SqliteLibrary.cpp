// Opens libsqlite3 with dlopen and resolves the functions the reader calls.
#include "platform/SqliteLibrary.h"

#include <dlfcn.h>

#include <mutex>

#include "platform/SqliteReader.h"

namespace platform {
namespace {

// The soname the build was linked against in earlier releases; SQLite keeps its ABI within it.
constexpr const char* kSoname = "libsqlite3.so.0";

// Function is deduced from the slot, so the cast always yields the type the field was declared
// with. Only the first name not found is kept in missing, so the error names one function even
// when several are absent.
template <typename Function>
void Resolve(void* handle, const char* name, Function* slot, std::string* missing) {
    *slot = reinterpret_cast<Function>(::dlsym(handle, name));
    if (*slot == nullptr && missing->empty())
        *missing = name;
}

}  // namespace

const SqliteLibrary& SqliteLibrary::Get() {
    // These outlive the call: why keeps the outcome of the single attempt for later callers.
    static std::once_flag once;
    static SqliteLibrary library;
    static std::string why;
    std::call_once(once, [] {
        // RTLD_NOW makes unresolved symbols fail here rather than at some later call. The handle
        // is not closed after success, because the pointers in library lead into the loaded code.
        void* handle = ::dlopen(kSoname, RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr) {
            const char* text = ::dlerror();
            why =
                std::string("SQLite: libsqlite3 could not be opened: ") + (text != nullptr ? text : kSoname);
            // A normal return counts as done for call_once, so a failed open is not tried again in
            // this process.
            return;
        }
        std::string missing;
        SqliteLibrary& l = library;
        Resolve(handle, "sqlite3_bind_double", &l.bind_double, &missing);
        Resolve(handle, "sqlite3_bind_int64", &l.bind_int64, &missing);
        Resolve(handle, "sqlite3_bind_null", &l.bind_null, &missing);
        Resolve(handle, "sqlite3_bind_parameter_index", &l.bind_parameter_index, &missing);
        Resolve(handle, "sqlite3_bind_text64", &l.bind_text64, &missing);
        Resolve(handle, "sqlite3_close", &l.close, &missing);
        Resolve(handle, "sqlite3_close_v2", &l.close_v2, &missing);
        Resolve(handle, "sqlite3_column_bytes", &l.column_bytes, &missing);
        Resolve(handle, "sqlite3_column_count", &l.column_count, &missing);
        Resolve(handle, "sqlite3_column_double", &l.column_double, &missing);
        Resolve(handle, "sqlite3_column_int64", &l.column_int64, &missing);
        Resolve(handle, "sqlite3_column_name", &l.column_name, &missing);
        Resolve(handle, "sqlite3_column_text", &l.column_text, &missing);
        Resolve(handle, "sqlite3_column_type", &l.column_type, &missing);
        Resolve(handle, "sqlite3_data_count", &l.data_count, &missing);
        Resolve(handle, "sqlite3_errmsg", &l.errmsg, &missing);
        Resolve(handle, "sqlite3_errstr", &l.errstr, &missing);
        Resolve(handle, "sqlite3_finalize", &l.finalize, &missing);
        Resolve(handle, "sqlite3_open_v2", &l.open_v2, &missing);
        Resolve(handle, "sqlite3_prepare_v2", &l.prepare_v2, &missing);
        Resolve(handle, "sqlite3_reset", &l.reset, &missing);
        Resolve(handle, "sqlite3_step", &l.step, &missing);
        Resolve(handle, "sqlite3_stmt_readonly", &l.stmt_readonly, &missing);
        if (!missing.empty())
            why = "SQLite: libsqlite3 lacks " + missing;
    });
    // Checked outside call_once, so that each later call throws the same message too instead of
    // handing out a table with null pointers.
    if (!why.empty())
        throw SqliteError(why);
    return library;
}

}  // namespace platform
