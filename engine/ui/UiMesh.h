// A user-interface graphic made of triangles: vertex positions in the local space of the object's rect
// transform (units of the reference layout, origin at its pivot), an index list of three per triangle, a
// material name and the graphic's colour. Nothing is drawn here; a renderer reads the arrays.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/Vector2.h"
#include "engine/ui/Vector3.h"

namespace engine {

class UiMesh : public Graphic {
  public:
    UiMesh() { SetRaycastTarget(false); }  // A drawing surface; presses go to the controls around it.

    const std::vector<Vector3>& Vertices() const { return vertices_; }
    const std::vector<Vector2>& Uvs() const { return uvs_; }  // One per vertex, or empty.
    const std::vector<int>& Indices() const { return indices_; }
    std::size_t TriangleCount() const { return indices_.size() / 3; }
    bool IsEmpty() const { return indices_.empty(); }

    // Replaces the whole mesh. Indices outside the vertex array, a count that is no multiple of three and
    // a texture-coordinate list of another length are rejected (std::invalid_argument), keeping the old mesh.
    void SetMesh(std::vector<Vector3> vertices, std::vector<int> indices, std::vector<Vector2> uvs = {});
    void Clear();  // No triangles: nothing is drawn.

    const std::string& Material() const { return material_; }
    void SetMaterial(std::string material) { material_ = std::move(material); }

    // Raised by one on every change of the mesh, so a renderer can keep what it uploaded until then.
    std::uint64_t Revision() const { return revision_; }

  private:
    std::vector<Vector3> vertices_;
    std::vector<Vector2> uvs_;
    std::vector<int> indices_;
    std::string material_;
    std::uint64_t revision_ = 0;
};

}  // namespace engine
