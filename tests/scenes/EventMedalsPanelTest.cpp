// The event medals panel in the main menu, headless: the totals, the three groups (current or next event,
// completed, pending) by name, an entry with one medal per year, the latest first and selected, whose
// postcards come from the tests' image server and cross-fade when another year is tapped, the detail
// view, and the list of all 28 events before the game server ever answered.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "challenges/EventDetailPanel.h"
#include "challenges/EventListItemMgr.h"
#include "challenges/EventMedalItemMgr.h"
#include "challenges/EventMgr.h"
#include "challenges/EventPanel.h"
#include "challenges/UserEventHistory.h"
#include "core/CryptoMgr.h"
#include "core/InternetChecker.h"
#include "core/MyScenes.h"
#include "core/Tavrin.h"
#include "core/TavrinPrefs.h"
#include "engine/Headless.h"
#include "engine/Object.h"
#include "engine/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Resources.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDriver.h"
#include "online/EventHistory.h"
#include "online/WebImageCrossFade.h"
#include "online/WebImageHelper.h"
#include "platform/CivilTime.h"
#include "platform/Localization.h"
#include "platform/Settings.h"
#include "progress/UserMgr.h"
#include "shell/MainScene.h"
#include "shell/TutorialExperiment.h"
#include "tests/fixtures/LoopbackServer.h"
#include "tests/fixtures/ReportLog.h"
#include "tests/fixtures/TestPictures.h"
#include "widgets/NumberCounter.h"

namespace {

using engine::UiDriver;
using Id = EventMgr::EventId;

constexpr const char* kHistoryButton = "Canvas/EventHistoryButton";
constexpr const char* kPanel = "Dialogs/EventHistoryPanel";
constexpr const char* kContent = "Dialogs/EventHistoryPanel/Panel/Viewport/Content";
constexpr const char* kDetail = "Dialogs/EventHistoryPanel/EventDetailPanel";

std::string Png() {
    return {reinterpret_cast<const char*>(pexla_test::kPng), sizeof(pexla_test::kPng)};
}

struct EventMedalsPanelTest : ::testing::Test {
    engine::Headless app{1.0 / 60.0};
    pexla_test::LoopbackServer server;
    pexla_test::ReportLog reports;
    EventPanel* panel = nullptr;

    void SetUp() override {
        server.Get("/probe", [](const httplib::Request&, httplib::Response& res) { res.status = 200; });
        for (const char* name : {"ev_03_08.png", "ev_03_09.png", "ev_04.png", "ev_22.png"}) {
            server.Get(
                std::string("/G12/events/") + name,
                [](const httplib::Request&, httplib::Response& res) { res.set_content(Png(), "image/png"); });
        }
        platform::Settings::SetForTest("probeUrl", server.Url("/probe"));
        platform::Settings::SetForTest(WebImageHelper::SETTING_URL_IMAGE_ROOT,
                                       CryptoMgr::Instance().Encrypt(server.Url("/")));
        platform::Settings::SetForTest(WebImageHelper::SETTING_URL_IMAGE_ROOT_FALLBACK,
                                       CryptoMgr::Instance().Encrypt(server.Url("/fb/")));
        // The medal pictures the items and the detail view name.
        for (int id = 0; id <= EventMgr::LAST_EVENT_ID; ++id) {
            for (const char* tier : {"_gold", "_silver", "_bronze"}) {
                const std::string path =
                    "Sprites/medals/medal_" + std::string(id < 10 ? "0" : "") + std::to_string(id) + tier;
                engine::Resources::RegisterSprite(path, 64, 64);
            }
        }
        UserMgr::SetUserGameID(42, std::string("Ana"));
        TavrinPrefs::SetString(TutorialExperiment::SP_FIRST_RUN_VARIANT, "control", true);
        Tavrin::SetServerTimeZoneOffsetMinutes(0);
    }

    static void SetServerDay(int year, int month, int day) {
        Tavrin::SetServerTime(platform::CivilTime{year, month, day, 12, 0}.ToUnixMs());
    }
    static void Completed(Id id, int year, int stars) {
        UserEventHistory::SetUserEventCompleted(static_cast<int>(id), year, stars);
    }

    // Real transfers against frames that cost nothing: bounded in real time.
    bool StepUntil(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            app.Step(1);
        }
        return true;
    }

    MainScene* OpenMenu() {
        engine::SceneManager::LoadScene(static_cast<int>(MyScenes::MAIN_MENU));
        app.Step(2);
        if (engine::Object* popups = engine::Object::Find("UnlockPopups"))
            popups->SetActive(false);
        panel = engine::FindObjectOfType<EventPanel>(true);
        return engine::FindObjectOfType<MainScene>();
    }
    // The menu with its history button, then the panel through it.
    void Open(bool online = false) {
        ASSERT_NE(OpenMenu(), nullptr);
        ASSERT_NE(panel, nullptr);
        if (online) {
            InternetChecker::Instance();
            ASSERT_TRUE(StepUntil([] { return InternetChecker::IsConnected(); }));
        }
        ASSERT_TRUE(UiDriver::Press(kHistoryButton)) << UiDriver::LastFailure();
        ASSERT_TRUE(UiDriver::IsShown(kPanel));
        app.Step(2);
        ASSERT_TRUE(panel->IsLoaded());
    }

    // The list as text: each title row's text and each entry's name, in order.
    static std::vector<std::string> List() {
        std::vector<std::string> items;
        for (engine::Object* row : engine::Object::Find(kContent, true)->Children()) {
            if (auto* entry = row->GetComponent<EventListItemMgr>())
                items.push_back(entry->nameText->GetText());
            else
                items.push_back(row->GetComponentInChildren<engine::Text>(true)->GetText());
        }
        return items;
    }
    static EventListItemMgr* Entry(Id id) {
        for (engine::Object* row : engine::Object::Find(kContent, true)->Children()) {
            auto* entry = row->GetComponent<EventListItemMgr>();
            if (entry != nullptr && entry->currentEventId == id)
                return entry;
        }
        return nullptr;
    }
    static std::vector<EventMedalItemMgr*> Medals(const EventListItemMgr& entry) {
        std::vector<EventMedalItemMgr*> medals;
        for (engine::Object* item : entry.content->Children())
            medals.push_back(item->GetComponent<EventMedalItemMgr>());
        return medals;
    }
    static bool LooksSelected(const EventMedalItemMgr& item) {
        const auto scale = item.GetComponent<engine::RectTransform>()->LocalScale();
        return scale.x == 1.0f && scale.y == 1.0f &&
               item.iconImage->GetColor() == EventMedalItemMgr::ActiveMedalColor &&
               item.yearText->GetColor() == EventMedalItemMgr::ActiveYearColor;
    }
    static bool LooksUnselected(const EventMedalItemMgr& item) {
        const auto scale = item.GetComponent<engine::RectTransform>()->LocalScale();
        return scale.x == 0.95f && scale.y == 0.95f && scale.z == 1.0f &&
               item.iconImage->GetColor() == EventMedalItemMgr::InactiveMedalColor &&
               item.yearText->GetColor() == EventMedalItemMgr::InactiveYearColor;
    }
    // The names of the events under "Pending", in the order shown.
    static std::vector<std::string> Pending() {
        const std::vector<std::string> list = List();
        std::vector<std::string> pending;
        bool in = false;
        for (const std::string& item : list) {
            if (in)
                pending.push_back(item);
            in = in || item == "Pending";
        }
        return pending;
    }
    static std::vector<std::string> AllNamesExcept(std::vector<int> left) {
        std::vector<std::string> names;
        for (const EventPanel::AuxEventData& e : EventPanel::GetAuxEventDataList()) {
            if (std::find(left.begin(), left.end(), static_cast<int>(e.id)) == left.end())
                names.push_back(e.name);
        }
        return names;
    }
};

}  // namespace

// Lunar New Year won with gold in 2024 and with silver in 2025: two medals, 2025 first and selected, and
// its postcard; a tap on 2024 cross-fades to the 2024 postcard and moves the selected look.
TEST_F(EventMedalsPanelTest, TwoYearsShowTwoMedalsTheLatestSelectedAndATapCrossFadesToTheOtherYear) {
    SetServerDay(2026, 6, 10);
    Completed(Id::LUNAR_NEW_YEAR, 2024, 75);
    Completed(Id::LUNAR_NEW_YEAR, 2025, 50);
    Open(true);

    EventListItemMgr* entry = Entry(Id::LUNAR_NEW_YEAR);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->nameText->GetText(), "Lunar New Year");
    EXPECT_FALSE(entry->notCompletedText->ActiveSelf());
    EXPECT_FALSE(entry->lockedIcon->ActiveSelf());
    EXPECT_TRUE(entry->unlockedIcon->ActiveInHierarchy());
    const std::vector<EventMedalItemMgr*> medals = Medals(*entry);
    ASSERT_EQ(medals.size(), 2u);
    EXPECT_EQ(medals[0]->yearText->GetText(), "2025");
    EXPECT_EQ(medals[0]->iconImage->GetSprite().Name(), "medal_03_silver");
    EXPECT_EQ(medals[1]->yearText->GetText(), "2024");
    EXPECT_EQ(medals[1]->iconImage->GetSprite().Name(), "medal_03_gold");
    EXPECT_EQ(entry->currentDisplayYear, 2025);
    EXPECT_EQ(entry->currentDisplayStars, 50);
    EXPECT_TRUE(LooksSelected(*medals[0]));
    EXPECT_TRUE(LooksUnselected(*medals[1]));

    // The 2025 postcard (the year's animal) comes from the image server and fades in.
    WebImageCrossFade* fade = entry->unlockedIconCrossFade.Get();
    ASSERT_NE(fade, nullptr);
    EXPECT_EQ(fade->helperB->fileName, "ev_03_09.png");
    ASSERT_TRUE(StepUntil([&] { return !fade->IsShowingA() && !fade->IsTransitionRunning(); }));
    EXPECT_EQ(fade->imageB->Alpha(), 1.0f);

    ASSERT_NE(medals[1]->GetComponent<engine::Button>(), nullptr);
    medals[1]->GetComponent<engine::Button>()->Press();
    EXPECT_EQ(entry->currentDisplayYear, 2024);
    EXPECT_EQ(entry->currentDisplayStars, 75);
    EXPECT_TRUE(LooksUnselected(*medals[0]));
    EXPECT_TRUE(LooksSelected(*medals[1]));
    EXPECT_EQ(fade->helperA->fileName, "ev_03_08.png");  // Loaded on the hidden layer ...
    EXPECT_TRUE(fade->IsTransitionRunning());
    ASSERT_TRUE(StepUntil([&] { return fade->IsShowingA() && !fade->IsTransitionRunning(); }));
    EXPECT_EQ(fade->imageA->Alpha(), 1.0f);  // ... and blended over the 2025 one.
    EXPECT_EQ(fade->imageB->Alpha(), 0.0f);
    int asked = 0;
    for (const auto& request : server.Requests())
        asked += request.path == "/G12/events/ev_03_08.png" || request.path == "/G12/events/ev_03_09.png";
    EXPECT_EQ(asked, 2);

    // The postcard opens the detail view of the year selected.
    ASSERT_FALSE(UiDriver::IsShown(kDetail));
    entry->unlockedIconButton->Press();
    ASSERT_TRUE(UiDriver::IsShown(kDetail));
    auto* detail = UiDriver::Find<EventDetailPanel>(kDetail);
    EXPECT_EQ(detail->titleText->GetText(), "Lunar New Year");
    EXPECT_EQ(detail->yearText->GetText(), "2024");
    EXPECT_EQ(detail->medalImage->GetSprite().Name(), "medal_03_gold");
    EXPECT_EQ(detail->postcardWebImageHelper->fileName, "ev_03_08.png");
    EXPECT_EQ(detail->postcardWebImageHelper->fallbackFileName, "ev_03.png");

    // The back key closes the detail view first, then the panel; reopened, the panel hides the view.
    app.PressBack();
    app.Step(2);
    EXPECT_FALSE(UiDriver::IsShown(kDetail));
    EXPECT_TRUE(UiDriver::IsShown(kPanel));
    entry->unlockedIconButton->Press();
    app.Step(1);
    engine::Object::Find(kPanel, true)->SetActive(false);
    ASSERT_TRUE(UiDriver::Press(kHistoryButton)) << UiDriver::LastFailure();
    EXPECT_FALSE(UiDriver::IsShown(kDetail));
    EXPECT_EQ(Medals(*Entry(Id::LUNAR_NEW_YEAR)).size(), 2u);  // Built once.
}

// Stars below the event's level count earn no medal: the item and the detail view show the bronze one.
TEST_F(EventMedalsPanelTest, StarsThatEarnNoMedalShowTheBronzeMedal) {
    SetServerDay(2026, 6, 10);
    Completed(Id::LOVE, 2025, 3);  // LOVE has 5 levels.
    Open();
    EventListItemMgr* entry = Entry(Id::LOVE);
    ASSERT_NE(entry, nullptr);
    const std::vector<EventMedalItemMgr*> medals = Medals(*entry);
    ASSERT_EQ(medals.size(), 1u);
    EXPECT_EQ(medals[0]->iconImage->GetSprite().Name(), "medal_04_bronze");
    entry->OnPostcardClicked();
    auto* detail = UiDriver::Find<EventDetailPanel>(kDetail);
    EXPECT_TRUE(UiDriver::IsShown(kDetail));
    EXPECT_EQ(detail->medalImage->GetSprite().Name(), "medal_04_bronze");
    EXPECT_EQ(detail->yearText->GetText(), "2025");
    // No medal is counted for it.
    app.StepSeconds(1.5);
    EXPECT_EQ(panel->bronzeCounter->Value(), 0);
}

// LOVE runs (and was completed last year too): it heads the list under "Current" and only there.
TEST_F(EventMedalsPanelTest, TheCurrentEventIsListedOnlyInTheFirstGroupEvenWhenCompleted) {
    SetServerDay(2026, 2, 15);
    Completed(Id::LOVE, 2025, 15);
    Completed(Id::HALLOWEEN, 2025, 32);
    UserEventHistory::SyncData({EventHistory{22, 2024, 48}, EventHistory{8, 2025, 9}});
    Open();
    std::vector<std::string> expected = {"Current", "Love", "Completed", "Earth", "Halloween", "Pending"};
    for (const std::string& name : AllNamesExcept(
             {static_cast<int>(Id::LOVE), static_cast<int>(Id::HALLOWEEN), static_cast<int>(Id::EARTH)}))
        expected.push_back(name);
    EXPECT_EQ(List(), expected);
    EXPECT_EQ(Medals(*Entry(Id::LOVE)).size(), 1u);
    EXPECT_EQ(Medals(*Entry(Id::HALLOWEEN)).size(), 2u);  // The server's 2024 and the local 2025.

    // Gold: LOVE 15 of 15, HALLOWEEN 48 of 48; silver: HALLOWEEN 32; bronze: EARTH 9 of 9 levels.
    app.StepSeconds(1.5);
    EXPECT_EQ(panel->goldCounter->Value(), 2);
    EXPECT_EQ(panel->silverCounter->Value(), 1);
    EXPECT_EQ(panel->bronzeCounter->Value(), 1);
    EXPECT_EQ(EventPanel::GetMergedMedalCounters(), (std::array<int, 3>{2, 1, 1}));
}

// On 1 February 2026 LOVE has not started: the first title reads "Next".
TEST_F(EventMedalsPanelTest, AnEventNotYetActiveIsListedUnderNext) {
    SetServerDay(2026, 2, 1);
    ASSERT_EQ(EventMgr::Instance()->GetStatus(), EventMgr::EventStatusType::FORTHCOMING);
    Open();
    const std::vector<std::string> list = List();
    ASSERT_GE(list.size(), 2u);
    EXPECT_EQ(list[0], "Next");
    EXPECT_EQ(list[1], "Love");
}

// Without a completed event: no medal counted, everything but the current event pending, no postcard.
TEST_F(EventMedalsPanelTest, AnEmptyHistoryListsEveryOtherEventAsPendingWithoutPostcards) {
    SetServerDay(2026, 6, 10);  // DRAGON runs (from the second Monday of June).
    Open();
    const std::vector<std::string> list = List();
    ASSERT_EQ(list.size(), 2u + 1u + 27u);
    EXPECT_EQ(list[0], "Current");
    EXPECT_EQ(list[1], "Dragon");
    EXPECT_EQ(list[1], EventMgr::Instance()->GetName());
    EXPECT_EQ(Pending(), AllNamesExcept({static_cast<int>(EventMgr::Instance()->GetId())}));
    for (engine::Object* row : engine::Object::Find(kContent, true)->Children()) {
        if (auto* entry = row->GetComponent<EventListItemMgr>()) {
            EXPECT_FALSE(entry->unlockedIcon->ActiveSelf()) << entry->nameText->GetText();
            EXPECT_TRUE(entry->lockedIcon->ActiveSelf());
            EXPECT_TRUE(entry->notCompletedText->ActiveSelf());
            EXPECT_EQ(entry->content->ChildCount(), 0u);
        }
    }
    app.StepSeconds(1.5);
    EXPECT_EQ(panel->goldCounter->Value(), 0);
    EXPECT_EQ(panel->silverCounter->Value(), 0);
    EXPECT_EQ(panel->bronzeCounter->Value(), 0);
    // No postcard was asked for (the menu's preload of the map backgrounds may be under way).
    for (const auto& request : server.Requests())
        EXPECT_EQ(request.path.find("/events/"), std::string::npos) << request.path;
}

// Before the game server ever answered there is no server time and no calendar: the menu keeps its history
// button hidden, and its history action still lists all 28 events by name, none failing.
TEST_F(EventMedalsPanelTest, TheMedalsPanelListsThe28EventsBeforeAnyReply) {
    ASSERT_EQ(Tavrin::GetServerTime(), 0);
    Completed(Id::HALLOWEEN, 2025, 48);
    MainScene* menu = OpenMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(EventMgr::Instance(), nullptr);
    EXPECT_FALSE(UiDriver::IsShown(kHistoryButton));
    menu->ButtonEventHistory_OnClick();
    ASSERT_TRUE(UiDriver::IsShown(kPanel));
    app.Step(2);
    ASSERT_TRUE(panel->IsLoaded());
    std::vector<std::string> expected = {"Completed", "Halloween", "Pending"};
    for (const std::string& name : AllNamesExcept({static_cast<int>(Id::HALLOWEEN)}))
        expected.push_back(name);
    EXPECT_EQ(List(), expected);
    EXPECT_EQ(expected.size(), 3u + 27u);
    EXPECT_FALSE(reports.Contains("Not synchronized with server"));
    EXPECT_EQ(Medals(*Entry(Id::HALLOWEEN)).size(), 1u);
}

// By name in the reader's order, whatever the ids: Spanish accents and ñ do not send a name to the end.
TEST_F(EventMedalsPanelTest, TheEventsAreSortedByTheirNamesInTheLanguageShown) {
    std::vector<std::string> names;
    for (const EventPanel::AuxEventData& e : EventPanel::GetAuxEventDataList())
        names.push_back(e.name);
    ASSERT_EQ(names.size(), 28u);
    EXPECT_EQ(names.front(), "Autumn");
    EXPECT_EQ(names[names.size() - 2], "Wonders");
    EXPECT_EQ(names.back(), "Zodiac");

    platform::Localization::SetLanguage("ES");
    names.clear();
    for (const EventPanel::AuxEventData& e : EventPanel::GetAuxEventDataList())
        names.push_back(e.name);
    const std::vector<std::string> start = {"4 de Julio", "Amor", "Año Nuevo", "Año Nuevo Lunar", "Circo"};
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 5), start);
    const auto at = [&](const std::string& name) {
        return std::find(names.begin(), names.end(), name) - names.begin();
    };
    EXPECT_LT(at("Jurásico"), at("Maestro"));
    EXPECT_LT(at("Océano"), at("Otoño"));
    EXPECT_LT(at("Otoño"), at("Prehistoria"));
}

// A tap is handled once: the postcard's and the medals' handlers are never added twice, also when an entry
// is filled again.
TEST_F(EventMedalsPanelTest, EachTapHasOneHandler) {
    SetServerDay(2026, 6, 10);
    Completed(Id::HALLOWEEN, 2025, 48);
    Open();
    EventListItemMgr* entry = Entry(Id::HALLOWEEN);
    ASSERT_NE(entry, nullptr);
    entry->SetData(Id::HALLOWEEN, entry->eventDetailPanel.Get());
    EXPECT_EQ(entry->unlockedIconButton->OnClick().ListenerCount(), 1u);
    for (EventMedalItemMgr* medal : Medals(*entry))
        EXPECT_EQ(medal->GetComponent<engine::Button>()->OnClick().ListenerCount(), 1u);
}
