// The board theme: the stored choice, random draws and painting the scene.
#include "board/ThemeMgr.h"

#include <stdexcept>

#include "board/Game_Events.h"
#include "board/GridThemeMgr.h"
#include "core/RunState.h"
#include "core/Tavrin.h"
#include "core/TavrinPrefs.h"
#include "platform/Random.h"

namespace {

// Only a damaged store holds an id outside the seven; it reads as the default theme rather than as an
// index past the table.
ThemeMgr::ThemeID ToThemeID(int stored) {
    if (stored < 0 || stored >= ThemeMgr::kThemeCount)
        return ThemeMgr::ThemeID::DEFAULT;
    return static_cast<ThemeMgr::ThemeID>(stored);
}

int DrawThemeID() {
    return platform::Random::Range(0, ThemeMgr::kThemeCount);
}

void PaintImage(const engine::Handle<engine::Image>& handle, const engine::Sprite& sprite) {
    if (engine::Image* image = handle.Get())
        image->SetSprite(sprite);
}

}  // namespace

void ThemeMgr::Awake() {
    // Set before the theme is announced, because listeners such as Set_Gradient look up the active
    // id through Instance.
    Instance = this;
    LoadTheme();
    ApplyTheme();
    Game_Events::On_Theme_Change_Method(activeTheme);
}

void ThemeMgr::Start() {
    // Controls that subscribed since Awake are themed too.
    ApplyTheme();
    Game_Events::On_Theme_Change_Method(activeTheme);
}

void ThemeMgr::OnDestroy() {
    // An older manager destroyed after a newer one has awoken must not clear the newer one's
    // pointer.
    if (Instance == this)
        Instance = nullptr;
}

// Keeps the active id, the theme and the flag in step. The id indexes the table unchecked, so
// callers must pass one that went through ToThemeID or a range check.
void ThemeMgr::Activate(ThemeID id) {
    activeThemeID = id;
    activeTheme = themes[static_cast<std::size_t>(id)];
    hasActiveTheme = true;
}

ThemeMgr::ThemeID ThemeMgr::ReadThemeID(ThemeMode mode) {
    switch (mode) {
        case ThemeMode::FIXED:
            return ToThemeID(TavrinPrefs::GetInt(SP_THEME_ID_FIXED, static_cast<int>(ThemeID::DEFAULT)));
        case ThemeMode::RANDOM:
            // Asking for the string without a default tells a missing id from a stored one, which
            // GetInt with its default can't. A first use draws and stores an id, so later reads
            // return the same theme.
            if (!TavrinPrefs::GetString(SP_THEME_ID_RANDOM, std::nullopt))
                SetNewRandomTheme();
            return ToThemeID(TavrinPrefs::GetInt(SP_THEME_ID_RANDOM, DrawThemeID()));
        case ThemeMode::MAP:
            return ToThemeID(TavrinPrefs::GetInt(SP_THEME_ID_MAP, static_cast<int>(ThemeID::VALLEY)));
    }
    // Reached when the stored mode is none of the three, as LoadTheme casts the number without
    // checking it.
    return ThemeID::DEFAULT;
}

void ThemeMgr::WriteThemeID(ThemeMode mode, ThemeID id) {
    const int value = static_cast<int>(id);
    switch (mode) {
        case ThemeMode::MAP:
            TavrinPrefs::SetInt(SP_THEME_ID_MAP, value, true);
            break;
        case ThemeMode::RANDOM:
            TavrinPrefs::SetInt(SP_THEME_ID_RANDOM, value, true);
            break;
        case ThemeMode::FIXED:
            TavrinPrefs::SetInt(SP_THEME_ID_FIXED, value, true);
            break;
    }
}

void ThemeMgr::SetNewRandomTheme() {
    try {
        int drawn = DrawThemeID();
        // Redraws up to nine times to get away from the current theme. The limit guarantees an
        // end; if all ten draws match, the same theme is kept.
        for (int draws = 1; draws < 10 && drawn == static_cast<int>(activeThemeID); ++draws)
            drawn = DrawThemeID();
        // A failed write is thrown so that it shares the handler below, which reports it and tries
        // to store the default theme instead.
        if (!TavrinPrefs::SetInt(SP_THEME_ID_RANDOM, drawn, true))
            throw std::runtime_error("ThemeMgr: the random theme could not be stored");
    } catch (...) {
        Tavrin::HandleException(std::current_exception(), "ThemeMgr.SetNewRandomTheme");
        TavrinPrefs::SetInt(SP_THEME_ID_RANDOM, static_cast<int>(ThemeID::DEFAULT), true);
    }
}

void ThemeMgr::SetMapThemeID(int themeID) {
    SetMapThemeID(ToThemeID(themeID));
}

void ThemeMgr::SetMapThemeID(ThemeID themeID) {
    // Only stores the id: the board keeps its current look until LoadTheme or ChangeTheme next
    // reads it in the map mode.
    WriteThemeID(ThemeMode::MAP, themeID);
}

void ThemeMgr::LoadTheme() {
    // With no stored mode the theme follows the map.
    activeThemeMode =
        static_cast<ThemeMode>(TavrinPrefs::GetInt(SP_THEME_MODE, static_cast<int>(ThemeMode::MAP)));
    Activate(ReadThemeID(activeThemeMode));
}

// Paints the scene from activeTheme, so Activate must have run first. Handles left unset in the
// scene are skipped, and the grid's colors are passed on to GridThemeMgr.
void ThemeMgr::ApplyTheme() {
    const Theme& t = activeTheme;
    if (engine::Image* background = backgroundImage.Get()) {
        background->SetSprite(t.backgroundImage);
        background->SetColor(t.backgroundColor);
    }
    PaintImage(getBackStar, t.statusbarBackgroundCenter);
    PaintImage(statusbarCenter, t.statusbarBackgroundCenter);
    PaintImage(statusbarStart, t.statusbarBackgroundStart);
    PaintImage(statusbarEnd, t.statusbarBackgroundEnd);
    for (const auto& handle : statusbarTexts) {
        if (engine::Text* text = handle.Get())
            text->SetColor(t.statusbarTextColor);
    }
    for (const auto& handle : statusbarIcons) {
        if (engine::Image* icon = handle.Get())
            icon->SetColor(t.statusbarIconColor);
    }
    GridThemeMgr::applyTheme(t);
}

// Takes a theme's number for a fixed theme, kMapThemeChoice for the map's theme, and any other
// number for the random one. For example, 3 stores the fixed mode with theme 3.
void ThemeMgr::ChangeTheme(int newThemeID) {
    ThemeMode mode = ThemeMode::RANDOM;
    ThemeID id;
    if (newThemeID >= 0 && newThemeID < kThemeCount) {
        mode = ThemeMode::FIXED;
        id = static_cast<ThemeID>(newThemeID);
    } else if (newThemeID == kMapThemeChoice) {
        mode = ThemeMode::MAP;
        id = ReadThemeID(mode);
    } else {
        id = ReadThemeID(mode);  // The stored random theme: no new draw.
    }
    activeThemeMode = mode;
    TavrinPrefs::SetInt(SP_THEME_MODE, static_cast<int>(mode), true);
    // For the map and random choices this writes back the id just read, so a default or corrected
    // id becomes the stored one.
    WriteThemeID(mode, id);
    // The new theme is active before anything is painted or announced, since both ApplyTheme and
    // the listeners read the active state.
    Activate(id);
    ApplyTheme();
    Game_Events::On_Theme_Change_Method(activeTheme);
}

// The active theme is static and outlives the scene's manager, so a simulated fresh launch has to
// clear it explicitly.
void ThemeMgr::ResetForTest() {
    activeTheme = Theme{};
    hasActiveTheme = false;
}

namespace {
// The initializer is there for its side effect: it registers the reset during static
// initialization, without any call from the theme code.
const bool kRunStateRegistered = RunState::Register(&ThemeMgr::ResetForTest);
}  // namespace
