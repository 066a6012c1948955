// Stand-in for a phone's on-screen keyboard: at most one is open; the app reads its text and status each
// frame. On the desktop it is never offered ("device.isPhone", default false); tests, and a window run with
// the setting on, type into it and close it through the ForTest calls as a player's thumbs would. Main
// thread only; run state only.
#pragma once

#include <memory>
#include <string>

namespace platform {

class TouchScreenKeyboard {
  public:
    enum class Type { Default = 0, NumberPad = 4 };
    enum class Status { Visible = 0, Done = 1, Canceled = 2, LostFocus = 3 };

    struct Options {
        Type type = Type::Default;
        bool autocorrection = true;
        bool multiline = false;
        bool secure = false;
        bool alert = false;
        std::string placeholder;
        int characterLimit = 0;  // 0: none.
    };

    // Whether the device is a phone with an on-screen keyboard ("device.isPhone").
    static bool IsSupported();
    // Opens a keyboard holding `text` (cut to the limit), replacing an open one; null when not supported.
    static std::shared_ptr<TouchScreenKeyboard> Open(const std::string& text, const Options& options);
    // The keyboard open now, or null.
    static std::shared_ptr<TouchScreenKeyboard> Current();
    // Whether the platform's own input line above the keyboard is hidden (the app draws its own).
    static void SetHideInput(bool hide) { hideInput = hide; }
    static bool GetHideInput() { return hideInput; }

    const std::string& GetText() const { return text_; }
    void SetText(const std::string& text);  // Cut to the character limit.
    Status GetStatus() const { return status_; }
    bool IsActive() const { return status_ == Status::Visible; }
    const Options& GetOptions() const { return options_; }
    void Close();  // Status Canceled unless it already ended.

    // What the player does: type (appended, cut to the limit), paste over the whole text, end the edit.
    static void TypeForTest(const std::string& typed);
    static void PasteForTest(const std::string& text);
    static void FinishForTest(Status status);
    static int OpenCountForTest() { return openCount; }
    static void ResetForTest();

  private:
    std::string text_;
    Status status_ = Status::Visible;
    Options options_;

    static inline std::shared_ptr<TouchScreenKeyboard> current;
    static inline bool hideInput = false;
    static inline int openCount = 0;
};

}  // namespace platform
