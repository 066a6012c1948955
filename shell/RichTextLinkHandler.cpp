// Opening a rich text's link.
#include "shell/RichTextLinkHandler.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "core/Tavrin.h"
#include "platform/LinkOpener.h"
#include "shell/RichText.h"

namespace {

// Makes the whole label one button for its first link, which is opened only when it starts with a
// scheme that IsOpenableLink accepts.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size())
        return false;
    // The size check above keeps this from reading past the text. The casts matter because
    // std::tolower is undefined for negative char values.
    return std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
}

}  // namespace

void RichTextLinkHandler::Awake() {
    // A label that is already set wins over the one on this object.
    if (!text)
        text = GetComponent<engine::Text>();
}

bool RichTextLinkHandler::IsOpenableLink(std::string_view url) {
    return StartsWithNoCase(url, "http://") || StartsWithNoCase(url, "https://") ||
           StartsWithNoCase(url, "mailto:");
}

void RichTextLinkHandler::OnPointerClick(const engine::PointerEventData& /*data*/) {
    engine::Text* label = text.Get();
    if (label == nullptr)
        return;
    // The first link is taken whatever part was pressed.
    const std::optional<std::string> id = RichText::FirstLinkId(label->GetText());
    if (!id || id->empty())
        return;
    Tavrin::LogD("RichTextLinkHandler", "Link clicked: " + *id);
    if (!IsOpenableLink(*id)) {
        Tavrin::LogW("RichTextLinkHandler", "Link not opened: only web and mail addresses are");
        return;
    }
    platform::LinkOpener::Open(*id);
}
