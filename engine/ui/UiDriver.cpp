// The UI test driver: presses and reads by path.
#include "engine/ui/UiDriver.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "platform/Log.h"

namespace engine {
namespace {

// Finds objects by path, presses them through the event system and reads their widgets. Press
// rules out missing, inactive and rectless objects first, then presses the centre and compares who
// received it with the target. The reason for a refusal lives in this one static string, which
// Press clears at its start and Fail fills. PressAt and the reads leave it alone.
std::string& Failure() {
    static std::string failure;
    return failure;
}

bool Fail(std::string reason) {
    Failure() = std::move(reason);
    platform::Log::Write(platform::LogLevel::Warning, "UiDriver: " + Failure());
    return false;
}

}  // namespace

// The reference is to the shared string, so copy it to keep a reason past the next Press.
const std::string& UiDriver::LastFailure() {
    return Failure();
}

std::optional<Vector2> UiDriver::CenterOf(std::string_view path) {
    Object* o = Object::Find(path, true);
    const RectTransform* rt = o != nullptr ? o->GetComponent<RectTransform>() : nullptr;
    if (rt == nullptr)
        return std::nullopt;
    // Uses the middle of the rectangle rather than the pivot, so an object with its pivot in a
    // corner is still pressed in its centre.
    return rt->TransformPoint(rt->GetRect().Center());
}

bool UiDriver::Press(std::string_view path) {
    Failure().clear();
    const std::string name(path);
    Object* target = Object::Find(path, true);
    if (target == nullptr)
        return Fail("no object at '" + name + "'");
    if (!target->ActiveInHierarchy())
        return Fail("'" + name + "' is not active");
    if (target->GetComponent<RectTransform>() == nullptr)
        return Fail("'" + name + "' has no rect transform");
    // Must come before CenterOf, or the point could be taken from a layout that is out of date.
    Canvas::ForceUpdateCanvases();
    // CenterOf is empty only without an object or rect transform, and both were checked above.
    const Vector2 point = *CenterOf(path);
    const EventSystem::PressOutcome outcome = EventSystem::Press(point);
    if (outcome.hit == nullptr)
        return Fail("the press on '" + name + "' hit no raycast target");
    // The receiver is compared, not the hit, because the graphic that was hit may belong to
    // another object, such as a button's label.
    if (outcome.receiver != target) {
        if (outcome.receiver == nullptr)
            return Fail("nothing under '" + name + "' handles presses");
        return Fail("the press on '" + name + "' went to '" + outcome.receiver->Path() + "'");
    }
    if (!outcome.delivered)
        return Fail("'" + name + "' cannot be used now");
    return true;
}

bool UiDriver::PressAt(Vector2 screen) {
    return EventSystem::Press(screen).delivered;
}

std::optional<std::string> UiDriver::ReadText(std::string_view path) {
    Object* o = Object::Find(path, true);
    if (o == nullptr)
        return std::nullopt;
    const Text* text = o->GetComponent<Text>();
    if (text == nullptr)
        text = o->GetComponentInChildren<Text>(true);
    // No value means there is no Text at all; a Text with nothing in it gives an empty string.
    if (text == nullptr)
        return std::nullopt;
    return text->GetText();
}

std::optional<float> UiDriver::ReadFillAmount(std::string_view path) {
    const Image* image = Find<Image>(path);
    if (image == nullptr)
        return std::nullopt;
    return image->FillAmount();
}

std::optional<Color> UiDriver::ReadColor(std::string_view path) {
    const Graphic* graphic = Find<Graphic>(path);
    if (graphic == nullptr)
        return std::nullopt;
    return graphic->GetColor();
}

bool UiDriver::IsShown(std::string_view path) {
    const Object* o = Object::Find(path, true);
    return o != nullptr && o->ActiveInHierarchy();
}

bool UiDriver::IsInteractable(std::string_view path) {
    const Selectable* s = Find<Selectable>(path);
    return s != nullptr && s->IsInteractable();
}

}  // namespace engine
