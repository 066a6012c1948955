// The board theme: which of the seven themes is in use and how it is picked (the theme of the map level
// played last, a random one that changes after every won board, or one fixed choice), painting the scene's
// background and status bar, handing the grid its colours and telling every themed control. The choice is
// a player setting in the preference store; the active theme is UI state.
#pragma once

#include <array>
#include <vector>

#include "board/Theme.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class GridThemeMgr;

class ThemeMgr : public engine::Component {
  public:
    enum class ThemeID { DEFAULT = 0, VALLEY = 1, DESERT = 2, SNOW = 3, WATER = 4, VOLCANO = 5, DARK = 6 };
    enum class ThemeMode { MAP = 0, RANDOM = 1, FIXED = 2 };
    static constexpr int kThemeCount = 7;
    static constexpr int kMapThemeChoice = 10;  // The picker's item for the map level's theme.

    static constexpr const char* SP_THEME_MODE = "kvx.m_ThM_001";
    static constexpr const char* SP_THEME_ID_FIXED = "kvx.m_ThM_002";
    static constexpr const char* SP_THEME_ID_RANDOM = "kvx.m_ThM_004";
    static constexpr const char* SP_THEME_ID_MAP = "kvx.m_ThM_005";

    static inline ThemeMgr* Instance = nullptr;  // The board scene's manager while it lives.
    static void ResetForTest();       // A fresh launch in the same process: what the run kept is forgotten.
    static inline Theme activeTheme;  // Read by the keypads, the hint key and the free-star button.
    static bool HasActiveTheme() { return hasActiveTheme; }

    // Set in the scene.
    std::array<Theme, kThemeCount> themes;  // Indexed by ThemeID.
    engine::Handle<GridThemeMgr> gridThemeMgr;
    engine::Handle<engine::Image> backgroundImage;
    engine::Handle<engine::Image> getBackStar;
    engine::Handle<engine::Image> statusbarStart;
    engine::Handle<engine::Image> statusbarCenter;
    engine::Handle<engine::Image> statusbarEnd;
    std::vector<engine::Handle<engine::Text>> statusbarTexts;
    std::vector<engine::Handle<engine::Image>> statusbarIcons;

    ThemeID activeThemeID = ThemeID::DEFAULT;
    ThemeMode activeThemeMode = ThemeMode::MAP;

    // The picker's items: kMapThemeChoice for the map's theme, a theme id 0..6 for a fixed one, anything
    // else (a negative number by convention) for the random one.
    void ChangeTheme(int newThemeID);
    // Draws a theme other than the active one (as far as ten draws allow) and stores it as the random one.
    void SetNewRandomTheme();
    // The level map, before it loads a board: the theme of that level.
    static void SetMapThemeID(int themeID);
    static void SetMapThemeID(ThemeID themeID);

    const Theme& GetActiveTheme() const { return activeTheme; }
    ThemeID GetActiveThemeID() const { return activeThemeID; }
    ThemeMode GetActiveThemeMode() const { return activeThemeMode; }

    void LoadTheme();
    void ApplyTheme();  // Paints the scene from activeTheme.
    ThemeID ReadThemeID(ThemeMode mode);
    static void WriteThemeID(ThemeMode mode, ThemeID id);

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    void Activate(ThemeID id);
    static inline bool hasActiveTheme = false;
};
