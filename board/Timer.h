// The board's play clock: counts the seconds played while the game status is PLAYING, resumes from the
// board file's time, shows them as [h:]mm:ss, and leaves the board to the start-up scene once the back key
// has been held for BACK_KEY_LOAD_DELAY. The seconds are game state saved with the board; the text is UI
// state.
#pragma once

#include <optional>
#include <string>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Object.h"
#include "engine/ui/Text.h"

class GameData;

class Timer : public engine::Component {
  public:
    static constexpr float BACK_KEY_LOAD_DELAY = 0.7f;

    // The board scene's clock while that scene is loaded; nullptr otherwise.
    static Timer* Instance() { return instance.Get(); }

    // Seconds played on the current board; throws std::logic_error when no board clock exists.
    static float GetCurrentTime();
    static int GetTotalSeconds();  // The seconds, fraction dropped.
    // Seconds cut to whole ones; a saved time that is no number gives 0, one beyond an int its limit.
    static int ToWholeSeconds(float seconds);
    static std::string GetFormattedTime();
    // m:ss under an hour, else the total hours (a day or more included), then :mm:ss.
    static std::string GetFormattedTime(float timeInMillis);
    static std::string Leading_Zero(int n);
    static bool IsEscapeHeld();
    // The board restore hands over the resumed game's seconds, whether or not the clock exists yet.
    static void RestoreFromBoard(float savedSeconds);

    void Reset_Clock();
    engine::Text* Get_Current_Time() const { return text_clock.Get(); }
    bool IsLeaving() const { return leaving; }

    float delay_time = 0.0f;                    // Seconds played on this board.
    engine::Handle<engine::Object> fade_panel;  // Set in the scene.
    engine::Handle<engine::Text> text_clock;    // The text on the clock's object unless the scene sets one.

    static void ResetForTest();  // A fresh launch in the same process: what the run kept is forgotten.

  protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

  private:
    static float ReadSavedTime(const GameData& game);  // -1 when the board file holds none.
    void Redraw();

    static inline engine::Handle<Timer> instance;  // Empty once the board is gone.
    static inline std::optional<float> pendingRestore;
    int shownSeconds = -1;  // The text is rebuilt only when the whole seconds change.
    bool leaving = false;   // A back-key hold is under way: one load per hold.
};
