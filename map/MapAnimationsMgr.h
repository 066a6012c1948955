// The decorations of one level-map page (a ship and three coloured boats sailing fixed paths, two smokes,
// and on the temple page of map 12 the ice crystal that closes the way to the master levels), set up for
// the page's layout each time the page is bound, and the master unlock sequence: once, when the player
// reaches the master rank, the crystal slides aside with a rumble. The played flag is a device setting in
// the preference store; everything else here is UI state.
#pragma once

#include <array>
#include <map>
#include <vector>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Handle.h"
#include "engine/Object.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Vector2.h"
#include "map/MapLayout.h"

class MapLayoutDatabase;

class MapAnimationsMgr : public engine::Component {
  public:
    enum class AnimObject {
        IceCrystal = 0,
        Ship = 1,
        BlueBoat = 2,
        GreenBoat = 3,
        OrangeBoat = 4,
        Smoke = 5,
        Smoke2 = 6
    };
    static constexpr std::size_t ANIM_OBJECT_COUNT = 7;

    static constexpr const char* TAG = "kvx.flm_MAM";
    static constexpr const char* SP_MASTER_SEQUENCE_PLAYED = "kvx.flm_MAM_001";
    static constexpr float BOAT_SPAWN_CHANCE = 0.6f;
    static constexpr std::array<AnimObject, 3> AllBoats = {AnimObject::BlueBoat, AnimObject::GreenBoat,
                                                           AnimObject::OrangeBoat};

    // Where the crystal rests before and after the sequence, and the sequence's timing.
    static constexpr engine::Vector2 ICE_CRYSTAL_CLOSED_POS{-135.0f, 155.0f};
    static constexpr engine::Vector2 ICE_CRYSTAL_OPEN_POS{12.0f, 122.0f};
    static constexpr float MASTER_SEQUENCE_DELAY = 1.5f;
    static constexpr float MASTER_SEQUENCE_DURATION = 2.0f;
    static constexpr long MASTER_SEQUENCE_VIBRATION_MS = 2000;
    static constexpr int MASTER_SEQUENCE_MAP_ID = 12;

    // The progress merge and the start-up migration read and mark the flag; the player reset clears it.
    static bool HasPlayedMasterSequence();    // Default false.
    static void SetPlayedMasterSequence();    // Saved at once; the sequence then never plays.
    static void ResetPlayedMasterSequence();  // Deleted; saved by the caller.

    // Raised when the crystal has finished moving; each enabled page controller shows the master levels.
    static inline engine::Event<> OnMasterSequenceFinished{"MapAnimationsMgr.OnMasterSequenceFinished"};

    // Set in the scene: the page's decoration objects, indexed by AnimObject, and the layouts (the
    // packaged ones when unset).
    std::array<engine::Handle<engine::Object>, ANIM_OBJECT_COUNT> animatedObjetcs;
    const MapLayoutDatabase* layoutDatabase = nullptr;

    // Set by the page binding before Init.
    int MapId = 0;
    int MapLayoutId = 0;

    // Sets up the page's decorations for its layout (MapLayoutId, else MapId).
    void Init();
    void PlayMasterSequence();
    void OnRankPanelClosed();
    void EvaluateSmokeVisibility();
    // Moves the object along its path unless the draw is above BOAT_SPAWN_CHANCE.
    void PlayBoatMaybe(AnimObject animObject, engine::Vector2 startPos, engine::Vector2 endPos,
                       float duration, float delay, float directionX);
    void PlaySmoke(AnimObject smokeObject, engine::Vector2 startPos);
    void ApplySmokeVisibility(AnimObject smokeObject, engine::Vector2 localPosition);
    // Whether the smoke reaches the cloud band's bottom edge; smokeTop is its top in the content's terms.
    bool ShouldHideSmoke(engine::RectTransform* smokeRT, engine::Vector2 localPosition, float& smokeTop);
    float GetSmokeTopY(engine::RectTransform* smokeRT);
    std::array<AnimObject, 3> GetShuffledBoats() const;
    static std::vector<engine::Vector2> GetShuffledPositions(const std::vector<engine::Vector2>& positions);
    engine::RectTransform* GetAnimatedObjectRT(AnimObject animObject) const;

    bool MasterSequencePlayed() const { return masterSequencePlayed; }
    const std::array<AnimObject, 3>& RandomBoatOrder() const { return randomBoatOrder; }
    const std::map<AnimObject, engine::Vector2>& SmokeLocalPositions() const { return smokeLocalPositions; }

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    engine::Object* AnimatedObject(AnimObject animObject) const;
    void FindRects();
    void StopAndHide(engine::Object* object);
    void PlayDecorations(const MapLayout& layout);
    AnimObject Resolve(MapLayout::Mover mover) const;
    float Resolve(const MapLayout::Timing& timing, const std::array<float, 3>& shared) const;

    bool masterSequencePlayed = false;
    std::array<AnimObject, 3> randomBoatOrder = AllBoats;
    std::array<float, 3> delays{};     // d1 to d3 of the last set-up.
    std::array<float, 3> durations{};  // r1 to r3.
    engine::Handle<engine::RectTransform> mapRect;
    engine::Handle<engine::RectTransform> parentRect;
    std::map<AnimObject, engine::Vector2> smokeLocalPositions;
};
