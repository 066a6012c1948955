// A loaded scene: a name, a build index and the roots of its object tree. The scene manager owns the
// active scene and the scene of objects kept across loads; a scene is built by its registered builder.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Object;
class World;

class Scene {
  public:
    Scene(std::string name, int buildIndex);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return name_; }
    int BuildIndex() const { return buildIndex_; }  // -1 for the start-up scene and the kept objects.

    Object* CreateObject(std::string name);  // A new active root, last in order.
    std::size_t RootCount() const { return roots_.size(); }
    Object* Root(std::size_t index) const { return index < roots_.size() ? roots_[index].get() : nullptr; }
    std::vector<Object*> RootObjects() const;  // A copy, in order.
    // An object by path from one of this scene's roots ("Canvas/Panel/PlayButton").
    Object* FindByPath(std::string_view path, bool includeInactive = false) const;

  private:
    friend class Object;
    friend class World;

    std::string name_;
    int buildIndex_;
    std::vector<std::unique_ptr<Object>> roots_;
};

}  // namespace engine
