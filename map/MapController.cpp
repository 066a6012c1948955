// The sectioned map's controller: numbering, stars and locks, the scroll to the level to play, the start
// of a level.
#include "map/MapController.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

#include <fmt/format.h>

#include "board/ThemeMgr.h"
#include "core/DifficultyMgr.h"
#include "core/GameData.h"
#include "core/GameModeMgr.h"
#include "core/LevelData.h"
#include "core/MyScenes.h"
#include "core/PageMgr.h"
#include "core/RunState.h"
#include "core/SFX_Manager.h"
#include "core/SceneMgr.h"
#include "core/Tavrin.h"
#include "core/ToastMgr.h"
#include "engine/Object.h"
#include "engine/anim/Tweens.h"
#include "map/LevelButtonProperties.h"
#include "map/MapMgr.h"
#include "map/PageButtonGroup.h"
#include "progress/UserMgr.h"

namespace {

using Mode = GameModeMgr::Mode;

// Registration is a side effect of initialising this constant, so it happens during static
// initialisation; the value itself is not used for any decision.
const bool kRunStateRegistered = RunState::Register(&MapController::ResetForTest);

// The section number a live section is named with.
int SectionNumber(const engine::Object& section) {
    const std::string& name = section.Name();
    std::size_t used = 0;
    const int number = std::stoi(name, &used);
    // std::stoi stops quietly at the first character it cannot use: "3b" yields 3 with used at 1.
    // Comparing with the full length rejects such names instead of numbering the map from them.
    if (used != name.size())
        throw std::invalid_argument("Not a section number: " + name);
    return number;
}

}  // namespace

void MapController::ResetForTest() {
    (void)kRunStateRegistered;
    instance.Reset();
    currentLevel = 1;
    topPassedLevel = 0;
}

void MapController::Awake() {
    MapController* live = instance.Get();
    if (live != nullptr && live != this)
        engine::Destroy(GetObject());
    else
        instance = this;
    // Read on waking, not in Start, because InitializeMap may run before Start and compares each
    // level with topPassedLevel.
    currentLevel = MapMgr::GetLastLevelStarted();
    topPassedLevel = UserMgr::GetMaxLevelCompleted();
}

// Gathers what the map needs but builds nothing; the numbering happens in InitializeMap, which can
// run earlier and so has its own fallbacks for the progress, the maker and the content.
void MapController::Start() {
    gameProgress = UserMgr::GetGameProgress();
    Tavrin::LogD("Map controller started");
    if (!mapMaker)
        mapMaker = GetComponent<MapMaker>();
    if (!mapMaker) {
        Tavrin::LogE("No <MapMaker> component. Add <MapMaker.>");
        return;
    }
    if (mapMaker->Sections().empty())
        Tavrin::LogE("No Maps. Add Biomes to MapMaker.");
    content = GetComponent<engine::RectTransform>();
    if (!content)
        Tavrin::LogE("No RectTransform component. Use RectTransform for MapMaker.");
}

// The animated scroll is a tween tagged with this controller as its target, which is how this call
// finds it.
void MapController::OnDisable() {
    engine::Tweens::KillByTarget(this);
}

void MapController::OnDestroy() {
    engine::Tweens::KillByTarget(this);
    // A duplicate destroyed from Awake also passes through here; the test keeps it from clearing
    // the handle of the controller that stays live.
    if (instance.Get() == this)
        instance.Reset();
}

void MapController::InitializeMap(bool scrollToActive) {
    // The manager builds the map as it starts, which may come before this controller's own start.
    if (gameProgress.empty())
        gameProgress = UserMgr::GetGameProgress();
    const int totalLevels = PageMgr::GetTotalLevels();
    // A missing maker is tolerated: the section list stays empty, no button is numbered and
    // firstLevel stays 1.
    MapMaker* maker = mapMaker ? mapMaker.Get() : GetComponent<MapMaker>();
    std::vector<engine::Object*> sections;
    if (maker != nullptr)
        sections = maker->Sections();
    // The list was copied into a local vector, so reversing it leaves the maker's own order alone.
    if (vertical)
        std::reverse(sections.begin(), sections.end());  // The bottom section first.

    // A button's index in this list is its offset from firstLevel, so entries left from an earlier
    // build would shift the numbers. The active button is dropped too, since the new sections may
    // not contain the level to play.
    mapLevelButtons.clear();
    activeButton.Reset();
    for (engine::Object* section : sections) {
        // Numbering runs on across sections by position alone. The numbers agree with the section
        // names as long as each section brings its full MAX_LEVELS_IN_MAP buttons.
        if (PageButtonGroup* group = section->GetComponentInChildren<PageButtonGroup>(true))
            mapLevelButtons.insert(mapLevelButtons.end(), group->buttons.begin(), group->buttons.end());
    }

    // The lowest section comes first in the list; its name is the one read, and the one a failure names.
    firstLevel = 1;
    if (!sections.empty()) {
        const engine::Object& lowest = *sections.front();
        try {
            // With 35 levels to a section, a lowest section named "3" gives (3 - 1) * 35 + 1 = 71.
            firstLevel = (SectionNumber(lowest) - 1) * PageMgr::MAX_LEVELS_IN_MAP + 1;
        } catch (const std::exception& e) {
            Tavrin::HandleException(e, "Invalid Biome Name: " + lowest.Name());
            firstLevel = 1;
        }
    }

    // The click listeners hold a handle, not a raw pointer, so a press arriving after the
    // controller is gone does nothing.
    const engine::Handle<MapController> self(this);
    for (std::size_t i = 0; i < mapLevelButtons.size(); ++i) {
        // A dead button is skipped but still uses up its index, so the levels after it keep their
        // numbers.
        LevelButton* button = mapLevelButtons[i].Get();
        if (button == nullptr)
            continue;
        const int level = firstLevel + static_cast<int>(i);
        engine::Button* clickable = button->button.Get();
        // The map is rebuilt when sections are swapped; without clearing, one press would run the
        // listeners of earlier builds as well, with their old levels.
        if (clickable != nullptr)
            clickable->OnClick().Clear();
        engine::Text* number = button->numberText.Get();
        if (number != nullptr)
            number->SetText(level > totalLevels ? std::string() : std::to_string(level));
        // With 80 levels in total and firstLevel 71, index 9 shows level 80 and index 10 onwards
        // is hidden. Skipping the rest also avoids asking for a progress digit of a level that
        // does not exist.
        if (level > totalLevels) {
            button->GetObject()->SetActive(false);
            continue;
        }
        // Undoes the hiding done by an earlier build in which this button lay beyond the last
        // level.
        button->GetObject()->SetActive(true);
        int theme = 0;
        // A theme failure is reported and contained per button: the level stays playable with
        // theme 0 and the loop goes on.
        try {
            const LevelButtonProperties* props = button->properties.Get();
            if (props == nullptr)
                throw std::runtime_error("The button has no theme properties");
            theme = props->GetThemeID();
        } catch (const std::exception& e) {
            Tavrin::HandleException(e, "Lvl: " + std::to_string(level));
            theme = 0;
        }
        if (clickable != nullptr) {
            clickable->OnClick().Add([self, level, theme] {
                if (MapController* c = self.Get())
                    c->LevelButton_OnClick(level, theme);
            });
        }
        // With topPassedLevel 12, levels 1 to 12 are passed, 13 is the active one, and 14 upwards
        // are neither.
        SetButtonActive(static_cast<int>(i), level == topPassedLevel + 1, topPassedLevel >= level);
    }

    parentCanvas = GetComponentInParent<engine::Canvas>();
    sRect = GetComponentInParent<engine::ScrollRect>();
    if (!content)
        content = GetComponent<engine::RectTransform>();
    // Both the caller and the component's own setting must ask for the scroll.
    if (!scrollToActive || !scrollToActiveButton)
        return;
    if (animatedScroll)
        StartRoutine(SetMapPositionToActiveButton());
    else
        SetMapPositionToActiveButtonDirect();
}

// sceneNumber is the zero-based index in mapLevelButtons, not a level. Passing active as false
// does not clear an activeButton set earlier; InitializeMap does that before its loop.
void MapController::SetButtonActive(int sceneNumber, bool active, bool isPassed) {
    if (sceneNumber < 0 || static_cast<std::size_t>(sceneNumber) >= mapLevelButtons.size())
        return;
    LevelButton* button = mapLevelButtons[static_cast<std::size_t>(sceneNumber)].Get();
    if (button == nullptr)
        return;
    int stars = 0;
    try {
        // The progress text is indexed by the level itself: with firstLevel 71, index 4 reads
        // character 75, and a '3' there means three stars.
        const int levelID = firstLevel + sceneNumber;
        // The negative test comes before the cast, which would turn a negative level into a huge
        // index.
        if (levelID < 0 || static_cast<std::size_t>(levelID) >= gameProgress.size())
            throw std::out_of_range(fmt::format("No progress digit for level {0}", levelID));
        const char digit = gameProgress[static_cast<std::size_t>(levelID)];
        if (digit < '0' || digit > '9')
            throw std::invalid_argument(fmt::format("Progress of level {0} is '{1}'", levelID, digit));
        stars = digit - '0';
    } catch (const std::exception& e) {
        // Bad or short progress costs this button its stars; its active and passed state are still
        // applied below.
        Tavrin::HandleException(e);
        stars = 0;
    }
    button->SetState(active, stars, isPassed);
    if (active)
        activeButton = button;
}

// Returns the button's place along the scroll axis as a fraction of the content's length less one
// section. The result is not clamped here and can fall outside 0 to 1.
float MapController::ActiveButtonTarget() const {
    const engine::RectTransform* box = content.Get();
    const LevelButton* button = activeButton.Get();
    const MapMaker* maker = mapMaker.Get();
    if (box == nullptr || button == nullptr || maker == nullptr)
        return 0.0f;
    const auto* rect = button->GetComponent<engine::RectTransform>();
    const std::size_t count = maker->Sections().size();
    // With a single section, b below would be zero and the final division would fail.
    if (rect == nullptr || count < 2)
        return 0.0f;
    const float n = static_cast<float>(count);
    const engine::Vector2 local = box->InverseTransformPoint(rect->WorldRect().Center());
    const float p = vertical ? local.y : local.x;
    const float extent = vertical ? box->Height() : box->Width();
    // With 5 sections and an extent of 5000, b is 4 * 1000 = 4000 and the offset b / (2 * 5) is
    // 400. A button at 2400 gives (2400 - 400) / 4000 = 0.5, one at 0 gives -0.1.
    const float b = (n - 1.0f) * (extent / n);
    return (p - b / (2.0f * n)) / b;
}

void MapController::SetMapPositionToActiveButtonDirect() {
    // Brings the layout up to date first, because the target is computed from the button's and the
    // content's current rectangles.
    engine::Canvas::ForceUpdateCanvases();
    engine::ScrollRect* scroll = sRect.Get();
    if (scroll == nullptr) {
        Tavrin::LogD("no scrolling rect");
        return;
    }
    if (activeButton.Get() == nullptr) {
        Tavrin::LogW("no active button in map");
        return;
    }
    const float target = ActiveButtonTarget();
    if (vertical)
        scroll->SetVerticalNormalizedPosition(target);
    else
        scroll->SetHorizontalNormalizedPosition(target);
}

engine::Routine MapController::SetMapPositionToActiveButton() {
    co_await engine::WaitSeconds(SCROLL_DELAY_SECONDS);
    // The handles are resolved after the wait, so a scroll view or button lost in the meantime is
    // caught here.
    engine::ScrollRect* scroll = sRect.Get();
    if (scroll == nullptr) {
        Tavrin::LogD("no scrolling rect");
        co_return;
    }
    if (activeButton.Get() == nullptr) {
        Tavrin::LogW("no active button in map");  // No level to play among the live sections.
        co_return;
    }
    // An earlier scroll still running would write to the same position and fight the new one.
    engine::Tweens::KillByTarget(this);
    const float target = ActiveButtonTarget();
    const float from =
        vertical ? scroll->VerticalNormalizedPosition() : scroll->HorizontalNormalizedPosition();
    // The callback captures the scroll view's handle and a copy of the axis, so it needs nothing
    // from the controller while the tween runs.
    const engine::Handle<engine::ScrollRect> handle(scroll);
    const bool onVertical = vertical;
    engine::Tweens::Float(from, target, SCROLL_SECONDS, [handle, onVertical](float value) {
        engine::ScrollRect* s = handle.Get();
        if (s == nullptr)
            return;
        // ActiveButtonTarget can go beyond the ends, for instance -0.1 near the start; the bound
        // stops the view at the edge.
        const float bounded = std::clamp(value, 0.0f, 1.0f);
        if (onVertical)
            s->SetVerticalNormalizedPosition(bounded);
        else
            s->SetHorizontalNormalizedPosition(bounded);
    }).SetTarget(this);
}

void MapController::SetControlActivity(bool activity) {
    for (const auto& handle : mapLevelButtons) {
        if (LevelButton* button = handle.Get())
            button->SetClickable(activity);
    }
}

void MapController::LevelButton_OnClick(int levelID, int themeID) {
    // Set before any check, so it names the pressed level even when the start fails below.
    currentLevel = levelID;
    SFX_Manager::PlayClick();
    Tavrin::LogD("load level: " + std::to_string(levelID));
    SceneMgr* loader = SceneMgr::Instance();
    // Leaving here, before the saved board is touched, keeps the player's board when no scene
    // could be loaded anyway.
    if (loader == nullptr)
        return;
    ThemeMgr::SetMapThemeID(themeID);
    const DifficultyMgr::Difficulty difficulty = DifficultyMgr::GetDifficulty(Mode::MAP);
    // This map has no overwrite prompt: a board of another level gives way to the pressed one. Removed
    // first, so that the check below does not take it for a damaged file.
    int savedLevel = -1;
    // An unreadable file counts as no known level, so it is not deleted below and is left to
    // EnsureLevelData.
    try {
        savedLevel = LevelData::ReadData_Level_ID(Mode::MAP);
    } catch (const std::exception& e) {
        Tavrin::HandleException(e, "Map board file unreadable");
        savedLevel = -1;
    }
    // With a board of level 12 saved, pressing 13 deletes it, while pressing 12 keeps it.
    if (savedLevel > 0 && savedLevel != levelID)
        LevelData::DeleteFile(Mode::MAP);
    if (!LevelData::EnsureLevelData(Mode::MAP, difficulty, levelID)) {
        if (ToastMgr* toasts = ToastMgr::Instance())
            toasts->ShowMessage("Invalid data", ToastMgr::MessageSeverity::ERROR);
        return;
    }
    // The level data is handed over before the scene load is requested; on the failure path above,
    // neither happens and the player stays on the map.
    GameData::Instance().SetData(Mode::MAP, difficulty, levelID);
    loader->LoadScene(MyScenes::GAMEPLAY);
}
