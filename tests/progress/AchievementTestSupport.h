// Test support for the achievements: a catalogue of the test's own in a resource folder of its own, and
// the stored lists set as on disk before the record reads them.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "core/TavrinPrefs.h"
#include "platform/Files.h"
#include "progress/AchievementMgr.h"
#include "tests/fixtures/TestEnvironment.h"

namespace pexla_test {

struct CatalogueRecord {
    int id;
    int type = 0;  // AchievementType.
    int target = 1;
    bool incremental = true;
    int order = 1;
    int rarity = 0;
};

// Points the resource folder at a folder holding only these records, for as long as it lives.
class TestCatalogue {
  public:
    explicit TestCatalogue(const std::vector<CatalogueRecord>& records) {
        original_ = platform::ResourceFolder::Root();
        const std::filesystem::path root = DataDir() / "resources";
        std::filesystem::remove_all(root);
        int file = 0;
        for (const CatalogueRecord& r : records) {
            const std::string text =
                "{\"id\": " + std::to_string(r.id) + ", \"type\": " + std::to_string(r.type) +
                ", \"targetValue\": " + std::to_string(r.target) +
                ", \"incremental\": " + (r.incremental ? "true" : "false") +
                ", \"order\": " + std::to_string(r.order) + ", \"rarity\": " + std::to_string(r.rarity) +
                ", \"title\": \"A" + std::to_string(r.id) + "\"}";
            platform::Files::AtomicWrite(root / "Achievements" / ("r" + std::to_string(file++) + ".json"),
                                         text);
        }
        platform::ResourceFolder::SetRoot(root);
    }
    ~TestCatalogue() { platform::ResourceFolder::SetRoot(original_); }
    TestCatalogue(const TestCatalogue&) = delete;
    TestCatalogue& operator=(const TestCatalogue&) = delete;

  private:
    std::filesystem::path original_;
};

// Stores both lists and has the record read them again.
inline void LoadLists(const std::string& status, const std::string& steps = "0") {
    TavrinPrefs::SetString(AchievementMgr::SP_STATUS, status, true);
    TavrinPrefs::SetString(AchievementMgr::SP_INCREMENTAL_STEPS, steps, true);
    AchievementMgr::ReloadForTest();
}

inline std::vector<int> Ids(const AchievementMgr::AchievementList& list) {
    std::vector<int> ids;
    if (list) {
        for (const auto& item : *list)
            ids.push_back(item.id);
    }
    return ids;
}

}  // namespace pexla_test
