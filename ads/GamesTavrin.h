// The catalogue of the maker's games for the house ads and the update dialog: for a game id, the texts,
// store ids and icon the panels show; and a random pick among the listed games that have a title in the
// current language. The rows are data the app carries (GamesTavrin.json), the texts come from the
// localisation tables, and the package prefix, web address and store-page prefixes are settings.
#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/ui/Sprite.h"

class GamesTavrin {
  public:
    enum class GameID {
        NONE = 0,
        KAKURO = 1,
        NONOGRAM = 2,
        MAHJONG = 3,
        SOLITAIRE = 4,
        WORDSEARCH = 5,
        KILLER = 6,
        CROSSWORD = 7,
        BLOCKS = 8,
        MINESWEEP = 9,
        FREECELL = 10,
        PEXLA = 11,
        PEXLA2 =
            12,  // This app: the same number as the "catalogueNumber" setting that names its image folder.
        HEXA = 13,
        BRIDGES = 14,
    };
    static constexpr int GAME_COUNT = 15;  // NONE and the fourteen games.

    enum class DataField {
        TITLE = 0,
        PACKAGE = 1,
        DESCRIPTION = 2,
        DESCRIPTION_SHORT = 3,
        REVIEWS = 4,
        FOOTER = 5,
        SMARTLINK = 6,
        APP_GALLERY_ID = 7,
        APP_STORE_ID = 8,
    };
    static constexpr int DATA_FIELD_COUNT = 9;

    static constexpr const char* LOCALIZATION_PREFIX = "Tavrin/Games/";
    static constexpr const char* ICON_FOLDER = "Sprites/tvr_ads/";
    static constexpr const char* CATALOGUE_FILE = "GamesTavrin.json";

    // Reads this app's package id, keeps the excluded game and loads gameIDSelected (NONE: a random one).
    // Throws as LoadNewGame does.
    GamesTavrin(GameID gameIDSelected, GameID gameIDExcluded);

    // Chooses and loads a game: the selected one unless it is the excluded one, else a random pick that
    // avoids it. Any failure comes back as one std::runtime_error naming both ids, the picked game's short
    // name and this app's package id, with the cause nested.
    void LoadNewGame(GameID gameIDSelected);

    std::string GetGameDataField(DataField field) const;
    std::string GetGameIDText() const;   // Two digits: "01".
    engine::Sprite GetGameIcon() const;  // Empty for a game without an icon.
    bool GetInstalled() const { return installed; }
    GameID GetGameID() const { return gameID; }
    bool IsInCurrentLanguage() const { return inCurrentLanguage; }

    // Reads the catalogue now when it has not been read, so that the first game shown does not wait for
    // the file; a failure is left for that first use to report.
    static void PreloadCatalogue() noexcept;

    static GameID LastRandomGameID() { return lastRandomGameID; }
    static const char* GameIDName(GameID id);  // "PEXLA2"; "NONE" for an id out of range.

    // Tests: read the rows from another file (nullopt: the packaged one again) and forget what was read.
    static void SetCatalogueFileForTest(std::optional<std::filesystem::path> path);
    static void ResetForTest();

  private:
    GameID PickRandom(GameID avoided) const;
    void LoadTexts();
    void LoadFallbackTexts();

    std::string appPackageName;
    GameID gameID = GameID::NONE;
    GameID gameIDExcluded = GameID::NONE;
    std::array<std::string, DATA_FIELD_COUNT> dataFields;
    bool installed = false;
    bool inCurrentLanguage = false;

    static inline GameID lastRandomGameID = GameID::NONE;
};
