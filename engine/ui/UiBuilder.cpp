// The one-expression builder of user-interface trees.
#include "engine/ui/UiBuilder.h"

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/KeyShortcut.h"
#include "engine/ui/Resources.h"
#include "engine/ui/Text.h"

namespace engine {

// Wraps an object and its rect transform so that chained calls can configure them. Each placement
// or content call acts on the components at once and returns the same node, so the order of calls
// is the order of effects. The node holds plain pointers and does not delete the object when it
// goes out of scope. rect_ is made from object_, so the two members must stay declared in that
// order.
UiNode::UiNode(Object* parent, std::string name)
    : object_(Object::Create(std::move(name), parent)), rect_(object_->AddComponent<RectTransform>()) {}

UiNode::UiNode(Object& existing) : object_(&existing), rect_(existing.GetComponent<RectTransform>()) {
    if (rect_ == nullptr)
        rect_ = existing.AddComponent<RectTransform>();
}

UiNode UiNode::Canvas(Object* parent, std::string name, int sortingOrder) {
    UiNode node(parent, std::move(name));
    // The engine:: prefix is needed because inside UiNode the plain name Canvas means this
    // function; the same holds for Image, Text and Button.
    node.object_->AddComponent<engine::Canvas>()->SetSortingOrder(sortingOrder);
    node.object_->AddComponent<CanvasScaler>();
    return node;
}

UiNode& UiNode::Anchors(Vector2 min, Vector2 max) {
    rect_->SetAnchors(min, max);
    return *this;
}

UiNode& UiNode::Pivot(Vector2 pivot) {
    rect_->SetPivot(pivot);
    return *this;
}

UiNode& UiNode::At(Vector2 anchoredPosition) {
    rect_->SetAnchoredPosition(anchoredPosition);
    return *this;
}

UiNode& UiNode::Size(Vector2 sizeDelta) {
    rect_->SetSizeDelta(sizeDelta);
    return *this;
}

UiNode& UiNode::Stretch(float margin) {
    // The size delta is added to the anchored span, so the margin is taken off twice per axis:
    // with 40, a parent 1080 wide gives 1080 - 80 = 1000.
    rect_->SetPlacement({0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {-2.0f * margin, -2.0f * margin});
    return *this;
}

UiNode& UiNode::Top(float fromTop, float height) {
    // With the pivot on the top edge, the position places that edge directly: Top(140, 120) covers
    // 140 to 260 below the parent's top. A later Pivot call would shift the band.
    rect_->SetPivot({0.5f, 1.0f});
    rect_->SetPlacement({0.0f, 1.0f}, {1.0f, 1.0f}, {0.0f, -fromTop}, {0.0f, height});
    return *this;
}

UiNode& UiNode::Bottom(float fromBottom, float height) {
    // The pivot sits on the bottom edge for the same reason: Bottom(50, 100) covers 50 to 150
    // above the parent's bottom.
    rect_->SetPivot({0.5f, 0.0f});
    rect_->SetPlacement({0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, fromBottom}, {0.0f, height});
    return *this;
}

UiNode& UiNode::Scale(float scale) {
    rect_->SetLocalScale({scale, scale, 1.0f});
    return *this;
}

UiNode& UiNode::Rotation(float degrees) {
    rect_->SetLocalRotationZ(degrees);
    return *this;
}

UiNode& UiNode::Active(bool active) {
    object_->SetActive(active);
    return *this;
}

// Reuses the node's image when there is one, so Image, Sliced, Filled and PreserveAspect can come
// in any order and still set up the same component.
engine::Image* UiNode::EnsureImage() {
    auto* image = object_->GetComponent<engine::Image>();
    return image != nullptr ? image : object_->AddComponent<engine::Image>();
}

UiNode& UiNode::Image(std::string_view spritePath, Color color) {
    engine::Image* image = EnsureImage();
    image->SetSprite(Resources::LoadSprite(spritePath));
    image->SetColor(color);
    return *this;
}

UiNode& UiNode::Image(Color color) {
    EnsureImage()->SetColor(color);
    return *this;
}

UiNode& UiNode::Sliced() {
    EnsureImage()->SetType(engine::Image::Type::Sliced);
    return *this;
}

UiNode& UiNode::Filled(engine::Image::FillMethod method, float amount, int origin) {
    engine::Image* image = EnsureImage();
    image->SetType(engine::Image::Type::Filled);
    image->SetFillMethod(method);
    image->SetFillOrigin(origin);
    image->SetFillAmount(amount);
    return *this;
}

UiNode& UiNode::PreserveAspect() {
    EnsureImage()->SetPreserveAspect(true);
    return *this;
}

UiNode& UiNode::Text(std::string text, int fontSize, Color color, TextAnchor alignment) {
    auto* label = object_->GetComponent<engine::Text>();
    if (label == nullptr)
        label = object_->AddComponent<engine::Text>();
    label->SetText(std::move(text));
    label->SetFontSize(fontSize);
    label->SetColor(color);
    label->SetAlignment(alignment);
    return *this;
}

UiNode& UiNode::NoRaycast() {
    // Reaches only the graphics present now; one added by a later Image or Text call keeps its own
    // setting, so call this after them.
    for (Graphic* g : object_->GetComponents<Graphic>())
        g->SetRaycastTarget(false);
    return *this;
}

UiNode& UiNode::Button(std::function<void()> onClick) {
    // A press needs a graphic to hit. Calling Image after Button reuses this catcher and replaces
    // its clear colour.
    if (object_->GetComponent<Graphic>() == nullptr)
        EnsureImage()->SetColor(Color::Clear());  // Catches presses without showing anything.
    auto* button = object_->AddComponent<engine::Button>();
    // An empty std::function would throw when invoked, so it is not added as a listener.
    if (onClick)
        button->OnClick().Add(std::move(onClick));
    return *this;
}

UiNode& UiNode::BackKey() {
    object_->AddComponent<KeyShortcut>()->SetKey(KeyCode::Back);
    return *this;
}

// Returns this node, not the new child, so the next call in the chain applies to the parent; the
// form without build returns the child.
UiNode& UiNode::Child(std::string name, const std::function<void(UiNode&)>& build) {
    UiNode child(object_, std::move(name));
    if (build)
        build(child);
    return *this;
}

UiNode& UiNode::Children(const std::function<void(UiNode&)>& build) {
    if (build)
        build(*this);
    return *this;
}

}  // namespace engine
