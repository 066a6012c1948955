// Opening a rich text's link.
#include "widgets/RichTextLinkHandler.h"

#include <string>

#include "core/Tavrin.h"
#include "platform/AsciiText.h"
#include "platform/LinkOpener.h"
#include "widgets/RichText.h"

// Turns a press on a text into opening the address held in its first link tag. Awake settles which
// text is read, OnPointerClick takes the id from it through RichText, and IsOpenableLink decides
// whether the id reaches LinkOpener.
void RichTextLinkHandler::Awake() {
    if (!text)
        text = GetComponent<engine::Text>();
}

bool RichTextLinkHandler::IsOpenableLink(std::string_view url) {
    using platform::AsciiText;
    // Only the prefix is compared, so the rest of the address is not checked here.
    return AsciiText::StartsWithIgnoringCase(url, "http://") ||
           AsciiText::StartsWithIgnoringCase(url, "https://") ||
           AsciiText::StartsWithIgnoringCase(url, "mailto:");
}

void RichTextLinkHandler::OnPointerClick(const engine::PointerEventData& /*data*/) {
    engine::Text* label = text.Get();
    if (label == nullptr)
        return;
    // The first link is taken whatever part was pressed.
    const std::optional<std::string> id = RichText::FirstLinkId(label->GetText());
    // Covers both a text without a link and a link tag with an empty id.
    if (!id || id->empty())
        return;
    Tavrin::LogD("RichTextLinkHandler", "Link clicked: " + *id);
    if (!IsOpenableLink(*id)) {
        Tavrin::LogW("RichTextLinkHandler", "Link not opened: only web and mail addresses are");
        return;
    }
    platform::LinkOpener::Open(*id);
}
