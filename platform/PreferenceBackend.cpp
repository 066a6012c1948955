// The preference file (one JSON object of texts, rewritten whole and atomically) and its journal of changes.
#include "platform/PreferenceBackend.h"

#include <fcntl.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <string_view>
#include <system_error>
#include <utility>

#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/FolderSyncer.h"
#include "platform/JsonText.h"
#include "platform/Log.h"
#include "platform/Utf8.h"

namespace platform {
namespace {

// A journal's lines, each a JSON array of texts: its first names the file it follows, then
// ["set", key, value], ["del", key] and ["clear"] in the order they were saved.
constexpr std::string_view kBaseTag = "base", kSetTag = "set", kDeleteTag = "del", kClearTag = "clear";
constexpr std::string_view kNoFile = "none";

// Names a file's contents (FNV-1a, 64 bits): a journal's first line says which contents it follows.
std::string ContentsName(std::string_view contents) {
    std::uint64_t hash = 14695981039346656037ull;
    for (const char c : contents) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return std::string(text, 16);
}

void AppendLine(std::string& out, std::initializer_list<std::string_view> parts) {
    out += '[';
    bool first = true;
    for (const std::string_view part : parts) {
        if (!first)
            out += ',';
        first = false;
        JsonText::AppendString(out, part);
    }
    out += "]\n";
}

std::function<void(const std::string&)>& DamageHook() {
    static std::function<void(const std::string&)> hook;
    return hook;
}

// Moves a damaged file out of the way under a name that says when; never deletes it.
std::filesystem::path SetAside(const std::filesystem::path& file) {
    std::string base = file.string() + ".damaged-" + std::to_string(DeviceClock::NowUtcMs());
    std::filesystem::path target = base;
    std::error_code ec;
    for (int n = 1; std::filesystem::exists(target, ec); ++n)
        target = base + "-" + std::to_string(n);
    std::filesystem::rename(file, target, ec);
    if (ec)
        return {};
    return target;
}

void ReportDamage(const std::string& message) {
    Log::Write(LogLevel::Error, message);
    std::function<void(const std::string&)> hook = DamageHook();
    if (!hook)
        return;
    try {
        hook(message);
    } catch (...) {
        Log::Write(LogLevel::Error, "PreferenceBackend: the damage report hook failed");
    }
}

}  // namespace

PreferenceBackend& PreferenceBackend::Raw() {
    static PreferenceBackend instance;
    return instance;
}

PreferenceBackend& PreferenceBackend::Instance() {
    PreferenceBackend& instance = Raw();
    std::lock_guard<std::recursive_mutex> lock(instance.mutex_);
    instance.EnsureLoadedLocked();
    return instance;
}

void PreferenceBackend::EnsureLoadedLocked() const {
    if (loaded_)
        return;
    const_cast<PreferenceBackend*>(this)->Load();
}

void PreferenceBackend::Load() {
    CloseJournal();
    journalBytes_ = 0;
    ++loadGeneration_;
    loaded_ = true;
    dirty_ = false;
    clearedSinceSave_ = false;
    changed_.clear();
    unreadable_ = false;
    journal_ = Journal::Renewable;
    base_ = kNoFile;
    values_.clear();
    foreign_.clear();
    std::filesystem::path file = DataFolder::Resolve(FileName());
    const std::string journal = DataFolder::Resolve(JournalFileName()).string();
    journalPath_ = journal;
    std::error_code ec;
    const bool exists = std::filesystem::exists(file, ec);
    if (!exists && !ec) {
        ReadJournal(journal);
        return;
    }

    std::optional<std::string> text = exists ? Files::ReadAll(file) : std::nullopt;
    if (!text) {
        // Not damaged, only out of reach (permissions, an I/O error, not a file): the player's values may
        // all be there, so the file is neither set aside nor replaced by this run's saves.
        unreadable_ = true;
        ReportDamage("PreferenceBackend: preference file '" + file.string() +
                     "' cannot be read; starting with defaults and leaving it untouched for this run");
        return;
    }
    nlohmann::json root = nlohmann::json::parse(*text, nullptr, false);
    std::string problem;
    if (root.is_discarded()) {
        problem = "is not valid JSON";
    } else if (!root.is_object()) {
        problem = "is not a JSON object";
    }
    if (problem.empty()) {
        base_ = ContentsName(*text);
        for (auto it = root.begin(); it != root.end(); ++it) {
            if (it.value().is_string()) {
                values_[it.key()] = it.value().get<std::string>();
                continue;
            }
            // An entry the store does not hold is kept in the file as it stands, but not read.
            foreign_[it.key()] = it.value().dump();
            ReportDamage("PreferenceBackend: preference file '" + file.string() +
                         "' holds a value that is "
                         "not a text under '" +
                         it.key() + "'; that entry is skipped");
        }
        ReadJournal(journal);
        return;
    }
    std::filesystem::path aside = SetAside(file);
    std::string message = "PreferenceBackend: preference file '" + file.string() + "' " + problem + "; ";
    message += aside.empty() ? "it could not be moved aside; starting empty"
                             : "set aside as '" + aside.filename().string() + "'; starting empty";
    // Its journal only holds the entries changed since: set aside with it, so the store starts whole.
    if (std::filesystem::exists(journal, ec))
        SetAside(journal);
    if (!aside.empty())
        journal_ = Journal::Renewable;  // No file now, as base_ says.
    else
        journal_ = Journal::Behind;  // The damaged file is still there: the next save replaces it.
    ReportDamage(message);
}

void PreferenceBackend::ReadJournal(const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec) && !ec)
        return;
    const std::optional<std::string> text = Files::ReadAll(path);
    if (!text) {
        unreadable_ = true;
        values_.clear();
        foreign_.clear();
        ReportDamage("PreferenceBackend: preference journal '" + path +
                     "' cannot be read; starting with defaults and leaving it untouched for this run");
        return;
    }
    std::string_view rest = *text;
    bool first = true, follows = true;
    int damaged = 0;
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        const bool whole = end != std::string_view::npos;
        const std::string_view line = rest.substr(0, end);
        rest.remove_prefix(whole ? end + 1 : rest.size());
        if (line.empty())
            continue;
        const nlohmann::json entry = nlohmann::json::parse(line, nullptr, false);
        const bool wellFormed = whole && entry.is_array() && !entry.empty() && entry[0].is_string() &&
                                std::all_of(entry.begin(), entry.end(),
                                            [](const nlohmann::json& part) { return part.is_string(); });
        if (first) {
            first = false;
            // A journal written for other contents of the file (a crash after a rewrite, before the journal
            // started again) holds nothing the file does not: it is left for the next save to renew.
            follows = wellFormed && entry.size() == 2 && entry[0] == kBaseTag && entry[1] == base_;
            if (!follows) {
                if (!wellFormed || entry[0] != kBaseTag || entry.size() != 2) {
                    const std::filesystem::path aside = SetAside(path);
                    ReportDamage("PreferenceBackend: preference journal '" + path +
                                 "' does not start as a journal does; " +
                                 (aside.empty() ? "it could not be moved aside"
                                                : "set aside as '" + aside.filename().string() + "'") +
                                 " and not read");
                }
                return;
            }
            journalBytes_ = text->size();
            continue;
        }
        const std::string& tag = wellFormed ? entry[0].get_ref<const std::string&>() : std::string();
        if (tag == kSetTag && entry.size() == 3) {
            const std::string& key = entry[1].get_ref<const std::string&>();
            foreign_.erase(key);
            values_[key] = entry[2].get<std::string>();
        } else if (tag == kDeleteTag && entry.size() == 2) {
            const std::string& key = entry[1].get_ref<const std::string&>();
            values_.erase(key);
            foreign_.erase(key);
        } else if (tag == kClearTag && entry.size() == 1) {
            values_.clear();
            foreign_.clear();
        } else {
            ++damaged;
        }
    }
    if (damaged == 0) {
        journal_ = follows ? Journal::Current : Journal::Renewable;
        return;
    }
    // What was read goes into the file at the next save, which starts the journal again.
    journal_ = Journal::Behind;
    dirty_ = true;
    ReportDamage("PreferenceBackend: preference journal '" + path + "' holds " + std::to_string(damaged) +
                 (damaged == 1 ? " line" : " lines") + " that cannot be read; skipped");
}

namespace {
std::atomic<std::uint64_t> writeCount{0}, rewriteCount{0};
}  // namespace

std::uint64_t PreferenceBackend::WriteCount() {
    return writeCount.load();
}

std::uint64_t PreferenceBackend::ReadCount() {
    return reads_.load(std::memory_order_relaxed);
}

std::optional<std::string> PreferenceBackend::GetString(const std::string& key) const {
    reads_.fetch_add(1, std::memory_order_relaxed);
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    EnsureLoadedLocked();
    auto it = values_.find(key);
    if (it == values_.end())
        return std::nullopt;
    return it->second;
}

void PreferenceBackend::SetString(const std::string& key, const std::string& value) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    EnsureLoadedLocked();
    if (!Utf8::IsValid(key) || !Utf8::IsValid(value)) {
        Log::Write(LogLevel::Error, "PreferenceBackend: refused an entry that is not UTF-8");
        return;
    }
    const bool wasForeign = foreign_.erase(key) != 0;
    auto [it, inserted] = values_.try_emplace(key, value);
    if (!inserted) {
        if (it->second == value && !wasForeign)
            return;
        it->second = value;
    }
    NoteChanged(key);
}

void PreferenceBackend::NoteChanged(const std::string& key) {
    changed_.insert(key);
    dirty_ = true;
}

bool PreferenceBackend::HasKey(const std::string& key) const {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    EnsureLoadedLocked();
    return values_.count(key) != 0;
}

std::vector<std::string> PreferenceBackend::Keys() const {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    EnsureLoadedLocked();
    std::vector<std::string> keys;
    keys.reserve(values_.size());
    for (const auto& [key, value] : values_)
        keys.push_back(key);
    return keys;
}

std::uint64_t PreferenceBackend::LoadGeneration() const {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    EnsureLoadedLocked();
    return loadGeneration_;
}

void PreferenceBackend::DeleteKey(const std::string& key) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    EnsureLoadedLocked();
    if (values_.erase(key) + foreign_.erase(key) != 0)
        NoteChanged(key);
}

void PreferenceBackend::DeleteAll() {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    EnsureLoadedLocked();
    if (values_.empty() && foreign_.empty())
        return;
    values_.clear();
    foreign_.clear();
    changed_.clear();
    clearedSinceSave_ = true;
    dirty_ = true;
}

bool PreferenceBackend::Save() {
    return Save(false);
}

bool PreferenceBackend::SaveAtFrameEnd() {
    return Save(true);
}

bool PreferenceBackend::Save(bool syncLater) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    EnsureLoadedLocked();
    if (!dirty_)
        return true;
    if (unreadable_) {
        Log::Write(LogLevel::Error, "PreferenceBackend: not saved: '" +
                                        DataFolder::Resolve(FileName()).string() +
                                        "' could not be read at start and is left as it is");
        return false;
    }
    std::string error;
    if (journalPath_ != DataFolder::Resolve(JournalFileName()).string())
        journal_ = Journal::Behind;  // Another data folder: the whole store goes there.
    if (journal_ == Journal::Renewable)
        StartJournal(syncLater, &error);
    // A journal grown past its size (or one that failed) is folded into the file.
    bool saved = journal_ == Journal::Current && AppendToJournal(syncLater, &error);
    if (!saved) {
        if (!error.empty())
            Log::Write(LogLevel::Warning, "PreferenceBackend: rewriting the file: " + error);
        error.clear();
        saved = Rewrite(&error);
    }
    if (!saved) {
        Log::Write(LogLevel::Error, "PreferenceBackend: save failed: " + error);
        return false;
    }
    dirty_ = false;
    clearedSinceSave_ = false;
    changed_.clear();
    ++writeCount;
    return true;
}

bool PreferenceBackend::AppendToJournal(bool syncLater, std::string* error) {
    const std::string& path = journalPath_;
    if (journalBytes_ > kJournalCompactBytes)
        return false;
    if (journalFd_ < 0) {
        journalFd_ = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC | O_NOFOLLOW);
        if (journalFd_ < 0) {
            *error = "cannot open '" + path + "': " + std::strerror(errno);
            journal_ = Journal::Behind;
            return false;
        }
    }
    std::string lines;
    if (clearedSinceSave_)
        AppendLine(lines, {kClearTag});
    for (const std::string& key : changed_) {
        const auto it = values_.find(key);
        if (it != values_.end())
            AppendLine(lines, {kSetTag, key, it->second});
        else
            AppendLine(lines, {kDeleteTag, key});
    }
    if (!Files::WriteWhole(journalFd_, lines)) {
        // Part of the lines may have landed: no line is appended after them, the next save rewrites.
        *error = "cannot append to '" + path + "': " + std::strerror(errno);
        journal_ = Journal::Behind;
        CloseJournal();
        return false;
    }
    journalBytes_ += lines.size();
    if (syncLater) {
        FolderSyncer::RequestFile(path);
        return true;
    }
    if (::fdatasync(journalFd_) != 0) {
        *error = "cannot sync '" + path + "': " + std::strerror(errno);
        journal_ = Journal::Behind;
        return false;
    }
    return true;
}

bool PreferenceBackend::Rewrite(std::string* error) {
    std::string contents;
    try {
        nlohmann::json root(values_);
        for (const auto& [key, raw] : foreign_)
            root[key] = nlohmann::json::parse(raw);
        contents = root.dump(2) + "\n";
    } catch (const nlohmann::json::exception& e) {
        *error = std::string("cannot encode the store: ") + e.what();
        return false;
    }
    // Synced at once, folder too: the journal started next names these contents, and a power cut must not
    // leave a journal that follows a file the disk does not hold.
    if (!Files::AtomicWrite(DataFolder::Resolve(FileName()), contents, error))
        return false;
    base_ = ContentsName(contents);
    ++rewriteCount;
    // The file holds everything now; a journal that cannot start again is tried by the next save.
    journal_ = Journal::Renewable;
    std::string ignored;
    StartJournal(false, &ignored);
    return true;
}

bool PreferenceBackend::StartJournal(bool syncLater, std::string* error) {
    CloseJournal();
    const std::string path = DataFolder::Resolve(JournalFileName()).string();
    journalPath_ = path;
    const int fd =
        ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        *error = "cannot start '" + path + "': " + std::strerror(errno);
        return false;
    }
    std::string header;
    AppendLine(header, {kBaseTag, base_});
    if (!Files::WriteWhole(fd, header)) {
        *error = "cannot start '" + path + "': " + std::strerror(errno);
        ::close(fd);
        return false;
    }
    journalFd_ = fd;
    journalBytes_ = header.size();
    journal_ = Journal::Current;
    // The journal's name, when new, must survive a power cut as a rename's does.
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    if (syncLater)
        FolderSyncer::Request(folder);
    else
        Files::SyncFolder(folder);
    return true;
}

void PreferenceBackend::CloseJournal() {
    if (journalFd_ >= 0)
        ::close(journalFd_);
    journalFd_ = -1;
}

PreferenceBackend::~PreferenceBackend() {
    CloseJournal();
}

std::uint64_t PreferenceBackend::RewriteCount() {
    return rewriteCount.load();
}

void PreferenceBackend::SetDamageReportHook(std::function<void(const std::string& message)> hook) {
    DamageHook() = std::move(hook);
}

void PreferenceBackend::ResetForTest() {
    PreferenceBackend& instance = Raw();
    std::lock_guard<std::recursive_mutex> lock(instance.mutex_);
    instance.values_.clear();
    instance.foreign_.clear();
    instance.changed_.clear();
    instance.clearedSinceSave_ = false;
    instance.unreadable_ = false;
    instance.loaded_ = false;
    instance.dirty_ = false;
    instance.CloseJournal();
}

}  // namespace platform
