// Templates and build scopes.
#include "engine/Template.h"

#include "engine/Guard.h"
#include "engine/Object.h"
#include "engine/World.h"

namespace engine {

// Creates a named object and lets an optional builder fill it in, both inside one build scope.
Template::Template(std::string name, Builder build) : name_(std::move(name)), build_(std::move(build)) {}

Object* Template::Instantiate(Object* parent) const {
    Object* root = nullptr;
    {
        // Closes before the return, so the root comes back already synced unless an outer build is
        // open.
        BuildScope scope;
        root = Object::Create(name_, parent);
        if (build_)
            Guarded("template " + name_, [&] { build_(*root); });
    }
    return root;
}

BuildScope::BuildScope() {
    World::BeginBuild();
}
BuildScope::~BuildScope() {
    World::EndBuild();
}

}  // namespace engine
