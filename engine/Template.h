// Templates: factories that build a subtree (what a prefab is). The subtree wakes after the factory
// returns, in tree order, so the factory sets every field before any Awake runs.
#pragma once

#include <functional>
#include <string>

namespace engine {

class Object;

class Template {
  public:
    using Builder = std::function<void(Object& root)>;

    Template() = default;
    Template(std::string name, Builder build);

    bool IsEmpty() const { return !build_; }
    const std::string& Name() const { return name_; }

    // A new object named after the template under parent (a root of the active scene for null), built by
    // the factory and then woken. An empty template gives a bare object.
    Object* Instantiate(Object* parent = nullptr) const;

  private:
    std::string name_;
    Builder build_;
};

inline Object* Instantiate(const Template& t, Object* parent = nullptr) {
    return t.Instantiate(parent);
}

// Builds a subtree the way scenes and templates do: objects made while it lives wake when it ends.
class BuildScope {
  public:
    BuildScope();
    ~BuildScope();
    BuildScope(const BuildScope&) = delete;
    BuildScope& operator=(const BuildScope&) = delete;
};

}  // namespace engine
