// Visibility notices.
#include "widgets/VisibilityHelper.h"

// Both notices pass the object's name to static events shared by all instances, and only while
// isActive is set.
void VisibilityHelper::OnBecameVisible() {
    if (isActive)
        On_ObjectVisible.Raise(GetObject()->Name());
}

void VisibilityHelper::OnBecameInvisible() {
    if (isActive)
        On_ObjectInvisible.Raise(GetObject()->Name());
}
