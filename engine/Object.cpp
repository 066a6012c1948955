// Objects: the tree, its order and the lookups; the lifecycle work is World's.
#include "engine/Object.h"

#include <algorithm>

#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/World.h"
#include "platform/Log.h"

namespace engine {
namespace {

// Each object is owned by one list, its parent's children or its scene's roots, and this code
// edits those lists together with the pointers back up the tree. A move finishes the links first,
// then notes the change, and lets World sync the subtree last, so that the sync works on the
// finished tree. Noted changes gather in one shared list until TakeTreeChanges empties it.
void Warn(const std::string& text) {
    platform::Log::Write(platform::LogLevel::Warning, "engine: " + text);
}

// More than this many changes in one frame (a scene's worth) are not listed: the UI pass checks all.
constexpr std::size_t kMaxTreeChanges = 512;

// last only catches repeats in a row, so an object can be listed twice when another was noted in
// between. It is compared, never dereferenced.
struct TreeChanges {
    std::vector<Handle<Object>> list;
    const Object* last = nullptr;
    bool all = false;
};

// Never destroyed, like every engine registry.
TreeChanges& Changes() {
    static TreeChanges* changes = new TreeChanges();
    return *changes;
}

}  // namespace

void Object::NoteTreeChange(Object& at) {
    TreeChanges& changes = Changes();
    if (changes.all || changes.last == &at)
        return;
    // With 512 entries listed, the next change drops the list and sets all; further notes are then
    // ignored until the next take.
    if (changes.list.size() >= kMaxTreeChanges) {
        changes.all = true;
        changes.list.clear();
        return;
    }
    changes.list.emplace_back(&at);
    changes.last = &at;
}

bool Object::TakeTreeChanges(std::vector<Handle<Object>>& out) {
    TreeChanges& changes = Changes();
    out.clear();
    // The swap also hands the caller's old buffer to the next round of changes, which saves
    // allocating it again.
    out.swap(changes.list);
    // Without this, the next change to the object noted last would pass for a repeat and be
    // missed.
    changes.last = nullptr;
    const bool all = changes.all;
    changes.all = false;
    return all;
}

Object::Object(std::string name, Scene* scene) : name_(std::move(name)), scene_(scene) {}

Object::~Object() = default;

Object* Object::Create(std::string name, Object* parent) {
    if (parent == nullptr)
        return SceneManager::GetActiveScene().CreateObject(std::move(name));
    return parent->CreateChild(std::move(name));
}

Object* Object::CreateChild(std::string name) {
    // The constructor is private, so std::make_unique could not call it.
    auto child = std::unique_ptr<Object>(new Object(std::move(name), scene_));
    Object* raw = child.get();
    raw->parent_ = this;
    children_.push_back(std::move(child));
    // The dying parent still owns the child, so the caller gets a pointer it can use rather than
    // null.
    if (destroyed_) {
        // A child made under a dying object dies with it: it never wakes and its handles read empty.
        Warn("a child was added to the destroyed object '" + name_ + "'");
        raw->destroyed_ = true;
        raw->scene_ = nullptr;
        raw->ReleaseHandleSlot();
        return raw;
    }
    World::NoteCreated(*raw);
    return raw;
}

Object* Object::Find(std::string_view nameOrPath, bool includeInactive) {
    // Any slash makes it a path, so an object with a slash in its own name is not matched by that
    // name here.
    if (nameOrPath.find('/') != std::string_view::npos) {
        std::vector<Object*> roots = SceneManager::KeptScene().RootObjects();
        for (Object* r : SceneManager::GetActiveScene().RootObjects())
            roots.push_back(r);
        return World::FindPath(roots, nameOrPath, includeInactive);
    }
    for (Object* o : World::AllInOrder(includeInactive)) {
        if (o->name_ == nameOrPath)
            return o;
    }
    return nullptr;
}

bool Object::ActiveInHierarchy() const {
    for (const Object* o = this; o != nullptr; o = o->parent_) {
        if (!o->activeSelf_ || o->destroyed_)
            return false;
    }
    return true;
}

// On a destroyed object the flag still changes, but nothing is noted or synced.
void Object::SetActive(bool active) {
    if (activeSelf_ == active)
        return;
    activeSelf_ = active;
    if (destroyed_)
        return;
    if (active)
        NoteTreeChange(*this);
    // Under an inactive parent nothing in the subtree is live or can wake either way: nothing to sync.
    if (parent_ == nullptr || parent_->ActiveInHierarchy())
        World::SyncSubtree(*this);
}

Object* Object::Root() {
    Object* o = this;
    while (o->parent_ != nullptr)
        o = o->parent_;
    return o;
}

// Asking for the present parent succeeds at once and keeps the sibling place; it does not move the
// object to the end.
bool Object::SetParent(Object* parent) {
    if (parent == parent_)
        return true;
    if (destroyed_) {
        Warn("SetParent on the destroyed object '" + name_ + "' was ignored");
        return false;
    }
    if (parent != nullptr) {
        if (parent->destroyed_) {
            Warn("'" + name_ + "' cannot move under a destroyed object");
            return false;
        }
        // The walk starts at parent itself, so moving an object under itself is refused too. A
        // cycle would cut the subtree off from its root and make the upward walks, such as Root
        // and Path, run forever.
        for (const Object* p = parent; p != nullptr; p = p->parent_) {
            if (p == this) {
                Warn("'" + name_ + "' cannot move under its own descendant '" + parent->name_ + "'");
                return false;
            }
        }
    }
    // Take the object out of its current list, keeping ownership in hand.
    std::vector<std::unique_ptr<Object>>& from = parent_ != nullptr ? parent_->children_ : scene_->roots_;
    auto it = std::find_if(from.begin(), from.end(), [this](const auto& p) { return p.get() == this; });
    // Ownership is taken out before the erase, which would otherwise delete this object in the
    // middle of its own method.
    std::unique_ptr<Object> self = std::move(*it);
    from.erase(it);

    Scene* newScene = parent != nullptr ? parent->scene_ : scene_;
    if (parent != nullptr) {
        parent->children_.push_back(std::move(self));
    } else {
        newScene->roots_.push_back(std::move(self));
    }
    parent_ = parent;
    NoteStructureChanged();
    NoteTreeChange(*this);
    // The whole subtree follows into the new scene, inactive objects included, before World syncs
    // it.
    if (newScene != scene_) {
        for (Object* o : SubtreeInOrder(true))
            o->scene_ = newScene;
    }
    // The new ancestors may be active where the old ones were not, or the other way round.
    World::SyncSubtree(*this);
    return true;
}

Object* Object::Child(std::size_t index) const {
    return index < children_.size() ? children_[index].get() : nullptr;
}

std::vector<Object*> Object::Children() const {
    std::vector<Object*> out;
    out.reserve(children_.size());
    for (const auto& c : children_)
        out.push_back(c.get());
    return out;
}

Object* Object::FindChild(std::string_view path) const {
    if (path.empty())
        return nullptr;
    return World::FindPath(Children(), path, true);
}

std::string Object::Path() const {
    std::string path = name_;
    for (const Object* o = parent_; o != nullptr; o = o->parent_)
        path = o->name_ + "/" + path;
    return path;
}

// 0 is also the answer for a destroyed object, so it does not prove a first place.
std::size_t Object::SiblingIndex() const {
    if (destroyed_ || scene_ == nullptr)
        return 0;
    const auto& list = parent_ != nullptr ? parent_->children_ : scene_->roots_;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].get() == this)
            return i;
    }
    return 0;
}

void Object::SetSiblingIndex(std::size_t index) {
    if (destroyed_ || scene_ == nullptr)
        return;
    auto& list = parent_ != nullptr ? parent_->children_ : scene_->roots_;
    const std::size_t from = SiblingIndex();
    // The list holds at least this object, so size minus one cannot wrap below zero.
    const std::size_t to = std::min(index, list.size() - 1);
    if (from == to)
        return;
    std::unique_ptr<Object> self = std::move(list[from]);
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(from));
    // The index is the final place, counted with the object already taken out: moving a to 2 in a,
    // b, c, d leaves b, c, d and then gives b, c, a, d.
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(to), std::move(self));
    NoteStructureChanged();
}

void Object::SetAsLastSibling() {
    // The cast gives the largest size_t, which SetSiblingIndex clamps to the last place.
    SetSiblingIndex(static_cast<std::size_t>(-1));
}

std::vector<Component*> Object::Components() const {
    std::vector<Component*> out;
    out.reserve(components_.size());
    for (const auto& c : components_)
        out.push_back(c.get());
    return out;
}

std::vector<Object*> Object::SubtreeInOrder(bool includeInactive) const {
    std::vector<Object*> out;
    World::AppendSubtree(*this, includeInactive, out);
    return out;
}

void Object::Attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    c.object_ = this;
    components_.push_back(std::move(component));
    NoteStructureChanged();
    // The component stays owned by the dying object, but it is marked destroyed and never synced.
    if (destroyed_) {
        c.destroyed_ = true;
        c.ReleaseHandleSlot();
        return;
    }
    // During a build nothing is synced here; the component wakes when the build ends.
    if (!awaitingBuild_) {
        NoteTreeChange(*this);
        World::Sync(c);
    }
}

void Destroy(Object* object) {
    if (object != nullptr)
        World::DestroyObject(*object);
}

void Destroy(Component* component) {
    if (component != nullptr)
        World::DestroyComponent(*component);
}

std::vector<Object*> AllObjects(bool includeInactive) {
    return World::AllInOrder(includeInactive);
}

std::size_t RootObjectCount() {
    return SceneManager::KeptScene().RootCount() + SceneManager::GetActiveScene().RootCount();
}

Object* RootObjectAt(std::size_t index) {
    const Scene& kept = SceneManager::KeptScene();
    if (index < kept.RootCount())
        return kept.Root(index);
    // Indexes run on from the kept roots: with 3 of them, index 4 is root 1 of the active scene.
    return SceneManager::GetActiveScene().Root(index - kept.RootCount());
}

}  // namespace engine
