// The sectioned map's manager, on the map's scroll view: keeps a short run of map sections alive in the
// content's vertical layout (built around the last level started) and swaps one section in at the top or
// the bottom when the player scrolls near an end, one step a frame, then has the controller renumber the
// buttons. The stored last level started is the only saved state; the rest is UI state.
#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/Template.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Vector2.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "map/MapMaker.h"

class MapMgr : public engine::Component {
  public:
    static constexpr const char* TAG = "kvx.m_MaM";
    static constexpr const char* SP_LAST_LEVEL_STARTED = "kvx.m_MaM_001";  // int, default 1.
    static constexpr float SWAP_TOP_AT = 0.95f;
    static constexpr float SWAP_BOTTOM_AT = 0.05f;
    static constexpr float TOP_RESTORE_SHIFT = -0.305f;  // Added to the position after a swap at the top.
    static constexpr float BOTTOM_RESTORE_SHIFT = 0.3f;
    static constexpr int SECTIONS_BELOW = 2;  // Live sections around the last level started's.
    static constexpr int SECTIONS_ABOVE = 4;

    // Set in the scene.
    engine::Handle<engine::Object> content;
    std::vector<engine::Template> mapPrefabs;  // Used in turn; must not be empty.
    engine::Handle<MapMaker> mapMaker;

    static int GetLastLevelStarted();
    // Stores levelID when it is an unlocked level below the total; anchoredPositionY has no effect.
    static void SetLastLevelStarted(int levelID, int anchoredPositionY);

    void GenerateDynamicMap();
    // Bound to the scroll view's value-changed event; v is the normalised scroll position.
    void OnScrollViewPositionChanged(engine::Vector2 v);
    engine::Routine AddBiome(int mapIndex, bool atTop);

    bool IsChangingMaps() const { return changingMaps; }
    int LastLevelStartedID() const { return lastLevelStartedID; }
    // The template section n is made from; null without templates.
    const engine::Template* TemplateFor(int mapIndex) const;

  protected:
    void Awake() override;
    void Start() override;

  private:
    static int SectionNumber(const engine::Object* section);

    engine::Handle<engine::ScrollRect> scrollRect;
    engine::Handle<engine::VerticalLayoutGroup> layoutGroup;
    engine::Handle<engine::ContentSizeFitter> contentSizeFitter;
    int lastLevelStartedID = 1;
    bool changingMaps = false;
    float positionY = 0.0f;
};
