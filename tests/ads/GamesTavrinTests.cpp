// The catalogue of the maker's games: this app's own row, the random pick, the texts of a row, the
// fallback row and a catalogue that cannot be read.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <stdexcept>
#include <string>

#include "ads/GamesTavrin.h"
#include "engine/ui/Resources.h"
#include "platform/Localization.h"
#include "platform/Settings.h"
#include "tests/fixtures/TestEnvironment.h"

using GameID = GamesTavrin::GameID;
using Field = GamesTavrin::DataField;

namespace {

// A catalogue of three listed games of which only KAKURO, besides this app, has texts.
void WriteCatalogueWithOneOtherTitledGame() {
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before its path is handed over. The two raw literals join into one JSON text.
    std::ofstream(pexla_test::DataDir() / "catalogue.json")
        << R"({"games":[{"id":1,"namespace":"kakuro"},{"id":3,"namespace":"untitled"},)"
           R"({"id":12,"namespace":"pexla2"}],"gamesList":[12,1,3]})";
    GamesTavrin::SetCatalogueFileForTest(pexla_test::DataDir() / "catalogue.json");
}

}  // namespace

TEST(GamesTavrin, ThisAppsOwnRowForTheUpdateDialog) {
    // The app's number in the settings has to agree with the enum, or the update dialog would show
    // another game's row.
    EXPECT_EQ(platform::Settings::GetInt("catalogueNumber"), static_cast<int>(GameID::PEXLA2));
    // The first argument selects a row and the second excludes one. With PEXLA2 selected and
    // nothing excluded there is no draw.
    const GamesTavrin own(GameID::PEXLA2, GameID::NONE);
    EXPECT_EQ(own.GetGameID(), GameID::PEXLA2);
    EXPECT_EQ(own.GetGameDataField(Field::TITLE), "Pexla Sudoku 2");
    EXPECT_EQ(own.GetGameDataField(Field::PACKAGE), "com.tavrinlabs.pexla2");
    EXPECT_EQ(own.GetGameDataField(Field::SMARTLINK), "https://tavrinlabs.example/share/pexla");
    EXPECT_EQ(own.GetGameDataField(Field::APP_GALLERY_ID), "C104711212");
    EXPECT_EQ(own.GetGameDataField(Field::APP_STORE_ID), "6446011212");
    EXPECT_EQ(own.GetGameDataField(Field::REVIEWS), "1M+");
    EXPECT_EQ(own.GetGameDataField(Field::FOOTER), "More games by Tavrin Labs");
    EXPECT_EQ(own.GetGameIDText(), "12");
    EXPECT_FALSE(own.GetInstalled());
    EXPECT_TRUE(own.IsInCurrentLanguage());
    EXPECT_EQ(GamesTavrin::LastRandomGameID(), GameID::PEXLA2);  // Also when not drawn.
}

TEST(GamesTavrin, RowsTexts) {
    struct Case {
        GameID id;
        const char* idText;
        const char* title;
        const char* package;
        const char* footer;
        bool icon;
    };
    // Icons are looked up among registered sprites, so they are registered before the rows are
    // made. Only these two exist, which is why just two cases expect an icon.
    engine::Resources::RegisterSprite("Sprites/tvr_ads/pexla", 192, 192);
    engine::Resources::RegisterSprite("Sprites/tvr_ads/kakuro", 192, 192);
    // The number is padded to two digits, as in "01". Solitaire and FreeCell share one package but
    // keep their own titles, so a package does not identify a row.
    const Case cases[] = {
        {GameID::KAKURO, "01", "Kakuro Sums", "com.tavrinlabs.kakuro", "More games by Tavrin Labs", true},
        {GameID::NONOGRAM, "02", "Nonogram Studio", "com.tavrinlabs.nonogram", "New pictures every week",
         false},
        {GameID::SOLITAIRE, "04", "Card Classics: Solitaire", "com.tavrinlabs.cardclassics",
         "More games by Tavrin Labs", false},
        {GameID::FREECELL, "10", "Card Classics: FreeCell", "com.tavrinlabs.cardclassics",
         "More games by Tavrin Labs", false},
        {GameID::PEXLA, "11", "Pexla Sudoku", "com.tavrinlabs.pexla", "More games by Tavrin Labs", true},
        {GameID::BRIDGES, "14", "Island Bridges", "com.tavrinlabs.bridges", "More games by Tavrin Labs",
         false},
    };
    for (const Case& c : cases) {
        const GamesTavrin game(c.id, GameID::NONE);
        EXPECT_EQ(game.GetGameIDText(), c.idText);
        EXPECT_EQ(game.GetGameDataField(Field::TITLE), c.title);
        EXPECT_EQ(game.GetGameDataField(Field::PACKAGE), c.package);
        EXPECT_EQ(game.GetGameDataField(Field::FOOTER), c.footer);
        EXPECT_FALSE(game.GetGameDataField(Field::DESCRIPTION).empty());
        EXPECT_FALSE(game.GetGameDataField(Field::DESCRIPTION_SHORT).empty());
        EXPECT_EQ(!game.GetGameIcon().IsEmpty(), c.icon) << c.title;
    }
    platform::Localization::SetLanguage("ES");
    // A new object is made after the language changes, and its texts are loaded in Spanish.
    const GamesTavrin spanish(GameID::KAKURO, GameID::NONE);
    EXPECT_EQ(spanish.GetGameDataField(Field::TITLE), "Kakuro Sumas");
}

TEST(GamesTavrin, RandomPicksAvoidThisAppAndAlternate) {
    // Nothing is selected, so the constructor draws at random and avoids this app.
    GamesTavrin banner(GameID::NONE, GameID::PEXLA2);
    GameID previous = banner.GetGameID();
    for (int i = 0; i < 20; ++i) {
        banner.LoadNewGame(GameID::NONE);
        EXPECT_NE(banner.GetGameID(), GameID::PEXLA2);
        // A draw may not repeat the last game. With only two eligible games left the picks must
        // alternate, whatever the random numbers are.
        EXPECT_NE(banner.GetGameID(), previous);
        EXPECT_TRUE(banner.GetGameID() == GameID::KAKURO || banner.GetGameID() == GameID::NONOGRAM);
        previous = banner.GetGameID();
    }
    // Selecting the excluded game picks at random avoiding it.
    for (int i = 0; i < 5; ++i) {
        const GamesTavrin other(GameID::PEXLA2, GameID::PEXLA2);
        EXPECT_NE(other.GetGameID(), GameID::PEXLA2);
    }
    // Objects share the last game: a second object avoids what the first one shows.
    const GamesTavrin first(GameID::NONE, GameID::PEXLA2);
    const GamesTavrin second(GameID::NONE, GameID::PEXLA2);
    // The last game is shared by all objects, so two banners made one after the other differ.
    EXPECT_NE(first.GetGameID(), second.GetGameID());
}

TEST(GamesTavrin, WithOneOtherTitledGameTheHundredAndFirstFailedDrawStands) {
    WriteCatalogueWithOneOtherTitledGame();
    GamesTavrin banner(GameID::NONE, GameID::PEXLA2);
    // The first pick has one acceptable answer: this app is excluded and the third game has no
    // texts.
    EXPECT_EQ(banner.GetGameID(), GameID::KAKURO);
    std::set<GameID> seen;
    for (int i = 0; i < 40; ++i) {
        // While KAKURO is the last game no draw can pass: it would be a repeat, this app is
        // excluded and the third game is untitled. The limit on draws ends the search and the last
        // one is taken, so the loop cannot hang.
        banner.LoadNewGame(GameID::NONE);
        seen.insert(banner.GetGameID());
        // Checked only if a draw happens to land there; a pick without texts has to say that it is
        // not in the current language.
        if (banner.GetGameID() == GameID::MAHJONG) {
            EXPECT_FALSE(banner.IsInCurrentLanguage());
        }
    }
    // Every pick after the first fails all its draws and takes the last one: this app included.
    EXPECT_EQ(seen.count(GameID::PEXLA2), 1u);
    EXPECT_EQ(seen.count(GameID::KAKURO), 1u);
}

TEST(GamesTavrin, TextsThatCannotBeLoadedGiveTheFallbackRow) {
    GamesTavrin game(GameID::KAKURO, GameID::NONE);
    // Loading over a good row shows that the fallback replaces it completely and nothing of Kakuro
    // is left behind.
    game.LoadNewGame(static_cast<GameID>(40));  // No such row.
    EXPECT_EQ(game.GetGameDataField(Field::TITLE), "Tavrin Labs");
    EXPECT_EQ(game.GetGameDataField(Field::DESCRIPTION), game.GetGameDataField(Field::DESCRIPTION_SHORT));
    // The fallback points to this app's own package and to the bare share address, while the store
    // id stays empty.
    EXPECT_EQ(game.GetGameDataField(Field::PACKAGE), "com.tavrinlabs.pexla2");
    EXPECT_EQ(game.GetGameDataField(Field::SMARTLINK), "https://tavrinlabs.example/share/");
    EXPECT_TRUE(game.GetGameDataField(Field::APP_GALLERY_ID).empty());
    EXPECT_FALSE(game.IsInCurrentLanguage());
    EXPECT_TRUE(game.GetGameIcon().IsEmpty());
}

TEST(GamesTavrin, ACatalogueThatCannotBeReadFailsWithBothIdsAndThePackage) {
    GamesTavrin::SetCatalogueFileForTest(pexla_test::DataDir() / "missing.json");
    try {
        GamesTavrin game(GameID::NONE, GameID::PEXLA2);
        // Reached only if the constructor does not throw.
        FAIL() << "no failure";
    } catch (const std::runtime_error& failure) {
        // The namespace is empty because the catalogue failed before a row was chosen; the package
        // is this app's own.
        EXPECT_STREQ(
            failure.what(),
            "gameIDSelected: NONE, gameIDExcluded: PEXLA2, namespace: , appPackage: com.tavrinlabs.pexla2");
        // Rethrowing does nothing when there is no nested exception, so a throw here proves that
        // the original cause travels inside the outer failure.
        EXPECT_THROW(std::rethrow_if_nested(failure), std::runtime_error);
    }
    // Readable again: the next object loads.
    GamesTavrin::SetCatalogueFileForTest(std::nullopt);
    // The failed load must leave nothing behind that would stop a later one.
    EXPECT_NO_THROW(GamesTavrin(GameID::NONE, GameID::PEXLA2));
}
