// The daily prize dialog: the wheel, the seven-day card, the spin and close buttons and the gems that fly
// from the wheel to the balance. The claim itself is DailyPrizeMgr's; this holds UI state only.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Color.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Vector3.h"
#include "shell/ImageSpin.h"

class DailyPrizePanel : public engine::Component {
  public:
    static constexpr engine::Color StarColorUnavailable{0.6f, 0.6f, 0.6f, 0.65f};  // Days still ahead.
    // The day today's spin claims, and the seventh star while an extra spin waits.
    static constexpr engine::Color StarColorAvailable{1.0f, 0.8f, 0.2f, 1.0f};
    static constexpr engine::Color StarColorClaimed{1.0f, 1.0f, 1.0f, 1.0f};
    static constexpr float GEM_ANIMATION_INTERVAL = 0.12f;  // Seconds between two flying gems.
    static constexpr float STAR_PULSE_MIN = 0.85f;
    static constexpr float STAR_PULSE_MAX = 1.15f;
    static constexpr float STAR_PULSE_PERIOD = 1.0f;  // Seconds: rises for half of it, falls for the rest.

    // What a draw gives: the slice the wheel stops on and the gems it pays.
    struct Reward {
        int slice = -1;
        int gems = 0;
        friend bool operator==(const Reward&, const Reward&) = default;
    };
    // The draw from a roll of 1 to 100 and a fraction in [0, 1): 1 gem on slices 0 and 3, 2 gems on 1
    // and 4, 3 gems on 2, with the odds 55, 30 and 15 in 100.
    static Reward RewardFor(int roll, double fraction);
    Reward GetNextReward();  // Draws with randomRoll and randomFraction.

    void RefreshUI();
    void ButtonSpin_OnClick();  // Bound to the spin button.
    void OnSpinStarted();       // Any wheel's spin started.
    void OnSpinEnded();         // Any wheel's spin ended.
    // The result line's text for gems gained ("You won 2 gems!"); at the gem cap (gain 0), "Gems at max".
    static std::string ResultText(int gain);

    int SelectedRewardIndex() const { return selectedRewardIndex; }
    int SelectedRewardGems() const { return selectedRewardGems; }
    bool IsStarPulsing() const { return starPulse.IsRunning(); }

    // Set in the scene.
    engine::Handle<engine::Button> spinButton;
    engine::Handle<engine::Text> spinButtonText;
    engine::Handle<ImageSpin> imageSpin;
    engine::Handle<engine::Object> countdown;  // The time left until the next day.
    engine::Handle<engine::Button> closeButton;
    std::vector<engine::Handle<engine::Image>> dailyStar;   // The card's seven stars, day 1 first.
    engine::Handle<engine::Image> gemAnimationOrigin;       // The gem on the wheel.
    engine::Handle<engine::Image> gemAnimationDestination;  // The gem balance.
    float gemAnimationDuration = 0.6f;
    // Optional: what the last spin won, shown once the wheel stops and hidden while it turns.
    engine::Handle<engine::Text> resultText;

    // The draw's random source: a whole number in [min, max) and a fraction in [0, 1). The platform's
    // generator unless a test sets another.
    std::function<int(int, int)> randomRoll;
    std::function<double()> randomFraction;

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    void SetStarColors(bool claimedToday, bool extraSpin);
    void ShowResult(std::optional<int> gain);  // nullopt hides the line.
    void UpdateStarPulse(bool pulse);
    engine::Image* SeventhStar() const;
    engine::Routine StarPulse();
    engine::Routine GemAnimations(int count);
    engine::Routine GemAnimation();

    int selectedRewardIndex = -1;  // -1 until drawn.
    int selectedRewardGems = 0;    // 0 once granted.
    engine::RoutineHandle starPulse;
    engine::Vector3 starSevenBaseScale{0.0f, 0.0f, 0.0f};
    std::vector<engine::Handle<engine::Object>> flyingGems;  // Copies in flight, removed if the panel closes.
};
