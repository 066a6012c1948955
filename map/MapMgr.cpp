// The sectioned map's manager: the first run of sections and the swaps while scrolling.
#include "map/MapMgr.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

#include <fmt/format.h>

#include "core/PageMgr.h"
#include "core/Tavrin.h"
#include "core/TavrinPrefs.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "map/MapController.h"
#include "progress/UserMgr.h"

// Builds a run of map sections around the stored level, then slides it by one section when the
// scroll position nears an end. Awake resolves the components and the level, Start builds the run
// before the controller initialises it, and the scroll callback starts AddBiome, which spreads the
// swap over several frames. A section's object name is its map number, and the next number is
// worked out from it. The flag changingMaps is set before the routine starts and cleared at its
// end, so scroll events during a swap cannot start another.
int MapMgr::GetLastLevelStarted() {
    return TavrinPrefs::GetInt(SP_LAST_LEVEL_STARTED, 1);
}

void MapMgr::SetLastLevelStarted(int levelID, int /*anchoredPositionY*/) {
    // A level outside these bounds is dropped silently and the old value stays. The total itself
    // is refused too: with 100 levels, 99 is the highest one stored.
    if (levelID > 0 && levelID <= UserMgr::GetMaxLevelUnlocked() && levelID < PageMgr::GetTotalLevels())
        TavrinPrefs::SetInt(SP_LAST_LEVEL_STARTED, levelID, true);
}

void MapMgr::Awake() {
    scrollRect = GetComponent<engine::ScrollRect>();
    if (engine::Object* box = content.Get()) {
        layoutGroup = box->GetComponent<engine::VerticalLayoutGroup>();
        contentSizeFitter = box->GetComponent<engine::ContentSizeFitter>();
        if (!mapMaker)
            mapMaker = box->GetComponent<MapMaker>();
    }
    // The stored level may lie above the unlocked one, so the smaller wins: 50 stored with 40
    // unlocked gives 40.
    lastLevelStartedID = std::min(GetLastLevelStarted(), UserMgr::GetMaxLevelUnlocked());
}

void MapMgr::Start() {
    GenerateDynamicMap();
    if (MapController* controller = MapController::Instance())
        controller->InitializeMap();
}

const engine::Template* MapMgr::TemplateFor(int mapIndex) const {
    if (mapPrefabs.empty())
        return nullptr;
    // The same template for a section however it comes into view, so that it keeps its look.
    const int count = static_cast<int>(mapPrefabs.size());
    // Maps count from 1, and the second modulo keeps the index from going negative: with 4
    // templates, maps 1 and 5 give 0 and map 0 gives 3.
    const int at = ((mapIndex - 1) % count + count) % count;
    return &mapPrefabs[static_cast<std::size_t>(at)];
}

void MapMgr::GenerateDynamicMap() {
    MapMaker* maker = mapMaker.Get();
    if (maker == nullptr || mapPrefabs.empty())
        return;
    const int s = lastLevelStartedID / PageMgr::MAX_LEVELS_IN_MAP;
    // With s = 10 the run is maps 8 to 14; with s = 0 the lower end is clamped and it is maps 1 to
    // 4, if there are that many.
    const int first = std::max(1, s - SECTIONS_BELOW);
    const int last = std::min(PageMgr::GetTotalMaps(), s + SECTIONS_ABOVE);
    // Ascending numbers, each put in at the top, leave the highest map as the first entry. The
    // swaps rely on this: the top needs the next number up, the bottom the next one down.
    for (int n = first; n <= last; ++n)
        maker->CreateSection(*TemplateFor(n), std::to_string(n), true);
    maker->ArrangeSections();
    if (engine::Object* box = content.Get())
        engine::LayoutRebuilder::ForceRebuildLayoutImmediate(box->GetComponent<engine::RectTransform>());
}

int MapMgr::SectionNumber(const engine::Object* section) {
    if (section == nullptr)
        throw std::invalid_argument("No section");
    const std::string& name = section->Name();
    std::size_t used = 0;
    const int number = std::stoi(name, &used);
    // The conversion stops at the first character that is not part of the number, so without this
    // check "12a" would pass as 12.
    if (used != name.size())
        throw std::invalid_argument("Not a section number: " + name);
    return number;
}

void MapMgr::OnScrollViewPositionChanged(engine::Vector2 v) {
    const float y = v.y;
    const engine::ScrollRect* scroll = scrollRect.Get();
    Tavrin::LogD(fmt::format("Y:{0} Scroll: {1} Changing Maps: {2}", y,
                             scroll != nullptr ? scroll->VerticalNormalizedPosition() : 0.0f,
                             changingMaps ? "True" : "False"));
    if (changingMaps)
        return;
    MapMaker* maker = mapMaker.Get();
    if (maker == nullptr)
        return;
    try {
        if (y > SWAP_TOP_AT) {
            const int n = SectionNumber(maker->TopSection()) + 1;
            if (n > PageMgr::GetTotalMaps())
                return;
            // Worked out before the swap changes the content; AddBiome applies it after the
            // rebuild. A y of 0.97 becomes 0.665 here, and 0.03 becomes 0.33 at the bottom.
            positionY = y + TOP_RESTORE_SHIFT;
            changingMaps = true;
            StartRoutine(AddBiome(n, true));
        } else if (y < SWAP_BOTTOM_AT) {
            const int n = SectionNumber(maker->BottomSection()) - 1;
            if (n <= 0)
                return;
            positionY = y + BOTTOM_RESTORE_SHIFT;
            changingMaps = true;
            StartRoutine(AddBiome(n, false));
        }
    } catch (const std::exception& e) {
        // SectionNumber throws for a null section or a bad name. Clearing the flag lets a later
        // scroll event try again.
        Tavrin::HandleException(e, TAG);
        changingMaps = false;
    }
}

// Four end-of-frame waits separate the steps: change the sections, switch the layout back on,
// restore the position, release the flag. The components are fetched from their handles again
// after a wait, as they may have gone meanwhile.
engine::Routine MapMgr::AddBiome(int mapIndex, bool atTop) {
    co_await engine::WaitEndOfFrame();
    MapMaker* maker = mapMaker.Get();
    const engine::Template* section = TemplateFor(mapIndex);
    if (maker == nullptr || section == nullptr) {
        // Without this reset, scroll events would be ignored from here on.
        changingMaps = false;
        co_return;
    }
    if (auto* group = layoutGroup.Get())
        group->SetEnabled(false);
    if (auto* fitter = contentSizeFitter.Get())
        fitter->SetEnabled(false);
    if (auto* scroll = scrollRect.Get()) {
        scroll->StopMovement();
        scroll->SetEnabled(false);
    }
    // One section in, one out at the opposite end, so the run keeps its length.
    maker->CreateSection(*section, std::to_string(mapIndex), atTop);
    maker->RemoveSection(!atTop);
    maker->ArrangeSections();

    co_await engine::WaitEndOfFrame();
    if (auto* group = layoutGroup.Get())
        group->SetEnabled(true);
    if (auto* fitter = contentSizeFitter.Get())
        fitter->SetEnabled(true);
    if (auto* scroll = scrollRect.Get())
        scroll->SetEnabled(true);
    if (engine::Object* box = content.Get())
        engine::LayoutRebuilder::ForceRebuildLayoutImmediate(box->GetComponent<engine::RectTransform>());
    // The new section's buttons need their numbers and clicks, and the list must drop the removed ones.
    if (MapController* controller = MapController::Instance())
        controller->InitializeMap(false);

    co_await engine::WaitEndOfFrame();
    if (auto* scroll = scrollRect.Get()) {
        Tavrin::LogD(fmt::format("Scroll: {0}", scroll->VerticalNormalizedPosition()));
        scroll->SetVerticalNormalizedPosition(positionY);
    }

    // The flag is held for one more frame, so that a scroll event caused by restoring the position
    // does not start another swap.
    co_await engine::WaitEndOfFrame();
    changingMaps = false;
}
