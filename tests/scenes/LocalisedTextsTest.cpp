// Every text a player sees goes through the localisation tables: the built scenes (and their dialogs,
// shown one at a time) are walked in English and in Spanish; a key looked up that either table lacks, a
// text with words that reads the same in both languages (a literal), or an English text on the Spanish
// screen fails. Both tables hold the same keys. Set PEXLA_DUMP_KEYS=FILE to write the keys a table lacks,
// with their English fallbacks, as JSON.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "board/WinPanel.h"
#include "challenges/EventMgr.h"
#include "core/CryptoMgr.h"
#include "core/DifficultyMgr.h"
#include "core/GameData.h"
#include "core/LevelData.h"
#include "core/MyScenes.h"
#include "core/Tavrin.h"
#include "core/TavrinPrefs.h"
#include "engine/Headless.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/ui/Text.h"
#include "online/TavrinLoginMgr.h"
#include "online/WSErrors.h"
#include "platform/CivilTime.h"
#include "platform/Files.h"
#include "platform/Localization.h"
#include "progress/AchievementMgr.h"
#include "progress/BadgeMgr.h"
#include "progress/Rank.h"
#include "progress/UserMgr.h"
#include "progress/UserStatsMgr.h"
#include "shell/TutorialExperiment.h"
#include "shell/TutorialStepCatalog.h"
#include "tests/fixtures/PuzzleStoreSupport.h"

namespace {

using platform::Localization;
using Texts = std::map<std::string, std::string>;  // Object path to text.

std::map<std::string, std::string> Table(const char* language) {
    const auto text = platform::Files::ReadAll(platform::ResourceFolder::Resolve("localization") /
                                               (std::string(language) + ".json"));
    std::map<std::string, std::string> table;
    if (!text)
        return table;
    const auto root = nlohmann::json::parse(*text, nullptr, false);
    if (!root.is_object())
        return table;
    for (auto it = root.begin(); it != root.end(); ++it) {
        if (it.value().is_string())
            table[it.key()] = it.value().get<std::string>();
    }
    return table;
}

// Words: two letters in a row. Numbers, times, signs and single letters are no words.
bool HasWords(const std::string& text) {
    static const std::regex words("[A-Za-z\\xC0-\\xFF]{2}");
    return std::regex_search(text, words);
}

void Collect(Texts& out) {
    for (engine::Text* text : engine::FindObjectsOfType<engine::Text>(true)) {
        if (!text->GetText().empty())
            out[text->GetObject()->Path()] = text->GetText();
    }
}

// The screen as built, then each dialog of its dialog canvas shown on its own.
void CollectScreen(engine::Headless& app, Texts& out) {
    app.Step(3);
    Collect(out);
    engine::Object* dialogs = engine::Object::Find("Dialogs", true);
    if (dialogs == nullptr)
        return;
    for (engine::Object* dialog : dialogs->Children()) {
        if (dialog->ActiveSelf())
            continue;
        dialog->SetActive(true);
        app.Step(2);
        Collect(out);
        if (engine::Object* again = engine::Object::Find(dialog->Path(), true))
            again->SetActive(false);
        app.Step(1);
    }
}

// The texts the code builds from tables, asked for directly: every win title, rank, tutorial step, badge,
// web-service message, event name and difficulty.
void AskTheCatalogues() {
    for (int score = 0; score < 10; ++score)
        WinPanel::GetWinningTitle(score, 3);
    for (int level = 0; level <= 3000; level += 10)
        Rank::GetRankTitle(level);
    for (auto entry : {TutorialEntryPoint::Basics, TutorialEntryPoint::Techniques}) {
        for (int step = 0; step < 12; ++step)
            TutorialStepCatalog::GetStep(entry, step);
    }
    for (int id = 0; id < BadgeMgr::BADGE_COUNT; ++id) {
        BadgeMgr::GetTitle(static_cast<BadgeMgr::BadgeId>(id));
        BadgeMgr::GetDescription(static_cast<BadgeMgr::BadgeId>(id));
    }
    for (int code = -10; code < 20; ++code)
        WSErrors::GetMessage(code);
    for (int event = 0; event <= static_cast<int>(EventMgr::EventId::WINTER); ++event)
        EventMgr::GetName(event);
    for (int d = 0; d <= 5; ++d)
        DifficultyMgr::GetDifficultyTranslation(static_cast<DifficultyMgr::Difficulty>(d));
    AchievementMgr::GetPendingList();
    for (int tip = 0; tip < 20; ++tip)
        UserStatsMgr::GetWeeklyImprovementTip(static_cast<float>(tip) / 20.0f);
    for (int hint = 0; hint <= 23; ++hint)
        Localization::TryTranslate("Splash/hint" + std::to_string(hint));
    // The rank dialog of the map and the reminders, with the fallbacks their code gives.
    for (int rank = 0; rank < Rank::RANK_COUNT; ++rank) {
        const std::string nn = (rank < 10 ? "0" : "") + std::to_string(rank);
        Localization::Translate("Ranks/Description/rank" + nn, "You advanced to a new rank!");
        Localization::Translate("Ranks/Footer/rank" + nn, "Keep going, greater challenges await!");
    }
    Localization::Translate("Notifications/EventStart/Title", "New event!");
    Localization::Translate("Notifications/EventStart/Body", "The event is live. Come play!");
    Localization::Translate("Notifications/DailyChallenge/Title", "Daily Challenge!");
    Localization::Translate("Notifications/DailyChallenge/Body", "A new day is unlocked. Come play!");
}

// The account scene at every step, the confirmation in its three forms and the link's progress; the
// signed-in steps with a player who has an account. The player is reset afterwards.
void WalkLogin(engine::Headless& app, Texts& out) {
    using Step = TavrinLoginMgr::LoginStep;
    TavrinPrefs::SetString(TavrinLoginMgr::SP_MAIL_TO_VERIFY, "player@example.com", true);
    engine::SceneManager::LoadScene(static_cast<int>(MyScenes::TVR_LOGIN));
    app.Step(3);
    auto* mgr = engine::FindObjectOfType<TavrinLoginMgr>();
    if (mgr == nullptr) {
        ADD_FAILURE() << "no account scene";
        return;
    }
    const auto show = [&](Step step) {
        mgr->SetStep(step, true);
        app.Step(2);
        Collect(out);
    };
    for (int step = 0; step < static_cast<int>(Step::CONFIRM); ++step)
        show(static_cast<Step>(step));
    for (auto action : {TavrinLoginMgr::ConfirmAction::CREATE, TavrinLoginMgr::ConfirmAction::LOAD,
                        TavrinLoginMgr::ConfirmAction::LINK}) {
        TavrinPrefs::SetInt(TavrinLoginMgr::SP_MAIL_CONFIRM_ACTION, static_cast<int>(action), true);
        show(Step::CONFIRM);
    }
    mgr->ShowLinkAccountProgress();
    app.Step(1);
    Collect(out);
    UserMgr::SetUserGameID(12, "BoldEagle7");
    UserMgr::SetAlternativeID(CryptoMgr::EncryptECB("player@example.com"));
    for (int step = static_cast<int>(Step::FINISHED); step < TavrinLoginMgr::STEP_COUNT; ++step)
        show(static_cast<Step>(step));
    UserMgr::ResetPlayer();
    TavrinLoginMgr::ClearPrefs();
}

struct Walked {
    Texts texts;
    std::map<std::string, Localization::Lookup> lookups;
};

Walked WalkIn(const char* language) {
    Localization::SetLanguage(language);
    Localization::StartRecordingLookups();
    Walked walked;
    {
        engine::Headless app;
        pexla_test::OnePuzzleStore store;
        TavrinPrefs::SetString(TutorialExperiment::SP_FIRST_RUN_VARIANT, "control", true);
        engine::SceneManager::LoadScene(static_cast<int>(MyScenes::SPLASH));
        app.Step(2);
        Collect(walked.texts);
        engine::SceneManager::LoadScene(static_cast<int>(MyScenes::MAIN_MENU));
        app.Step(1);
        CollectScreen(app, walked.texts);
        EXPECT_TRUE(
            LevelData::EnsureLevelData(GameModeMgr::Mode::CLASSIC, DifficultyMgr::Difficulty::EASY, 5));
        GameData::Instance().SetData(GameModeMgr::Mode::CLASSIC, DifficultyMgr::Difficulty::EASY, 5);
        engine::SceneManager::LoadScene(static_cast<int>(MyScenes::GAMEPLAY));
        app.Step(1);
        CollectScreen(app, walked.texts);
        for (const char* panel : {"Canvas/StarBackPanel", "Canvas/GameOverPanel", "Canvas/RefillGemsPanel"}) {
            if (engine::Object* p = engine::Object::Find(panel, true)) {
                p->SetActive(true);
                app.Step(1);
                Collect(walked.texts);
                p->SetActive(false);
            }
        }
        engine::SceneManager::LoadScene(static_cast<int>(MyScenes::TUTORIAL));
        app.Step(3);
        Collect(walked.texts);
        // The event scene needs a running event: LOVE 2026, then no calendar again.
        Tavrin::SetServerTimeZoneOffsetMinutes(0);
        Tavrin::SetServerTime(platform::CivilTime{2026, 2, 15, 12, 0}.ToUnixMs());
        engine::SceneManager::LoadScene(static_cast<int>(MyScenes::EVENT));
        app.Step(1);
        CollectScreen(app, walked.texts);
        TavrinPrefs::DeleteKey(Tavrin::SP_SERVER_TIME);
        Tavrin::serverTime = 0;
        EventMgr::_instance.reset();
        WalkLogin(app, walked.texts);
        AskTheCatalogues();
    }
    walked.lookups = Localization::RecordedLookups();
    return walked;
}

// Texts that are the same in every language: the game's name and what the player or the data wrote.
bool SameInEveryLanguage(const std::string& path, const std::string& text) {
    static const std::set<std::string> kNames = {"pexla", "TEST MODE"};
    if (kNames.count(text) != 0)
        return true;
    // The language list names each language in its own words; the version line; the developer's panel of
    // the test build.
    if (path.find("LanguagePanel/") != std::string::npos || path.find("/Version") != std::string::npos ||
        path.find("DebugMgr/") != std::string::npos)
        return true;
    // The account scene's nickname and address are the player's.
    return path.find("/NicknameText") != std::string::npos || path.find("/EmailText") != std::string::npos ||
           path.find("/EmailInput/Text") != std::string::npos;
}

TEST(LocalisedTexts, BothTablesHoldTheSameKeysWithTexts) {
    const auto en = Table("en");
    const auto es = Table("es");
    ASSERT_FALSE(en.empty());
    for (const auto& [key, text] : en) {
        EXPECT_EQ(es.count(key), 1u) << key << " is missing in es.json";
        EXPECT_FALSE(text.empty()) << key;
    }
    for (const auto& [key, text] : es) {
        EXPECT_EQ(en.count(key), 1u) << key << " is missing in en.json";
        EXPECT_FALSE(text.empty()) << key;
    }
    EXPECT_EQ(Localization::NativeName("EN"), "English");
    EXPECT_EQ(Localization::NativeName("ES"), "Español");
}

TEST(LocalisedTexts, EveryTextOfTheScreensComesFromBothTables) {
    const auto en = Table("en");
    const auto es = Table("es");
    const Walked english = WalkIn("EN");
    const Walked spanish = WalkIn("ES");

    nlohmann::ordered_json missing = nlohmann::ordered_json::object();
    for (const Walked* walked : {&english, &spanish}) {
        for (const auto& [key, lookup] : walked->lookups) {
            if (en.count(key) == 0 || es.count(key) == 0)
                missing[key] = en.count(key) != 0 ? en.at(key) : lookup.fallback;
        }
    }
    for (const auto& [key, text] : missing.items())
        ADD_FAILURE() << "key " << key << " (\"" << text.get<std::string>() << "\") is missing in a table";
    if (const char* dump = std::getenv("PEXLA_DUMP_KEYS"))
        std::ofstream(dump) << missing.dump(2) << "\n";

    std::set<std::string> spanishValues;
    for (const auto& [key, text] : es)
        spanishValues.insert(text);
    for (const auto& [path, text] : spanish.texts) {
        if (!HasWords(text) || SameInEveryLanguage(path, text))
            continue;
        const auto inEnglish = english.texts.find(path);
        if (inEnglish != english.texts.end() && inEnglish->second == text && spanishValues.count(text) == 0)
            ADD_FAILURE() << path << " shows \"" << text << "\" in both languages";
        for (const auto& [key, value] : en) {
            if (value == text && es.count(key) != 0 && es.at(key) != text)
                ADD_FAILURE() << path << " shows the English \"" << text << "\" on the Spanish screen";
        }
    }
}

}  // namespace
