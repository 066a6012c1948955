// The catalogue of the maker's games: its rows, the random pick and a game's texts.
#include "ads/GamesTavrin.h"

#include <fmt/format.h>

#include <exception>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <vector>

#include "core/RunState.h"
#include "engine/ui/Resources.h"
#include "platform/AndroidBridge.h"
#include "platform/Files.h"
#include "platform/Localization.h"
#include "platform/Random.h"
#include "platform/Settings.h"

namespace {

// PickRandom stops after this many draws, so it ends even when no listed game passes its tests.
constexpr int kMaxRandomDraws = 101;

// The row shown when a game's texts cannot be loaded.
constexpr const char* kFallbackTitle = "Tavrin Labs";
constexpr const char* kFallbackSlogan = "Puzzles for every day";
constexpr const char* kFallbackReviews = "15M+ downloads";
constexpr const char* kFallbackFooter = "Discover our games";

// Rows are addressed by the game's number; a game the file does not describe keeps empty texts and
// ownFooter false.
struct Row {
    std::string namespaceName;  // Short name: localisation keys and, after the prefix, the package id.
    std::string package;        // A fixed package id, replacing prefix + short name (empty: none).
    std::string reviews;
    std::string smartLink;
    std::string appGalleryID;
    std::string appStoreID;
    std::string icon;
    bool ownFooter = false;
};

// Holds one slot per GameID, with slot 0 for NONE left empty because the loader refuses id 0, and
// beside them the list the random pick draws from. An id listed twice takes two places in the
// draw.
struct Catalogue {
    std::array<Row, GamesTavrin::GAME_COUNT> rows;
    std::vector<GamesTavrin::GameID> gamesList;
};

std::optional<std::filesystem::path> s_fileForTest;
// Empty until a read has succeeded in full; after that all GamesTavrin objects share it.
std::optional<Catalogue> s_catalogue;

// A missing or null member reads as empty text, but a member of another type makes get throw, and
// that fails the whole load.
std::string Text(const nlohmann::json& row, const char* name) {
    const auto it = row.find(name);
    return it == row.end() || it->is_null() ? std::string() : it->get<std::string>();
}

// Read once per run; a file that cannot be read is tried again at the next call.
const Catalogue& LoadedCatalogue() {
    if (s_catalogue)
        return *s_catalogue;
    const std::filesystem::path path =
        s_fileForTest ? *s_fileForTest : platform::ResourceFolder::Resolve(GamesTavrin::CATALOGUE_FILE);
    const std::optional<std::string> text = platform::Files::ReadAll(path);
    if (!text)
        throw std::runtime_error("The games catalogue cannot be read: " + path.string());
    const nlohmann::json root = nlohmann::json::parse(*text);
    // Filled as a local and stored only at the end, so a bad row or list entry leaves s_catalogue
    // empty instead of half read.
    Catalogue catalogue;
    for (const auto& row : root.at("games")) {
        const int id = row.at("id").get<int>();
        // Accepts 1 to 14: 0 is NONE, and 15 would lie past the end of rows.
        if (id <= 0 || id >= GamesTavrin::GAME_COUNT)
            throw std::out_of_range(fmt::format("Catalogue row with game id {0} out of range", id));
        Row& target = catalogue.rows[static_cast<std::size_t>(id)];
        target.namespaceName = Text(row, "namespace");
        target.package = Text(row, "package");
        target.reviews = Text(row, "reviews");
        target.smartLink = Text(row, "smartLink");
        target.appGalleryID = Text(row, "appGalleryID");
        target.appStoreID = Text(row, "appStoreID");
        target.icon = Text(row, "icon");
        target.ownFooter = row.value("ownFooter", false);
    }
    for (const auto& id : root.at("gamesList")) {
        const int value = id.get<int>();
        if (value <= 0 || value >= GamesTavrin::GAME_COUNT)
            throw std::out_of_range(fmt::format("Listed game id {0} out of range", value));
        catalogue.gamesList.push_back(static_cast<GamesTavrin::GameID>(value));
    }
    s_catalogue = std::move(catalogue);
    return *s_catalogue;
}

// NONE is accepted and gives the empty slot 0; a number outside 0 to 14 throws, as does a
// catalogue that cannot be read.
const Row& RowOf(GamesTavrin::GameID id) {
    const int index = static_cast<int>(id);
    if (index < 0 || index >= GamesTavrin::GAME_COUNT)
        throw std::out_of_range(fmt::format("Game id {0} out of range", index));
    return LoadedCatalogue().rows[static_cast<std::size_t>(index)];
}

// The localised text, or empty when the table has none: the catalogue's texts have no English fallback.
std::string Localised(const std::string& key) {
    return platform::Localization::TryTranslate(key).value_or("");
}

bool HasTitleInCurrentLanguage(GamesTavrin::GameID id) {
    try {
        return !Localised(GamesTavrin::LOCALIZATION_PREFIX + RowOf(id).namespaceName + "_title").empty();
    } catch (...) {
        return false;  // A failed lookup counts as no title.
    }
}

}  // namespace

// The excluded game must be in its member before LoadNewGame runs, because the choice of a game
// reads it from there.
GamesTavrin::GamesTavrin(GameID gameIDSelected, GameID gameIDExcluded)
    : appPackageName(platform::AndroidBridge::PackageName()), gameIDExcluded(gameIDExcluded) {
    LoadNewGame(gameIDSelected);
}

void GamesTavrin::PreloadCatalogue() noexcept {
    try {
        LoadedCatalogue();
    } catch (...) {
        // Read again, and reported, when a game is first asked for.
    }
}

const char* GamesTavrin::GameIDName(GameID id) {
    // Entries stand in the order of the GameID numbers, and a new game needs one here: a shorter
    // list would still compile and leave a null pointer at the end.
    static constexpr std::array<const char*, GAME_COUNT> kNames = {
        "NONE",   "KAKURO",    "NONOGRAM", "MAHJONG", "SOLITAIRE", "WORDSEARCH", "KILLER", "CROSSWORD",
        "BLOCKS", "MINESWEEP", "FREECELL", "PEXLA",   "PEXLA2",    "HEXA",       "BRIDGES"};
    const int index = static_cast<int>(id);
    return index >= 0 && index < GAME_COUNT ? kNames[static_cast<std::size_t>(index)] : "NONE";
}

// Selected HEXA with PEXLA2 excluded loads HEXA; selected PEXLA2 with PEXLA2 excluded, or NONE,
// leads to a random pick that avoids PEXLA2.
void GamesTavrin::LoadNewGame(GameID gameIDSelected) {
    try {
        GameID chosen = gameIDSelected;
        if (gameIDSelected == GameID::NONE)
            chosen = PickRandom(gameIDExcluded);
        else if (gameIDSelected == gameIDExcluded)
            chosen = PickRandom(gameIDSelected);
        gameID = chosen;
        // Recorded for a directly selected game too, and shared by all objects, so the next random
        // pick avoids whatever was loaded last.
        lastRandomGameID = chosen;
        LoadTexts();
        installed = false;
        inCurrentLanguage = HasTitleInCurrentLanguage(gameID);
    } catch (...) {
        std::string picked;
        try {
            picked = RowOf(gameID).namespaceName;
        } catch (...) {
            picked = "";  // The catalogue itself is what failed.
        }
        // The inner try has ended here, so the exception being handled is again the outer one, and
        // that is what gets nested as the cause.
        std::throw_with_nested(std::runtime_error(
            fmt::format("gameIDSelected: {0}, gameIDExcluded: {1}, namespace: {2}, appPackage: {3}",
                        GameIDName(gameIDSelected), GameIDName(gameIDExcluded), picked, appPackageName)));
    }
}

// An empty list gives NONE, and a single listed game is returned even when it is the avoided one.
GamesTavrin::GameID GamesTavrin::PickRandom(GameID avoided) const {
    const std::vector<GameID>& list = LoadedCatalogue().gamesList;
    if (list.size() <= 1)
        return list.empty() ? GameID::NONE : list.front();
    GameID drawn = GameID::NONE;
    for (int draw = 0; draw < kMaxRandomDraws; ++draw) {
        drawn = list[static_cast<std::size_t>(platform::Random::Range(0, static_cast<int>(list.size())))];
        // The title lookup comes last, after the two cheap comparisons. With only HEXA and BRIDGES
        // listed, HEXA avoided and BRIDGES loaded last, no draw passes and the last one drawn is
        // returned.
        if (drawn != avoided && drawn != lastRandomGameID && HasTitleInCurrentLanguage(drawn))
            return drawn;
    }
    return drawn;  // Every draw failed: the last one stands, whatever it is.
}

// Sets all nine fields, so nothing of the previous game remains. A failure on the way is caught,
// and LoadFallbackTexts then overwrites all nine, so texts of two sources are not mixed.
void GamesTavrin::LoadTexts() {
    try {
        dataFields[static_cast<std::size_t>(DataField::FOOTER)] =
            Localised(std::string(LOCALIZATION_PREFIX) + "footer");
        const Row& row = RowOf(gameID);
        const std::string base = LOCALIZATION_PREFIX + row.namespaceName;
        auto field = [this](DataField f) -> std::string& { return dataFields[static_cast<std::size_t>(f)]; };
        field(DataField::TITLE) = Localised(base + "_title");
        field(DataField::DESCRIPTION) = Localised(base + "_description");
        field(DataField::DESCRIPTION_SHORT) = Localised(base + "_descriptionShort");
        // A fixed package id wins; otherwise a prefix "x.y." and the short name "abc" give
        // "x.y.abc".
        field(DataField::PACKAGE) =
            row.package.empty() ? platform::Settings::GetString("tavrinPackagePrefix") + row.namespaceName
                                : row.package;
        field(DataField::REVIEWS) = row.reviews;
        // Replaces the shared footer set at the start, so this has to come after it.
        if (row.ownFooter)
            field(DataField::FOOTER) = Localised(base + "_footer");
        field(DataField::SMARTLINK) = platform::Settings::GetString("tavrinWebUrl") + row.smartLink;
        field(DataField::APP_GALLERY_ID) = row.appGalleryID;
        field(DataField::APP_STORE_ID) = row.appStoreID;
    } catch (...) {
        LoadFallbackTexts();
    }
}

void GamesTavrin::LoadFallbackTexts() {
    auto field = [this](DataField f) -> std::string& { return dataFields[static_cast<std::size_t>(f)]; };
    field(DataField::TITLE) = kFallbackTitle;
    field(DataField::DESCRIPTION) = kFallbackSlogan;
    field(DataField::DESCRIPTION_SHORT) = kFallbackSlogan;
    // With no game to point to, the package is this app's own id and the link below is the bare
    // web address.
    field(DataField::PACKAGE) = appPackageName;
    field(DataField::REVIEWS) = kFallbackReviews;
    field(DataField::FOOTER) = kFallbackFooter;
    field(DataField::SMARTLINK) = platform::Settings::GetString("tavrinWebUrl");
    field(DataField::APP_GALLERY_ID).clear();
    field(DataField::APP_STORE_ID).clear();
}

std::string GamesTavrin::GetGameDataField(DataField field) const {
    const int index = static_cast<int>(field);
    return index >= 0 && index < DATA_FIELD_COUNT ? dataFields[static_cast<std::size_t>(index)]
                                                  : std::string();
}

std::string GamesTavrin::GetGameIDText() const {
    return fmt::format("{0:02d}", static_cast<int>(gameID));
}

engine::Sprite GamesTavrin::GetGameIcon() const {
    try {
        const std::string& icon = RowOf(gameID).icon;
        if (icon.empty())
            return {};
        return engine::Resources::LoadSprite(ICON_FOLDER + icon);
    } catch (...) {
        return {};
    }
}

// Dropping the catalogue makes the next call read from the new path; a reference obtained from
// LoadedCatalogue must not be used after this.
void GamesTavrin::SetCatalogueFileForTest(std::optional<std::filesystem::path> path) {
    s_fileForTest = std::move(path);
    s_catalogue.reset();
}

void GamesTavrin::ResetForTest() {
    lastRandomGameID = GameID::NONE;
    s_fileForTest.reset();
    s_catalogue.reset();
}

namespace {
// The constant is here for its initialiser, which registers the reset while the program's static
// objects are set up.
const bool kRunStateRegistered = RunState::Register(&GamesTavrin::ResetForTest);
}  // namespace
