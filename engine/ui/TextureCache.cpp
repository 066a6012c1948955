// The shared decoded pictures, keyed by path.
#include "engine/ui/TextureCache.h"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <map>
#include <system_error>

namespace engine {
namespace {

// Shares one decoded texture per path for as long as somebody holds it. The map keeps weak
// pointers, so the callers own the pictures, and records of released ones are swept after a
// successful decode or when live entries are counted. Load reuses a picture while the file's size
// and write time match the record; otherwise it decodes again and replaces the entry, and holders
// of the earlier texture keep theirs.
struct Entry {
    std::weak_ptr<const Texture2D> texture;
    std::uintmax_t size = 0;
    std::filesystem::file_time_type changed;
};

std::map<std::string, Entry>& Entries() {
    static std::map<std::string, Entry> entries;
    return entries;
}

std::size_t decodeCount = 0;

void DropExpired() {
    auto& entries = Entries();
    for (auto it = entries.begin(); it != entries.end();) {
        if (it->second.texture.expired())
            it = entries.erase(it);
        else
            ++it;
    }
}

}  // namespace

std::shared_ptr<const Texture2D> TextureCache::Load(const std::filesystem::path& path, std::string* error) {
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec) {
        if (error != nullptr)
            *error = "cannot read " + path.string() + ": " + ec.message();
        return nullptr;
    }
    const std::filesystem::file_time_type changed = std::filesystem::last_write_time(path, ec);
    // Normalised as text alone: "a/./b.png" and "a/b.png" share an entry, but a relative and an
    // absolute path to one file do not.
    const std::string key = path.lexically_normal().string();
    auto& entries = Entries();
    // Here ec tells whether the write time could be read; if not, the cached picture is not
    // reused.
    if (auto it = entries.find(key);
        it != entries.end() && !ec && it->second.size == size && it->second.changed == changed) {
        if (std::shared_ptr<const Texture2D> live = it->second.texture.lock())
            return live;
    }

    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) {
        if (error != nullptr)
            *error = "cannot read " + path.string();
        return nullptr;
    }
    // Counted before decoding, so a file that fails to decode counts too.
    ++decodeCount;
    auto texture = std::make_shared<Texture2D>(2, 2);
    if (!texture->LoadImage(bytes, error)) {
        // The file no longer matches the recorded picture, so its entry goes even if someone still
        // holds that texture.
        entries.erase(key);
        return nullptr;
    }
    texture->Apply();
    DropExpired();
    entries[key] = Entry{texture, size, changed};
    return texture;
}

void TextureCache::Forget(const std::filesystem::path& path) {
    Entries().erase(path.lexically_normal().string());
}

std::size_t TextureCache::LiveCount() {
    DropExpired();
    return Entries().size();
}

std::size_t TextureCache::DecodeCount() {
    return decodeCount;
}

void TextureCache::Clear() {
    Entries().clear();
    decodeCount = 0;
}

}  // namespace engine
