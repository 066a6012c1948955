// The triangle graphic: whole meshes replaced or refused, its revision, and its clearing.
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/Headless.h"
#include "engine/ui/UiBuilder.h"
#include "engine/ui/UiMesh.h"

using engine::UiMesh;
using engine::UiNode;

// A valid triangle goes in first, so each refused call has a mesh and a revision it could spoil;
// the checks after the throws show that both survive.
TEST(UiMesh, RefusesAMeshWhoseIndicesLeaveItsVertices) {
    engine::Headless app;
    UiMesh* mesh = UiNode::Canvas(nullptr, "Canvas").Child("Mesh").Add<UiMesh>();
    EXPECT_FALSE(mesh->IsRaycastTarget());
    mesh->SetMesh({{0, 0}, {1, 0}, {0, 1}}, {0, 1, 2});
    const std::uint64_t revision = mesh->Revision();
    // Two vertices allow indices 0 and 1 only, so index 2 is out of range.
    EXPECT_THROW(mesh->SetMesh({{0, 0}, {1, 0}}, {0, 1, 2}), std::invalid_argument);
    EXPECT_THROW(mesh->SetMesh({{0, 0}, {1, 0}, {0, 1}}, {0, 1}), std::invalid_argument);
    EXPECT_THROW(mesh->SetMesh({{0, 0}, {1, 0}, {0, 1}}, {0, 1, -1}), std::invalid_argument);
    // The optional third list has one entry here for three vertices.
    EXPECT_THROW(mesh->SetMesh({{0, 0}, {1, 0}, {0, 1}}, {0, 1, 2}, {{0, 0}}), std::invalid_argument);
    EXPECT_EQ(mesh->TriangleCount(), 1u);
    EXPECT_EQ(mesh->Revision(), revision);
    mesh->Clear();
    EXPECT_TRUE(mesh->IsEmpty());
    EXPECT_TRUE(mesh->Vertices().empty());
    // Exactly one step: clearing counts as a single change.
    EXPECT_EQ(mesh->Revision(), revision + 1);
}
