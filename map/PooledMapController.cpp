// One level-map page: its buttons, the start of a map level, the master levels' fade-in.
#include "map/PooledMapController.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <stdexcept>

#include <fmt/format.h>

#include "ads/AdsSetup.h"
#include "board/Lives.h"
#include "board/ThemeMgr.h"
#include "core/DifficultyMgr.h"
#include "core/GameData.h"
#include "core/GameModeMgr.h"
#include "core/LevelData.h"
#include "core/LevelMgr.h"
#include "core/MyScenes.h"
#include "core/PageMgr.h"
#include "core/SFX_Manager.h"
#include "core/SaveFileLines.h"
#include "core/SceneMgr.h"
#include "core/SudokuTokenizer.h"
#include "core/Tavrin.h"
#include "engine/Time.h"
#include "engine/anim/Ease.h"
#include "engine/anim/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "map/LevelButtonProperties.h"
#include "map/MapAnimationsMgr.h"
#include "map/Map_Events.h"
#include "map/ScrollLimiter.h"
#include "progress/UserMgr.h"

namespace {
using Mode = GameModeMgr::Mode;
constexpr const char* kPerfTag = "MapPerf";
}  // namespace

void PooledMapController::Awake() {
    // Both values are copied into members here, and InitializeMap and SetButtonActive work from
    // those copies, so progress made later does not show on this page until another instance
    // wakes.
    maxLevelCompleted = UserMgr::GetMaxLevelCompleted();
    gameProgress = UserMgr::GetGameProgress();
}

void PooledMapController::Start() {
    Tavrin::LogD("Map controller started");
    if (!biome) {
        Tavrin::LogE("No Biome related");
        return;
    }
    content = GetComponent<engine::RectTransform>();
    if (!content) {
        Tavrin::LogE("No RectTransform component. Use RectTransform for MapMaker.");
        return;
    }
    loadingLevel = false;
}

void PooledMapController::OnEnable() {
    // Removing the old token first keeps the page at one subscription, however often it is
    // enabled. The callback holds a handle instead of a bare pointer and tests it on each call, so
    // a page that is gone is passed over.
    MapAnimationsMgr::OnMasterSequenceFinished.Remove(masterToken);
    const engine::Handle<PooledMapController> self(this);
    masterToken = MapAnimationsMgr::OnMasterSequenceFinished.Add(
        [self] {
            if (PooledMapController* c = self.Get())
                c->OnMasterSequenceFinished();
        },
        this);
}

void PooledMapController::OnDisable() {
    MapAnimationsMgr::OnMasterSequenceFinished.Remove(masterToken);
    masterToken = {};
    // Gives up the visual end if this page's map had set it, so the limiter goes back to the
    // highest playable level's Y.
    ScrollLimiter::ClearVisualEndLimitData(currentMapID);
}

// Binds the page to a map and can run again with another one. PooledViewMap::SetData must have
// placed the buttons and set their themes first, because the anchored positions and theme IDs are
// read back here.
void PooledMapController::InitializeMap(int mapID) {
    // Kept because currentMapID is overwritten before the old map's visual end is cleared.
    const int previousMapID = currentMapID;
    currentMapID = mapID;
    const int totalLevels = PageMgr::GetTotalLevels();
    ScrollLimiter::ClearVisualEndLimitData(previousMapID);  // Only when that map had set it.

    // Without a biome the list stays empty and both loops below do nothing.
    mapLevelButtons.clear();
    if (PageButtonGroup* group = biome.Get())
        mapLevelButtons = group->buttons;
    const bool masterPlayed = MapAnimationsMgr::HasPlayedMasterSequence();
    int firstLevel = 1;
    try {
        if (mapID < 1)
            throw std::invalid_argument(fmt::format("Invalid map number {0}", mapID));
        // With 35 levels to a map, map 3 starts at (3 - 1) * 35 + 1 = 71.
        firstLevel = (mapID - 1) * PageMgr::MAX_LEVELS_IN_MAP + 1;
    } catch (const std::exception& e) {
        // A map number below 1 is logged and the page is numbered from level 1. Its lastOfPage is
        // then zero or less, so it cannot report a visual end.
        Tavrin::HandleException(
            e, "Invalid Biome Name: " + (biome ? biome->GetObject()->Name() : std::string()));
        firstLevel = 1;
    }

    // The level after the last completed one, kept within the existing levels: with 500 levels, 12
    // completed gives 13 and 500 completed gives 500, not 501. A negative value counts as nothing
    // completed and gives 1.
    const int targetLevel =
        maxLevelCompleted < 0 ? 1 : std::clamp(maxLevelCompleted + 1, 1, std::max(1, totalLevels));
    const engine::Handle<PooledMapController> self(this);
    for (std::size_t i = 0; i < mapLevelButtons.size(); ++i) {
        LevelButton* button = mapLevelButtons[i].Get();
        // An empty slot still uses up its level number, so the buttons after it keep theirs.
        if (button == nullptr)
            continue;
        const int level = firstLevel + static_cast<int>(i);
        engine::Button* clickable = button->button.Get();
        // The same buttons serve one map after another. Without this, a press would also run the
        // listener of the map shown before.
        if (clickable != nullptr)
            clickable->OnClick().Clear();
        engine::Text* number = button->numberText.Get();
        // Slots past the last level get an empty text as well as being hidden, because
        // OnMasterSequenceFinished finds its button by the text and must not meet an old number.
        if (level > totalLevels) {
            if (number != nullptr)
                number->SetText("");
            button->GetObject()->SetActive(false);
            continue;
        }
        if (number != nullptr)
            number->SetText(std::to_string(level));
        // Hidden master buttons are prepared all the same, so that the fade-in only has to show them.
        button->GetObject()->SetActive(level < LevelMgr::FIRST_LEVEL_MASTER || masterPlayed);
        int theme = 0;
        // A missing or failing theme costs only this button its theme: it falls back to 0 and the
        // rest of the page is still set up.
        try {
            LevelButtonProperties* props = button->properties.Get();
            if (props == nullptr)
                throw std::runtime_error("The button has no theme properties");
            theme = props->GetThemeID();
        } catch (const std::exception& e) {
            Tavrin::HandleException(e, "Lvl: " + std::to_string(level));
            theme = 0;
        }
        if (clickable != nullptr) {
            // Level and theme are captured by value, so the press starts what the button showed at
            // this binding.
            clickable->OnClick().Add([self, level, theme] {
                if (PooledMapController* c = self.Get())
                    c->LevelButton_OnClick(level, theme);
            });
        }
        // With 12 levels completed, levels 1 to 12 are passed, 13 is the active one, and 14
        // onwards are neither.
        SetButtonActive(static_cast<int>(i), level, level == maxLevelCompleted + 1,
                        maxLevelCompleted >= level);
        // At most one button of the page matches. The Y reported is the place within this page;
        // the limiter adds the height of the full maps itself. A page without the target level
        // reports nothing and leaves the shared value as it was.
        if (level == targetLevel) {
            if (auto* rect = button->GetComponent<engine::RectTransform>())
                ScrollLimiter::SetMaxUnlockedLevelData(level, rect->AnchoredPosition().y);
        }
    }

    const int lastOfPage = mapID * PageMgr::MAX_LEVELS_IN_MAP;
    // True only for the map that holds the last level. With 492 levels and 35 to a map, that is
    // map 15, covering 491 to 525.
    if (totalLevels >= firstLevel && totalLevels <= lastOfPage) {
        // The ten last levels may begin on the map before. With 492 levels the lowest is 483, yet
        // map 15 holds only 491 and 492, so those two alone are compared.
        const int lowest = std::max(1, totalLevels - (VISUAL_END_LEVELS - 1));
        // Optional instead of a starting number, since a Y may be negative and any start value
        // could win the comparison. The greatest Y is taken because the last level's button need
        // not be the highest one.
        std::optional<float> highestY;
        for (std::size_t i = 0; i < mapLevelButtons.size(); ++i) {
            const int level = firstLevel + static_cast<int>(i);
            LevelButton* button = mapLevelButtons[i].Get();
            if (button == nullptr || level < lowest || level > totalLevels)
                continue;
            if (auto* rect = button->GetComponent<engine::RectTransform>()) {
                const float y = rect->AnchoredPosition().y;
                highestY = highestY ? std::max(*highestY, y) : y;
            }
        }
        if (highestY)
            ScrollLimiter::SetVisualEndLimitData(mapID, totalLevels, *highestY);
    }

    parentCanvas = GetComponentInParent<engine::Canvas>();
    sRect = GetComponentInParent<engine::ScrollRect>();
}

// The index is the button's place on this page, while the level ID counts through all maps. The
// stars come from the character of gameProgress at the position of the level ID: '3' gives '3' -
// '0' = 3.
void PooledMapController::SetButtonActive(int buttonIndex, int levelID, bool active, bool isPassed) {
    int stars = 0;
    try {
        if (levelID < 0 || static_cast<std::size_t>(levelID) >= gameProgress.size())
            throw std::out_of_range(fmt::format("No progress digit for level {0}", levelID));
        const char digit = gameProgress[static_cast<std::size_t>(levelID)];
        if (digit < '0' || digit > '9')
            throw std::invalid_argument(fmt::format("Progress of level {0} is '{1}'", levelID, digit));
        stars = digit - '0';
    } catch (const std::exception& e) {
        // A level outside the string, or a character that is no digit, is logged and counts as 0
        // stars; the button still gets its active and passed state below.
        Tavrin::HandleException(e);
        stars = 0;
    }
    if (buttonIndex < 0 || static_cast<std::size_t>(buttonIndex) >= mapLevelButtons.size())
        return;
    if (LevelButton* button = mapLevelButtons[static_cast<std::size_t>(buttonIndex)].Get())
        button->SetState(active, stars, isPassed);
}

void PooledMapController::SetControlActivity(bool activity) {
    for (const auto& handle : mapLevelButtons) {
        if (LevelButton* button = handle.Get())
            button->SetClickable(activity);
    }
}

// Handles a press up to the interstitial. loadingLevel turns away further presses from here on,
// and each path that ends without a shown ad or an accepted scene load has to clear it, or the
// page would stay deaf to presses.
void PooledMapController::LevelButton_OnClick(int levelID, int themeID) {
    if (loadingLevel)
        return;
    loadingLevel = true;
    try {
        LogTiming("map_click_start", fmt::format("level:{0} theme:{1}", levelID, themeID));
        SFX_Manager::PlayClick();
        Tavrin::LogD("load level: " + std::to_string(levelID));
        // Raised before anything can leave the map: PooledScrollRectBase stores the list's
        // position in answer to it.
        Map_Events::On_LevelSelected_Method(levelID);
        if (SceneMgr::Instance() == nullptr) {
            loadingLevel = false;  // No level can start, so the page must take the next press.
            return;
        }
        if (AdsSetup* ads = AdsSetup::Existing()) {
            const engine::Handle<PooledMapController> self(this);
            // When an ad is shown, loadingLevel stays set and the callback carries on with the
            // same level and theme. Without an ads object, or when no ad is shown, the level
            // starts directly below.
            const bool shown = ads->ShowInterstitialAd([self, levelID, themeID] {
                if (PooledMapController* c = self.Get())
                    c->ProceedAfterAd(levelID, themeID);
            });
            if (shown)
                return;
        }
        // Exceptions from the start of the level end in the catch below, which frees the page for
        // the next press.
        ProceedToGameplay(levelID, themeID);
    } catch (...) {
        Tavrin::HandleException(std::current_exception());
        loadingLevel = false;
    }
}

void PooledMapController::ProceedAfterAd(int levelID, int themeID) {
    // The ad's callback runs outside the try block of LevelButton_OnClick, so the start needs its
    // own catch here.
    try {
        ProceedToGameplay(levelID, themeID);
    } catch (...) {
        Tavrin::HandleException(std::current_exception());
        loadingLevel = false;
    }
}

// Decides by the saved map board: none means a new board for the pressed level, the same level is
// resumed untouched, and another level raises the overwrite event and stops. Exceptions from
// building or saving the board are left to the two callers, which log them and clear loadingLevel.
void PooledMapController::ProceedToGameplay(int levelID, int themeID) {
    LogTiming("map_proceed_start", fmt::format("level:{0} theme:{1}", levelID, themeID));
    proceedStartedAt = engine::Time::RealtimeSinceStartup();
    GameModeMgr::SetGameMode(Mode::MAP);
    ThemeMgr::SetMapThemeID(themeID);
    const DifficultyMgr::Difficulty difficulty = DifficultyMgr::GetDifficulty(Mode::MAP);
    int savedLevel = -1;
    // Handlers are tried in order, so UnreadableFile has to stand before std::exception; the other
    // way round, a file that is to be kept could be deleted.
    try {
        savedLevel = LevelData::ReadData_Level_ID(Mode::MAP);
    } catch (const SaveFileLines::UnreadableFile& e) {
        // Nothing can be told of a file that cannot be read: it is kept for the player's sake.
        Tavrin::HandleException(e, "Map board file unreadable, left as it is");
        loadingLevel = false;
        return;
    } catch (const std::exception& e) {
        // A file that does not decipher would refuse every later press too: it counts as no board.
        Tavrin::HandleException(e, "Map board file damaged, replaced by a new board");
        LevelData::DeleteFile(Mode::MAP);
        // Sends the flow into the branch that creates a new board.
        savedLevel = -1;
    }
    LogTiming("map_read_unfinished", fmt::format("clicked:{0} unfinished:{1} difficulty:{2}", levelID,
                                                 savedLevel, DifficultyMgr::GetDifficultyName(difficulty)));
    // Level numbers start at 1, so zero or less means that no board is saved.
    if (savedLevel <= 0) {
        LogTiming("map_create_level_start", fmt::format("level:{0} difficulty:{1}", levelID,
                                                        DifficultyMgr::GetDifficultyName(difficulty)));
        // Puzzle and board are built before SaveData is called, so an exception in either of them
        // writes no file.
        const SudokuTokenizer puzzle(Mode::MAP, difficulty, levelID, static_cast<int>(difficulty));
        const GameData::Board_Data board =
            LevelData::BoardFromPuzzleTexts(puzzle.GetLevelInitialData(), puzzle.GetLevelSolvedData());
        LevelData::SaveData(Mode::MAP, levelID, difficulty, Lives::TOTAL_LIVES, "0", board,
                            LevelData::BoardNotesIn{});
        LogTiming("map_create_level_end", fmt::format("level:{0} difficulty:{1}", levelID,
                                                      DifficultyMgr::GetDifficultyName(difficulty)));
    } else if (savedLevel != levelID) {
        LogTiming("map_overwrite_prompt",
                  fmt::format("clicked:{0} unfinished:{1} elapsed_ms:{2:.2f}", levelID, savedLevel,
                              (engine::Time::RealtimeSinceStartup() - proceedStartedAt) * 1000.0));
        // The saved level goes first and the pressed one second: pressing 8 while 5 is saved
        // raises (5, 8, difficulty). The saved board is not touched here, and the page takes
        // presses again at once.
        Map_Events::On_OverwriteLevel_Method(savedLevel, levelID, static_cast<int>(difficulty));
        loadingLevel = false;
        return;
    }
    // Reached with a new board and with a resumed one; in both cases the saved file belongs to
    // levelID by now.
    GameData::Instance().SetData(Mode::MAP, difficulty, levelID);
    LogTiming("map_before_load_scene",
              fmt::format("level:{0} elapsed_ms:{1:.2f}", levelID,
                          (engine::Time::RealtimeSinceStartup() - proceedStartedAt) * 1000.0));
    SceneMgr* loader = SceneMgr::Instance();
    // A refused or impossible load leaves the map in place: it must take the next press.
    if (loader == nullptr || !loader->LoadScene(MyScenes::GAMEPLAY))
        loadingLevel = false;
}

void PooledMapController::OnMasterSequenceFinished() {
    StartRoutine(FadeInButtonsSequential());
    // The button is found by its shown number. This works for hidden buttons too, because
    // InitializeMap writes the numbers of master levels before they are shown. On a page without
    // that level the loop changes nothing.
    const std::string firstMaster = std::to_string(LevelMgr::FIRST_LEVEL_MASTER);
    for (std::size_t i = 0; i < mapLevelButtons.size(); ++i) {
        LevelButton* button = mapLevelButtons[i].Get();
        engine::Text* number = button != nullptr ? button->numberText.Get() : nullptr;
        if (number == nullptr || number->GetText() != firstMaster)
            continue;
        SetButtonActive(static_cast<int>(i), LevelMgr::FIRST_LEVEL_MASTER, true, false);
        Tavrin::LogD("MAP",
                     fmt::format("Animacion de desbloqueo -> nivel {0}", LevelMgr::FIRST_LEVEL_MASTER));
        break;
    }
    // Recomputes at once instead of waiting for a pending request to be picked up by the limiter's
    // Update.
    if (ScrollLimiter* limiter = engine::FindObjectOfType<ScrollLimiter>()) {
        limiter->ForceRecalculateLimit();
        Tavrin::LogD("MasterSeq", "ScrollLimiter recargado tras Master Sequence.");
    } else {
        Tavrin::LogW("MasterSeq", "ScrollLimiter no encontrado en escena.");
    }
}

engine::Routine PooledMapController::FadeInButtonsSequential() {
    const int firstLevel = (std::max(1, currentMapID) - 1) * PageMgr::MAX_LEVELS_IN_MAP + 1;
    const int totalLevels = PageMgr::GetTotalLevels();
    // A copy, because the routine is suspended between buttons and InitializeMap may refill
    // mapLevelButtons meanwhile, which would invalidate a loop over the member.
    const std::vector<engine::Handle<LevelButton>> buttons = mapLevelButtons;
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        LevelButton* button = buttons[i].Get();
        if (button == nullptr || button->GetObject()->ActiveSelf())
            continue;
        // These slots lie past the last level and must stay hidden.
        if (firstLevel + static_cast<int>(i) > totalLevels)
            continue;
        engine::Object* object = button->GetObject();
        object->SetActive(true);
        auto* group = object->GetComponent<engine::CanvasGroup>();
        if (group == nullptr)
            group = object->AddComponent<engine::CanvasGroup>();
        // Set before the wait below, so the newly activated button does not appear at full opacity
        // first.
        group->SetAlpha(0.0f);
        engine::Tweens::Fade(group, 1.0f, FADE_IN_SECONDS).SetEase(engine::Ease::OutQuad);
        co_await engine::WaitSeconds(FADE_IN_STEP_SECONDS);
    }
}

void PooledMapController::LogTiming(const char* stage, const std::string& details) const {
    // Only the output depends on test mode; callers have already formatted the details by then.
    if (!Tavrin::TEST_MODE)
        return;
    Tavrin::LogD(kPerfTag,
                 fmt::format("t:{0:.3f} frame:{1} stage:{2} {3}", engine::Time::RealtimeSinceStartup(),
                             engine::Time::FrameCount(), stage, details));
}
