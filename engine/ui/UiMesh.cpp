// The triangle graphic's checks: a mesh whose indices leave its vertices is refused whole.
#include "engine/ui/UiMesh.h"

#include <stdexcept>

namespace engine {

// Checks the whole mesh before moving any array in, so a throw leaves the old mesh and its
// revision as they were. Every accepted mesh raises the revision, even one equal to the last.
void UiMesh::SetMesh(std::vector<Vector3> vertices, std::vector<int> indices, std::vector<Vector2> uvs) {
    if (indices.size() % 3 != 0)
        throw std::invalid_argument("UiMesh: index count " + std::to_string(indices.size()) +
                                    " is not a multiple of 3");
    if (!uvs.empty() && uvs.size() != vertices.size())
        throw std::invalid_argument("UiMesh: " + std::to_string(uvs.size()) + " texture coordinates for " +
                                    std::to_string(vertices.size()) + " vertices");
    for (int index : indices) {
        // The sign is tested first because a negative index would turn into a huge unsigned value
        // in the cast. Four vertices allow 0 to 3.
        if (index < 0 || static_cast<std::size_t>(index) >= vertices.size())
            throw std::invalid_argument("UiMesh: index " + std::to_string(index) + " outside " +
                                        std::to_string(vertices.size()) + " vertices");
    }
    vertices_ = std::move(vertices);
    indices_ = std::move(indices);
    uvs_ = std::move(uvs);
    ++revision_;
}

void UiMesh::Clear() {
    // Clearing an empty mesh keeps the revision, so a renderer has nothing to redo.
    if (vertices_.empty() && indices_.empty() && uvs_.empty())
        return;
    vertices_.clear();
    indices_.clear();
    uvs_.clear();
    ++revision_;
}

}  // namespace engine
