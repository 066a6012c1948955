// Scenes: the roots of the tree and lookups by path.
#include "engine/Scene.h"

#include "engine/Object.h"
#include "engine/World.h"

namespace engine {

Scene::Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}

// Defined here, where Object is complete: the header only declares it, and roots_ must delete its
// objects.
Scene::~Scene() = default;

Object* Scene::CreateObject(std::string name) {
    auto object = std::unique_ptr<Object>(new Object(std::move(name), this));
    // Taken before the move below, which leaves object null.
    Object* raw = object.get();
    roots_.push_back(std::move(object));
    World::NoteCreated(*raw);
    return raw;
}

// The pointers don't own; the separate list lets a caller destroy or move roots while looping over
// it.
std::vector<Object*> Scene::RootObjects() const {
    std::vector<Object*> out;
    out.reserve(roots_.size());
    for (const auto& r : roots_)
        out.push_back(r.get());
    return out;
}

Object* Scene::FindByPath(std::string_view path, bool includeInactive) const {
    return World::FindPath(RootObjects(), path, includeInactive);
}

}  // namespace engine
