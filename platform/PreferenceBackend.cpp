// The preference file: one JSON object of texts, rewritten whole and atomically on Save.
#include "platform/PreferenceBackend.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string_view>
#include <system_error>
#include <utility>

#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/Utf8.h"

namespace platform {
namespace {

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
    ++loadGeneration_;
    loaded_ = true;
    dirty_ = false;
    unreadable_ = false;
    values_.clear();
    foreign_.clear();
    std::filesystem::path file = DataFolder::Resolve(FileName());
    std::error_code ec;
    const bool exists = std::filesystem::exists(file, ec);
    if (!exists && !ec)
        return;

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
        return;
    }
    std::filesystem::path aside = SetAside(file);
    std::string message = "PreferenceBackend: preference file '" + file.string() + "' " + problem + "; ";
    message += aside.empty() ? "it could not be moved aside; starting empty"
                             : "set aside as '" + aside.filename().string() + "'; starting empty";
    ReportDamage(message);
}

namespace {
std::atomic<std::uint64_t> writeCount{0};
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
    foreign_.erase(key);
    auto [it, inserted] = values_.try_emplace(key, value);
    if (!inserted) {
        if (it->second == value)
            return;
        it->second = value;
    }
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
        dirty_ = true;
}

void PreferenceBackend::DeleteAll() {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    EnsureLoadedLocked();
    if (!values_.empty() || !foreign_.empty())
        dirty_ = true;
    values_.clear();
    foreign_.clear();
}

bool PreferenceBackend::Save() {
    return Save(false);
}

bool PreferenceBackend::SaveSyncingFolderLater() {
    return Save(true);
}

bool PreferenceBackend::Save(bool syncFolderLater) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    EnsureLoadedLocked();
    if (!dirty_)
        return true;
    std::filesystem::path file = DataFolder::Resolve(FileName());
    if (unreadable_) {
        Log::Write(LogLevel::Error, "PreferenceBackend: not saved: '" + file.string() +
                                        "' could not be read at start and is left as it is");
        return false;
    }
    std::string contents;
    try {
        nlohmann::json root(values_);
        for (const auto& [key, raw] : foreign_)
            root[key] = nlohmann::json::parse(raw);
        contents = root.dump(2) + "\n";
    } catch (const nlohmann::json::exception& e) {
        Log::Write(LogLevel::Error, std::string("PreferenceBackend: cannot encode the store: ") + e.what());
        return false;
    }
    std::string error;
    const bool written = syncFolderLater ? Files::AtomicWriteSyncingFolderLater(file, contents, &error)
                                         : Files::AtomicWrite(file, contents, &error);
    if (!written) {
        Log::Write(LogLevel::Error, "PreferenceBackend: save failed: " + error);
        return false;
    }
    dirty_ = false;
    ++writeCount;
    return true;
}

void PreferenceBackend::SetDamageReportHook(std::function<void(const std::string& message)> hook) {
    DamageHook() = std::move(hook);
}

void PreferenceBackend::ResetForTest() {
    PreferenceBackend& instance = Raw();
    std::lock_guard<std::recursive_mutex> lock(instance.mutex_);
    instance.values_.clear();
    instance.foreign_.clear();
    instance.unreadable_ = false;
    instance.loaded_ = false;
    instance.dirty_ = false;
}

}  // namespace platform
