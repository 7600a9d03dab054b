#include "engine/render/mesh.h"

#include <atomic>

namespace engine {
namespace {

std::atomic<uint64_t> gNextMeshVersion{1};

template <class T>
void Assign(std::vector<T>& stream, std::span<const T> values) {
    // assign() keeps the capacity, so same-sized updates never allocate.
    stream.assign(values.begin(), values.end());
}

}  // namespace

Mesh::Mesh() { Touch(true); }

void Mesh::Touch(bool layout) {
    mVersion = gNextMeshVersion++;
    if (layout) mLayoutVersion = mVersion;
}

void Mesh::SetVertices(std::span<const Vec3> vertices) {
    const size_t before = mVertices.size();
    Assign(mVertices, vertices);
    // The vertex count decides which triangles and UVs are used, so changing it is a layout
    // change; moving the same vertices is not.
    Touch(mVertices.size() != before);
}

void Mesh::SetUVs(std::span<const Vec2> uvs) {
    Assign(mUVs, uvs);
    Touch(true);
}

void Mesh::SetColors(std::span<const Color> colors) {
    Assign(mColors, colors);
    Touch(false);
}

void Mesh::SetTriangles(std::span<const int> triangles) {
    Assign(mTriangles, triangles);
    Touch(true);
}

void Mesh::SetNormals(std::span<const Vec3> normals) {
    Assign(mNormals, normals);
    Touch(false);
}

void Mesh::SetTangents(std::span<const MeshTangent> tangents) {
    Assign(mTangents, tangents);
    Touch(false);
}

void Mesh::Clear() {
    mVertices.clear();
    mUVs.clear();
    mColors.clear();
    mTriangles.clear();
    mNormals.clear();
    mTangents.clear();
    Touch(true);
}

}  // namespace engine
