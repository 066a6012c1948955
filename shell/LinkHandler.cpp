// Opening a fixed address.
#include "shell/LinkHandler.h"

#include "platform/LinkOpener.h"

void LinkHandler::OnPointerClick(const engine::PointerEventData& /*data*/) {
    if (!url.empty())
        platform::LinkOpener::Open(url);
}
