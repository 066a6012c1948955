// The layout records the app carries.
#include "map/MapLayoutDatabase.h"

#include <algorithm>
#include <optional>
#include <string>
#include <system_error>

#include "core/Tavrin.h"
#include "platform/Files.h"

namespace {
constexpr const char* kTag = "MapLayoutDatabase";
}

const MapLayout* MapLayoutDatabase::GetLayout(int mapID) const {
    const auto it = std::find_if(layouts.begin(), layouts.end(),
                                 [mapID](const MapLayout& l) { return l.mapID == mapID; });
    // Points into the layouts vector, so it stays valid only until that vector is changed or the
    // database is destroyed.
    return it != layouts.end() ? &*it : nullptr;
}

MapLayoutDatabase MapLayoutDatabase::LoadFolder(const std::filesystem::path& folder) {
    MapLayoutDatabase database;
    std::error_code ec;
    std::vector<std::filesystem::path> files;
    // The error_code overloads report a missing folder through ec instead of throwing.
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->is_regular_file() && it->path().extension() == ".json")
            files.push_back(it->path());
    }
    // An error partway through the listing also gives an empty database, even if some files were
    // already found.
    if (ec || files.empty()) {
        Tavrin::LogE(kTag, "No map layouts under " + folder.string());
        return database;
    }
    // Directory order is unspecified. Sorting makes loading repeatable and settles duplicates:
    // GetLayout finds the record from the earlier file name.
    std::sort(files.begin(), files.end());
    for (const std::filesystem::path& file : files) {
        const std::optional<std::string> text = platform::Files::ReadAll(file);
        // This text survives only when the file could not be read, as Parse then never runs to
        // replace it.
        std::string error = "unreadable";
        std::optional<MapLayout> layout = text ? MapLayout::Parse(*text, &error) : std::nullopt;
        if (!layout) {
            Tavrin::LogE(kTag, "Map layout " + file.filename().string() + " left out: " + error);
            continue;
        }
        database.layouts.push_back(std::move(*layout));
    }
    return database;
}

const MapLayoutDatabase& MapLayoutDatabase::Packaged() {
    // Loaded once, at the first call, and kept for the rest of the program, so a failed load is
    // not retried.
    static const MapLayoutDatabase database = LoadFolder(platform::ResourceFolder::Resolve(LAYOUTS_FOLDER));
    return database;
}
