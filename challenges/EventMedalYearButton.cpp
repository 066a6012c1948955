// The medal's tap handler.
#include "challenges/EventMedalYearButton.h"

#include "challenges/EventListItemMgr.h"

// Covers a button that is already on the object. Parent, year and stars come later through
// Configure.
void EventMedalYearButton::Awake() {
    Register();
}

void EventMedalYearButton::OnDestroy() {
    // Takes the handler off a button that may outlive this component.
    if (engine::Button* b = button.Get())
        b->OnClick().RemoveOwner(this);
}

void EventMedalYearButton::Register() {
    if (button.Get() == nullptr)
        button = GetComponent<engine::Button>();
    engine::Button* b = button.Get();
    if (b == nullptr)
        return;
    // Register runs from Awake and again from each Configure, so the earlier handler has to go
    // first.
    b->OnClick().RemoveOwner(this);
    b->OnClick().Add(
        [self = engine::Handle<EventMedalYearButton>(this)] {
            if (EventMedalYearButton* me = self.Get())
                me->HandleClick();
        },
        this);
}

void EventMedalYearButton::Configure(EventListItemMgr* parentItem, int medalYear, int medalStars) {
    parent = parentItem;
    year = medalYear;
    stars = medalStars;
    Register();  // A button added to the object after this component woke.
}

// Year and stars are read at tap time, so a tap reports the values of the latest Configure.
void EventMedalYearButton::HandleClick() {
    if (EventListItemMgr* item = parent.Get())
        item->OnMedalYearClicked(year, stars);
}
