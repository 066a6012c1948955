// The keypad under the board, one per layout: nine digit keys, the notes toggle, the eraser, the input-mode
// switch, the hint key and further keys. It themes its keys, passes the board's digit counts to the digit
// keys and, after a minute without a change on the board, plays a call to action on one key. The keys talk
// to the board only through the event hub and the input-mode manager. UI state, except the stored layout.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "board/Game_Events.h"
#include "board/Theme.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Object.h"

class Grid_Layout;
class Number_Button;
class Note_Button;
class Rubber_Button;
class Hint_Button;

class KeypadMgr : public engine::Component {
  public:
    enum class KeypadID { RETRO = 0, LEGACY = 1, CLASSIC = 2, PRO = 3 };

    static constexpr const char* SP_LAYOUT = "sp21b";  // The stored layout, an integer KeypadID.
    static constexpr float CALL_TO_ACTION_DELAY_TIME = 60.0f;
    static constexpr const char* CALL_TO_ACTION_ANIMATION = "keypadHintCall";

    static KeypadID GetActiveKeypad();  // CLASSIC when none (or no known layout) is stored.
    static void SetActiveKeypad(int layout);
    static std::string_view KeypadIDName(KeypadID id);

    // Set in the scene.
    bool demoMode = false;
    engine::Handle<Grid_Layout> gridLayout;
    std::vector<engine::Handle<engine::Object>> keypadKeys;  // Digits 1 to 9 first; the 13th calls to action.

    void SetNumberUsage(bool on);
    void ApplyNumberUsage(const Game_Events::NumberUsage& numberUsage);
    void RefreshNumberUsageFromGrid();
    void On_NumberUsage_Change(const Game_Events::NumberUsage& numberUsage) { ApplyNumberUsage(numberUsage); }
    void On_Cell_Changed(int /*cellIndex*/) { last_key_pressed_delay_time = 0.0f; }
    void On_Theme_Change(const Theme& theme);

    static Number_Button* GetNumberButton(engine::Object* key);
    static Note_Button* GetNoteButton(engine::Object* key);
    static Rubber_Button* GetRubberButton(engine::Object* key);
    static Hint_Button* GetHintButton(engine::Object* key);

    int CallsToActionPlayed() const { return callsToActionPlayed; }
    float SecondsSinceLastChange() const { return last_key_pressed_delay_time; }

  protected:
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;

  private:
    std::optional<Theme> activeTheme;
    float last_key_pressed_delay_time = 0.0f;
    int callsToActionPlayed = 0;
};
