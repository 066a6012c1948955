// The profile's high scores by difficulty: five counted numbers, found by the names of their sections
// when the scene does not set them. UI state only.
#pragma once

#include <array>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "widgets/NumberCounter.h"

class HighScoreDetailPanel : public engine::Component {
  public:
    // The names of the five sections, easiest first.
    static constexpr std::array<const char*, 5> SECTION_NAMES{"Easy", "Normal", "Hard", "Very Hard",
                                                              "Master"};

    // Set in the scene, or found once by the section names.
    engine::Handle<NumberCounter> easyNC;
    engine::Handle<NumberCounter> normalNC;
    engine::Handle<NumberCounter> hardNC;
    engine::Handle<NumberCounter> veryHardNC;
    engine::Handle<NumberCounter> masterNC;

    // Counts each score up from 0 (negative counts as 0) and shows the pop-up.
    void Show(int easy, int normal, int hard, int veryHard, int master);
    void Hide();

  private:
    void FindCounters();
    bool searched = false;
};
