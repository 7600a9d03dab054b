#pragma once
// A mesh built in code: vertex positions, texture coordinates, optional vertex colours and
// triangles, plus normals and tangents kept for code that wants them (drawing ignores them).
// Shared through std::shared_ptr by the renderers that draw it; it is never loaded from files.
//
// Units: positions are in the owning object's local space (world units at scale 1). UV (0, 0) is
// the bottom left of the texture and (1, 1) its top right; values outside 0..1 repeat the texture.
// Triangles are three vertex indices each, in either winding.
//
// Streams may disagree in length while a mesh is being rebuilt: a vertex without a UV uses (0, 0),
// colours are used only when there is one per vertex, and a triangle that names a missing vertex
// is skipped when drawn (one error line per change of the mesh).
//
// Each setter copies into the stream's existing storage, so a mesh deformed every frame stops
// allocating once its size is stable.

#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/math.h"

namespace engine {

// A tangent with its bitangent's sign in w (+1 or -1).
struct MeshTangent {
    float x = 0, y = 0, z = 0, w = 1;
    constexpr bool operator==(const MeshTangent&) const = default;
};

class Mesh {
public:
    Mesh();

    void SetVertices(std::span<const Vec3> vertices);
    void SetUVs(std::span<const Vec2> uvs);
    // Empty: no vertex colours (white).
    void SetColors(std::span<const Color> colors);
    void SetTriangles(std::span<const int> triangles);
    void SetNormals(std::span<const Vec3> normals);
    void SetTangents(std::span<const MeshTangent> tangents);
    // Empties every stream.
    void Clear();

    const std::vector<Vec3>& Vertices() const { return mVertices; }
    const std::vector<Vec2>& UVs() const { return mUVs; }
    const std::vector<Color>& Colors() const { return mColors; }
    const std::vector<int>& Triangles() const { return mTriangles; }
    const std::vector<Vec3>& Normals() const { return mNormals; }
    const std::vector<MeshTangent>& Tangents() const { return mTangents; }
    size_t VertexCount() const { return mVertices.size(); }
    size_t TriangleCount() const { return mTriangles.size() / 3; }

    // Changes with every change of any stream. Versions are unique across all meshes, so a cache
    // keyed by a version never mistakes one mesh for another.
    uint64_t Version() const { return mVersion; }
    // Changes only when UVs or triangles change: what the texture tiling of a renderer depends
    // on. Moving vertices alone keeps it.
    uint64_t LayoutVersion() const { return mLayoutVersion; }

private:
    void Touch(bool layout);

    std::vector<Vec3> mVertices;
    std::vector<Vec2> mUVs;
    std::vector<Color> mColors;
    std::vector<int> mTriangles;
    std::vector<Vec3> mNormals;
    std::vector<MeshTangent> mTangents;
    uint64_t mVersion = 0;
    uint64_t mLayoutVersion = 0;
};

}  // namespace engine
