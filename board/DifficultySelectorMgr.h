// The difficulty picker: five items, EASY to MASTER, the chosen one highlighted and scrolled to the start
// of its view; a pick goes to the fortune panel beside it. Every difficulty is open to every player. UI
// state only, besides the level the picker serves.
#pragma once

#include <array>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Object.h"
#include "engine/ui/Color.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"

class FortunePanel;

class DifficultySelectorMgr : public engine::Component {
  public:
    static constexpr int ITEM_COUNT = 5;

    // Set in the scene.
    engine::Handle<FortunePanel> fortunePanel;                             // Optional.
    std::array<engine::Handle<engine::Image>, ITEM_COUNT> difficultyItem;  // EASY to MASTER.
    engine::Handle<engine::Object> lockedDifficultyText;                   // Kept hidden.
    engine::Handle<engine::ScrollRect> scrollView;  // Optional: the items' scroll view.
    engine::Color colorActive = engine::Color::White();
    engine::Color colorInactive = engine::Color::White();

    int difficultyIndex = 1;  // The highlighted difficulty, 1 to 5.

    void DifficultySelector_OnClick(int newValue);  // 1 to 5.
    static void SetLevelID(int id) { levelID = id; }
    static int GetLevelID() { return levelID; }
    void LoadUI();

    static void ResetForTest();  // A fresh launch in the same process: what the run kept is forgotten.

  protected:
    void OnEnable() override;

  private:
    static inline int levelID = 0;  // The level the picker serves (daily challenge or event screens).
};
