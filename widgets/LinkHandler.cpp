// Opening a fixed address.
#include "widgets/LinkHandler.h"

#include "platform/LinkOpener.h"

void LinkHandler::OnPointerClick(const engine::PointerEventData& /*data*/) {
    if (!url.empty())
        platform::LinkOpener::Open(url);
}
