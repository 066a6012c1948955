// The win dialog: the title from the lives left and the score, the stars with fireworks, the total score
// counting up, the difficulty, time, wrong digits and booster, and the buttons that fit the way of play.
// UI state only: what it shows was frozen in GameData when the board was won.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "core/GameData.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Object.h"
#include "engine/ui/Color.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class NumberCounter;

class WinPanel : public engine::Component {
  public:
    static constexpr const char* STAR_SPRITE = "Sprites/General/star";
    static constexpr int NEXT_BUTTON_SLOT = 2;
    static constexpr int REJECTED_BUTTON_SLOT = 4;

    // Set in the scene.
    engine::Handle<engine::Text> title;
    engine::Handle<engine::Text> difficulty;
    engine::Handle<engine::Text> time;
    engine::Handle<engine::Text> errors;
    engine::Handle<engine::Text> booster;
    engine::Handle<engine::Object> scoreResumePanel;
    engine::Handle<engine::Object> scoreDetailsPanel;
    engine::Handle<engine::Object> scoreRejected;         // Optional.
    engine::Handle<engine::Object> scoreRejectedDetail;   // Optional.
    std::vector<engine::Handle<engine::Object>> buttons;  // Slots by position; 2 is the next level.
    std::array<engine::Handle<engine::Image>, 3> stars;
    std::array<engine::Handle<engine::Object>, 3> fireworks;
    // 0 the total on the summary; 1 to 5 base, time part, lives part, booster part and total.
    std::array<engine::Handle<NumberCounter>, 6> animatedScoreCounters;
    engine::Color scoreRejectedColor{1.0f, 140.0f / 255.0f, 0.0f, 1.0f};

    // Filled by Show.
    engine::Color defaultScoreColor = engine::Color::White();
    GameData::FinalScore finalScore{};
    int finalTotalScore = 0;
    bool showScoreRejected = false;

    // Loads the score, fills the dialog, plays the win sound, shows it and asks for an interstitial.
    void Show();
    void ShowScoreDetail();     // Bound to the breakdown control.
    void BtnRestart_OnClick();  // The same level again from the start.

    static std::string GetWinningTitle(int totalScore, int lives);
    static bool IsNextButtonEnabled();
    void LoadScore();
    void LoadUI();

  private:
    NumberCounter* Counter(int index) const;
};
