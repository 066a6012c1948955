// A text that types itself out over a set time, growing bold and coloured passages letter by letter
// inside their tags. Holds UI state only.
#pragma once

#include <string>
#include <string_view>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Handle.h"
#include "engine/Routine.h"
#include "engine/ui/Text.h"

class TypewriterEffect : public engine::Component {
  public:
    static constexpr const char* TAG = "TypewriterEffect";

    float totalDuration = 1.5f;
    engine::Event<> OnComplete{"TypewriterEffect.OnComplete"};

    void SetText(std::string_view text);  // Outside texts must be escaped first (RichText::Escape).
    void Play();

    const std::string& FullText() const { return fullText; }
    bool IsTyping() const { return typing.IsRunning(); }

    // Characters outside "<...>" tags.
    static int CountVisibleCharacters(std::string_view text);

  protected:
    void Awake() override;

  private:
    engine::Routine Type();
    void Show(const std::string& text);
    void Finish();

    engine::Handle<engine::Text> uiText;
    std::string fullText;
    engine::RoutineHandle typing;
};
