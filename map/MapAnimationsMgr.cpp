// A page's decorations and the master unlock sequence.
#include "map/MapAnimationsMgr.h"

#include <algorithm>
#include <limits>
#include <string>
#include <utility>

#include <fmt/format.h>

#include "core/SFX_Manager.h"
#include "core/Tavrin.h"
#include "core/TavrinPrefs.h"
#include "core/VibrationHelper.h"
#include "engine/anim/Ease.h"
#include "engine/anim/ParticleEffect.h"
#include "engine/anim/Tweens.h"
#include "map/BoatAnimator.h"
#include "map/CloudLayerController.h"
#include "map/MapLayoutDatabase.h"
#include "platform/Random.h"
#include "progress/RankPanel.h"
#include "progress/UserMgr.h"

namespace {

// Sets up one map page's decorations and runs the master unlock sequence. Init hides what the
// former binding left, draws the boat order and the shared timings, then walks the layout's steps:
// moves pass a chance draw on their way to BoatAnimator, smokes are placed and remembered, and the
// ice crystal is put at its open or closed position. While enabled, the page tests its remembered
// smokes again at each change of the cloud bounds. The closing of the rank panel can start the
// sequence, which ends by raising OnMasterSequenceFinished.
constexpr float kSharedDelayMax = 2.0f;
constexpr float kSharedDurationMin = 40.0f;
constexpr float kSharedDurationMax = 60.0f;

std::size_t Index(MapAnimationsMgr::AnimObject o) {
    return static_cast<std::size_t>(o);
}

std::string ObjectName(const engine::Object* o) {
    return o != nullptr ? o->Name() : std::string("null");
}

}  // namespace

bool MapAnimationsMgr::HasPlayedMasterSequence() {
    return TavrinPrefs::GetBool(SP_MASTER_SEQUENCE_PLAYED, false);
}

void MapAnimationsMgr::SetPlayedMasterSequence() {
    TavrinPrefs::SetBool(SP_MASTER_SEQUENCE_PLAYED, true, true);
}

void MapAnimationsMgr::ResetPlayedMasterSequence() {
    TavrinPrefs::DeleteKey(SP_MASTER_SEQUENCE_PLAYED);
}

void MapAnimationsMgr::Awake() {
    FindRects();
}

// Looks up only what is still empty, so it can be called repeatedly and its callers need not rely
// on Awake having run. The page's own rectangle comes first because the parent is found through
// it.
void MapAnimationsMgr::FindRects() {
    if (!mapRect)
        mapRect = GetComponent<engine::RectTransform>();
    if (!parentRect && mapRect)
        parentRect = mapRect->ParentRect();
}

void MapAnimationsMgr::OnEnable() {
    // Removing this owner before adding keeps one subscription per page if OnEnable runs twice.
    RankPanel::OnPanelClosed.RemoveOwner(this);
    RankPanel::OnPanelClosed.Add([this] { OnRankPanelClosed(); }, this);
    CloudLayerController::OnCloudBoundsChanged.RemoveOwner(this);
    CloudLayerController::OnCloudBoundsChanged.Add([this] { EvaluateSmokeVisibility(); }, this);
    // The band may have moved while the page was not listening, so the smokes are tested at once.
    EvaluateSmokeVisibility();
}

void MapAnimationsMgr::OnDisable() {
    RankPanel::OnPanelClosed.RemoveOwner(this);
    CloudLayerController::OnCloudBoundsChanged.RemoveOwner(this);
}

// Null both for a value outside the array and for an empty scene slot, so callers need a single
// test.
engine::Object* MapAnimationsMgr::AnimatedObject(AnimObject animObject) const {
    const std::size_t i = Index(animObject);
    return i < animatedObjetcs.size() ? animatedObjetcs[i].Get() : nullptr;
}

engine::RectTransform* MapAnimationsMgr::GetAnimatedObjectRT(AnimObject animObject) const {
    engine::Object* o = AnimatedObject(animObject);
    return o != nullptr ? o->GetComponent<engine::RectTransform>() : nullptr;
}

void MapAnimationsMgr::StopAndHide(engine::Object* object) {
    // Movements are tweens on the rectangles, so killing those on the object alone would let a
    // boat sail on after the page is bound again.
    engine::Tweens::KillByTarget(object);
    for (engine::RectTransform* rt : object->GetComponentsInChildren<engine::RectTransform>(true))
        engine::Tweens::KillByTarget(rt);
    for (engine::ParticleEffect* fx : object->GetComponentsInChildren<engine::ParticleEffect>(true))
        fx->Stop(false, true);
    object->SetActive(false);
}

void MapAnimationsMgr::Init() {
    // A MapLayoutId below 1 falls back to the map's number: MapLayoutId 0 with MapId 12 uses
    // layout 12.
    const int layoutNumber = MapLayoutId >= 1 ? MapLayoutId : MapId;
    for (const engine::Handle<engine::Object>& handle : animatedObjetcs) {
        if (engine::Object* o = handle.Get())
            StopAndHide(o);
    }
    // Cleared before the new steps run; otherwise the next cloud change would bring back smokes of
    // the former layout.
    smokeLocalPositions.clear();
    FindRects();

    // The order and shared timings are drawn once, before PlayDecorations reads them, so steps
    // that name the same index agree: two moves with shared delay 1 both wait delays[1].
    randomBoatOrder = GetShuffledBoats();
    for (float& d : delays)
        d = platform::Random::Range(0.0f, kSharedDelayMax);
    for (float& r : durations)
        r = platform::Random::Range(kSharedDurationMin, kSharedDurationMax);

    // A number outside the range leaves the page with its decorations hidden.
    if (layoutNumber >= 1 && layoutNumber <= MapLayout::LAYOUT_COUNT) {
        const MapLayoutDatabase& database =
            layoutDatabase != nullptr ? *layoutDatabase : MapLayoutDatabase::Packaged();
        if (const MapLayout* layout = database.GetLayout(layoutNumber))
            PlayDecorations(*layout);
    }
    Tavrin::LogD(TAG, fmt::format("Inicializado para MapId {0} (layout {1})", MapId, layoutNumber));
}

void MapAnimationsMgr::PlayDecorations(const MapLayout& layout) {
    using Decoration = MapLayout::Decoration;
    const std::vector<Decoration>& steps = layout.decorations;
    // Delays of their own are drawn together, right before the moves that use them start.
    std::vector<float> ownDelays(steps.size(), 0.0f);
    std::vector<bool> ownDelayDrawn(steps.size(), false);
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const Decoration& step = steps[i];
        switch (step.kind) {
            case Decoration::Kind::Move: {
                float delay = Resolve(step.delay, delays);
                if (step.delay.kind == MapLayout::Timing::Kind::Drawn) {
                    if (!ownDelayDrawn[i]) {
                        // The first step of a run of moves with drawn delays draws for the whole
                        // run, ahead of the chance draws in PlayBoatMaybe. If steps 0 to 2 are
                        // such moves and step 3 is a smoke, i = 0 fills entries 0, 1 and 2 and
                        // stops at 3; steps 1 and 2 then find their flags set and draw nothing.
                        for (std::size_t j = i; j < steps.size() && steps[j].kind == Decoration::Kind::Move &&
                                                steps[j].delay.kind == MapLayout::Timing::Kind::Drawn;
                             ++j) {
                            ownDelays[j] = platform::Random::Range(steps[j].delay.min, steps[j].delay.max);
                            ownDelayDrawn[j] = true;
                        }
                    }
                    delay = ownDelays[i];
                }
                PlayBoatMaybe(Resolve(step.mover), step.start, step.end, Resolve(step.duration, durations),
                              delay, step.directionX);
                break;
            }
            case Decoration::Kind::Smoke: {
                // A single smoke with a single spot needs no draw. Otherwise the spots are
                // shuffled and handed out from the front, so no list entry is used twice: 2 smokes
                // and 4 spots take the first two shuffled entries. Smokes beyond the number of
                // spots stay hidden, as Init left them.
                const bool fixed = step.smokes.size() == 1 && step.spots.size() == 1;
                const std::vector<engine::Vector2> spots =
                    fixed ? step.spots : GetShuffledPositions(step.spots);
                for (std::size_t s = 0; s < step.smokes.size() && s < spots.size(); ++s) {
                    const AnimObject smoke =
                        step.smokes[s] == MapLayout::Smoke::Smoke ? AnimObject::Smoke : AnimObject::Smoke2;
                    PlaySmoke(smoke, spots[s]);
                }
                break;
            }
            case Decoration::Kind::IceCrystal: {
                // Read again from the store at each set-up, so that the crystal's position and the
                // later test in OnRankPanelClosed rest on the same value.
                masterSequencePlayed = HasPlayedMasterSequence();
                if (engine::RectTransform* crystal = GetAnimatedObjectRT(AnimObject::IceCrystal)) {
                    crystal->SetAnchoredPosition(masterSequencePlayed ? ICE_CRYSTAL_OPEN_POS
                                                                      : ICE_CRYSTAL_CLOSED_POS);
                    crystal->GetObject()->SetActive(true);
                }
                break;
            }
        }
    }
}

MapAnimationsMgr::AnimObject MapAnimationsMgr::Resolve(MapLayout::Mover mover) const {
    switch (mover) {
        case MapLayout::Mover::Ship:
            return AnimObject::Ship;
        case MapLayout::Mover::BoatA:
            // BoatA to BoatC go through the shuffled order, so the colours swap routes between
            // set-ups. With the order green, orange, blue, BoatA is the green boat and BoatC the
            // blue one; being a permutation, the order never gives two of them the same boat.
            return randomBoatOrder[0];
        case MapLayout::Mover::BoatB:
            return randomBoatOrder[1];
        case MapLayout::Mover::BoatC:
            return randomBoatOrder[2];
        case MapLayout::Mover::BlueBoat:
            return AnimObject::BlueBoat;
        case MapLayout::Mover::GreenBoat:
            return AnimObject::GreenBoat;
        case MapLayout::Mover::OrangeBoat:
            return AnimObject::OrangeBoat;
    }
    return AnimObject::Ship;
}

float MapAnimationsMgr::Resolve(const MapLayout::Timing& timing, const std::array<float, 3>& shared) const {
    switch (timing.kind) {
        case MapLayout::Timing::Kind::Fixed:
            return timing.seconds;
        case MapLayout::Timing::Kind::Shared:
            // The clamp keeps the index inside the three entries: -1 reads entry 0 and 5 reads
            // entry 2.
            return shared[static_cast<std::size_t>(std::clamp(timing.index, 0, 2))];
        case MapLayout::Timing::Kind::Drawn:
            return timing.min;  // Drawn by the caller.
    }
    return 0.0f;
}

std::array<MapAnimationsMgr::AnimObject, 3> MapAnimationsMgr::GetShuffledBoats() const {
    std::array<AnimObject, 3> boats = AllBoats;
    // Swaps each place with itself or a later one. The integer Range must exclude its upper end,
    // as index 3 would lie outside the array. From blue, green, orange, the draws 2, 1, 2 give
    // orange, green, blue.
    for (int i = 0; i < 3; ++i)
        std::swap(boats[static_cast<std::size_t>(i)],
                  boats[static_cast<std::size_t>(platform::Random::Range(i, 3))]);
    return boats;
}

std::vector<engine::Vector2> MapAnimationsMgr::GetShuffledPositions(
    const std::vector<engine::Vector2>& positions) {
    // Shuffles a copy, since the positions belong to the layout and are used again at the next
    // set-up. An empty list comes back empty without a draw.
    std::vector<engine::Vector2> shuffled = positions;
    const int n = static_cast<int>(shuffled.size());
    for (int i = 0; i < n; ++i)
        std::swap(shuffled[static_cast<std::size_t>(i)],
                  shuffled[static_cast<std::size_t>(platform::Random::Range(i, n))]);
    return shuffled;
}

void MapAnimationsMgr::PlayBoatMaybe(AnimObject animObject, engine::Vector2 startPos, engine::Vector2 endPos,
                                     float duration, float delay, float directionX) {
    // A draw of exactly 0.6 still sails. A refused boat is not touched, so after Init it stays
    // hidden unless another step shows it.
    if (platform::Random::Range(0.0f, 1.0f) > BOAT_SPAWN_CHANCE)
        return;
    BoatAnimator::PlayMovement(GetAnimatedObjectRT(animObject), startPos, endPos, duration, delay,
                               directionX);
}

void MapAnimationsMgr::PlaySmoke(AnimObject smokeObject, engine::Vector2 startPos) {
    // Remembered even if the clouds hide the smoke now, so that EvaluateSmokeVisibility can show
    // it once the band has moved.
    smokeLocalPositions[smokeObject] = startPos;
    ApplySmokeVisibility(smokeObject, startPos);
}

void MapAnimationsMgr::ApplySmokeVisibility(AnimObject smokeObject, engine::Vector2 localPosition) {
    engine::Object* smoke = AnimatedObject(smokeObject);
    engine::RectTransform* rt = GetAnimatedObjectRT(smokeObject);
    if (smoke == nullptr || rt == nullptr)
        return;
    // Must come before the test, which measures the rectangle where it stands and ignores the
    // position passed to it.
    rt->SetAnchoredPosition(localPosition);
    float smokeTop = 0.0f;
    const bool hide = ShouldHideSmoke(rt, localPosition, smokeTop);
    smoke->SetActive(!hide);
    if (hide) {
        Tavrin::LogD(TAG, fmt::format("Smoke {0} oculto en mapa {1}: smokeTopY={2:.1f}, cloudBottom={3:.1f}, "
                                      "spawnLocalY={4:.1f}",
                                      ObjectName(smoke), MapId, smokeTop,
                                      CloudLayerController::CloudBottomEdgeY(), localPosition.y));
    }
}

bool MapAnimationsMgr::ShouldHideSmoke(engine::RectTransform* smokeRT, engine::Vector2 /*localPosition*/,
                                       float& smokeTop) {
    smokeTop = 0.0f;
    // Without an active band the smoke is shown, and smokeTop stays 0 because nothing was
    // measured.
    if (!CloudLayerController::HasActiveCloudBounds() || smokeRT == nullptr)
        return false;
    FindRects();
    if (!mapRect || !parentRect)
        return false;
    smokeTop = GetSmokeTopY(smokeRT);
    // Touching counts as reaching: a top of 500 with a bottom edge of 500 hides the smoke.
    return smokeTop >= CloudLayerController::CloudBottomEdgeY();
}

float MapAnimationsMgr::GetSmokeTopY(engine::RectTransform* smokeRT) {
    FindRects();
    engine::RectTransform* page = mapRect.Get();
    if (smokeRT == nullptr || page == nullptr || !parentRect)
        return 0.0f;
    // The top of the smoke's bounds (its children's rectangles included) in the page's own space.
    const engine::Affine2D toPage = page->LocalToWorld().Inverse();
    // Starts at the lowest float so that corners with negative y count too; a start of 0 would
    // hide them.
    float top = std::numeric_limits<float>::lowest();
    for (engine::RectTransform* rt :
         smokeRT->GetObject()->GetComponentsInChildren<engine::RectTransform>(true)) {
        for (const engine::Vector3& corner : rt->GetWorldCorners())
            top = std::max(top, toPage.Apply({corner.x, corner.y}).y);
    }
    // Adding the page's anchored y moves the result from the page's space to the one the cloud
    // edges use. A corner at 300 on a page at 2400 gives 2700, which a band with its bottom edge
    // at 2600 hides.
    return top + page->AnchoredPosition().y;
}

void MapAnimationsMgr::EvaluateSmokeVisibility() {
    // Walking a copy keeps the loop valid even if the member map changes while smokes are switched
    // on or off.
    const std::map<AnimObject, engine::Vector2> smokes = smokeLocalPositions;
    for (const auto& [smoke, position] : smokes)
        ApplySmokeVisibility(smoke, position);
}

void MapAnimationsMgr::OnRankPanelClosed() {
    // The stored flag is asked too: a second page of map 12 must not play the sequence again.
    if (MapId == MASTER_SEQUENCE_MAP_ID && UserMgr::GetRank() == Rank::Name::Master &&
        !masterSequencePlayed && !HasPlayedMasterSequence())
        PlayMasterSequence();
}

void MapAnimationsMgr::PlayMasterSequence() {
    // Stored before the tween starts, so quitting during the delay or the movement does not bring
    // the sequence back; the next set-up then puts the crystal at its open position.
    SetPlayedMasterSequence();
    masterSequencePlayed = true;
    engine::RectTransform* crystal = GetAnimatedObjectRT(AnimObject::IceCrystal);
    engine::Tween tween;
    if (crystal != nullptr) {
        crystal->SetAnchoredPosition(ICE_CRYSTAL_CLOSED_POS);
        tween = engine::Tweens::AnchorPos(crystal, ICE_CRYSTAL_OPEN_POS, MASTER_SEQUENCE_DURATION);
    } else {
        // Without the crystal the rumble and the master levels still come at their times.
        tween = engine::Tweens::Float(0.0f, 1.0f, MASTER_SEQUENCE_DURATION, [](float) {}).SetTarget(this);
    }
    // The movement runs from 1.5 to 3.5 seconds after the call, and the vibration of 2000 ms lasts
    // as long as it does. The callbacks capture nothing, so they hold no pointer to this page.
    tween.SetEase(engine::Ease::OutCubic)
        .SetDelay(MASTER_SEQUENCE_DELAY)
        .OnStart([] {
            VibrationHelper::Vibrate(MASTER_SEQUENCE_VIBRATION_MS);
            if (SFX_Manager* sfx = SFX_Manager::Instance())
                sfx->PlayAudio(SFX_Manager::AudioClip::MOVING_ROCK);
        })
        .OnComplete([] { OnMasterSequenceFinished.Raise(); });
}
