// Typing a text out.
#include "widgets/TypewriterEffect.h"

#include "core/Tavrin.h"

namespace {

// Bytes of the UTF-8 character that starts at text[i], so a letter is never cut in half.
std::size_t CharLength(std::string_view text, std::size_t i) {
    // Starts at 1, so loops that step by the result always advance, even on a stray continuation
    // byte. Bytes of the form 10xxxxxx belong to the character before them: "é" gives 2.
    std::size_t n = 1;
    while (i + n < text.size() && (static_cast<unsigned char>(text[i + n]) & 0xC0) == 0x80)
        ++n;
    return n;
}

}  // namespace

// Without a text component uiText stays empty and Play refuses to start. Rich text must be on
// because Type writes tags into the label.
void TypewriterEffect::Awake() {
    uiText = GetComponent<engine::Text>();
    if (!uiText) {
        Tavrin::LogW(TAG, "No Text component found on " + GetObject()->Name());
        return;
    }
    if (!uiText->SupportRichText()) {
        uiText->SetSupportRichText(true);
        Tavrin::LogW(TAG, "Text.supportRichText estaba deshabilitado. Lo habilitamos para el typewriter.");
    }
}

// Only stores the text; typing starts with Play. An empty text is refused and the earlier one
// stays.
void TypewriterEffect::SetText(std::string_view text) {
    if (text.empty()) {
        Tavrin::LogW(TAG, "SetText() called with empty or null text");
        return;
    }
    fullText = std::string(text);
}

void TypewriterEffect::Play() {
    if (!uiText) {
        Tavrin::LogW(TAG, "Play() called but uiText is null");
        return;
    }
    if (fullText.empty()) {
        Tavrin::LogW(TAG, "Play() called but fullText is empty");
        return;
    }
    // Ends a run still in progress, so two routines never write to the same label. The stopped run
    // doesn't reach Finish and raises no OnComplete.
    StopRoutine(typing);
    typing = StartRoutine(Type());
}

// Skips from "<" to the next ">", so "<b>Hi</b>!" counts 3. A "<" with no ">" after it counts as a
// character.
int TypewriterEffect::CountVisibleCharacters(std::string_view text) {
    int count = 0;
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] == '<') {
            const std::size_t close = text.find('>', i);
            if (close != std::string_view::npos) {
                i = close + 1;
                continue;
            }
        }
        i += CharLength(text, i);
        ++count;
    }
    return count;
}

void TypewriterEffect::Show(const std::string& text) {
    if (engine::Text* label = uiText.Get())
        label->SetText(text);
}

// The full text is shown before the event, so listeners find the label complete.
void TypewriterEffect::Finish() {
    Show(fullText);
    OnComplete.Raise();
}

engine::Routine TypewriterEffect::Type() {
    Show("");
    // A copy, because the views below point into it across waits and SetText may replace fullText
    // meanwhile.
    const std::string full = fullText;
    const int n = CountVisibleCharacters(full);
    // A text made only of tags, such as "<b></b>", has nothing to type; leaving here also avoids
    // dividing by zero.
    if (n == 0) {
        Finish();
        co_return;
    }
    // The time is shared evenly: 1.5 seconds over 3 characters gives 0.5 each.
    const double pause = totalDuration / n;
    std::string typed;
    std::size_t i = 0;
    while (i < full.size()) {
        const std::string_view rest = std::string_view(full).substr(i);
        if (rest.starts_with("<b>")) {
            const std::size_t close = full.find("</b>", i + 3);
            if (close == std::string::npos) {
                Tavrin::LogW(TAG, "Malformed <b> tag, no closing </b> found.");
                // Leaves the loop for Finish, which shows the whole text at once.
                break;
            }
            const std::string_view content = std::string_view(full).substr(i + 3, close - i - 3);
            for (std::size_t k = 0; k < content.size(); k += CharLength(content, k)) {
                // The closing tag is added at each step so the markup is always complete:
                // "<b>H</b>", then "<b>Hi</b>".
                Show(typed + "<b>" + std::string(content.substr(0, k + CharLength(content, k))) + "</b>");
                co_await engine::WaitSeconds(pause);
            }
            // The finished passage joins typed with its tags; 4 is the length of "</b>", as 8 is
            // of "</color>" below.
            typed += full.substr(i, close + 4 - i);
            i = close + 4;
            continue;
        }
        if (rest.starts_with("<color=")) {
            const std::size_t openEnd = full.find('>', i);
            if (openEnd == std::string::npos) {
                Tavrin::LogW(TAG, "Malformed <color> tag, no closing '>' found.");
                break;
            }
            const std::size_t close = full.find("</color>", openEnd + 1);
            if (close == std::string::npos) {
                Tavrin::LogW(TAG, "Malformed <color> tag, no closing </color> found.");
                break;
            }
            // This opening tag varies in length, so it is cut out once and repeated in front of
            // each partial passage.
            const std::string open = full.substr(i, openEnd + 1 - i);
            const std::string_view content = std::string_view(full).substr(openEnd + 1, close - openEnd - 1);
            for (std::size_t k = 0; k < content.size(); k += CharLength(content, k)) {
                Show(typed + open + std::string(content.substr(0, k + CharLength(content, k))) + "</color>");
                co_await engine::WaitSeconds(pause);
            }
            typed += full.substr(i, close + 8 - i);
            i = close + 8;
            continue;
        }
        // Text outside these two kinds of passage grows by one whole UTF-8 character per pause.
        const std::size_t len = CharLength(full, i);
        typed += full.substr(i, len);
        i += len;
        Show(typed);
        co_await engine::WaitSeconds(pause);
    }
    Finish();
}
