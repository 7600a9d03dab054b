#pragma once
// Draws a Mesh with a Material at its object's transform, in one SDL_RenderGeometry call.
//
// The material's colour multiplies the mesh's vertex colours and the texture. Texture scale and
// offset repeat the texture seamlessly although SDL clamps texture coordinates: triangles that
// cross tile edges are cut into pieces inside one tile each (uv_tiling.h). The cut is cached and
// redone only when the mesh's UVs, triangles or vertex count, the material's scale or offset
// (whole tiles of offset aside), or the mesh itself change; moving vertices only re-evaluates
// positions. Buffers are kept between
// frames, so a steady mesh (even one deformed every frame) draws without allocating.
//
// An upright quad that shows its whole texture once (no vertex colours, no tiling, no rotation)
// is drawn as a copy of the picture, the sprites' path (RenderDevice::CopyImage).
//
// A perspective camera skips triangles with a corner behind its near plane. On SDL's software
// renderer vertices land on whole pixels (see DrawWorld).

#include <SDL_render.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/uv_tiling.h"
#include "engine/render/world_drawable.h"

namespace engine {

class MeshRenderer : public WorldDrawable {
public:
    std::shared_ptr<Mesh> mesh;
    std::shared_ptr<Material> material;

    void DrawWorld(DrawContext& ctx) override;
    // Adds "vertices" and "triangles" (the mesh's counts) to the registered fields.
    void Dump(nlohmann::json& out) const override;

    // How many times the texture tiling has been worked out (it is cached between frames).
    uint64_t LayoutBuilds() const { return mLayoutBuilds; }
    // Vertices and indices handed to SDL by the last draw.
    size_t LastVertexCount() const { return mLastVertices; }
    size_t LastIndexCount() const { return mLastIndices; }

private:
    struct LayoutKey {
        const Mesh* mesh = nullptr;
        uint64_t layoutVersion = 0;
        Vec2 offset, scale;
        bool textured = false;
        bool operator==(const LayoutKey&) const = default;
    };
    void RefreshLayout(bool textured);
    // This frame's screen vertices form an upright rectangle showing the whole texture once, u
    // along x and v up, as two triangles sharing a diagonal: `dst` is that rectangle.
    bool WholePictureRect(SDL_FRect& dst) const;
    void WarnOnce(const char* what, int count);
    // Appends the part of a screen triangle reaching far outside the target that lies inside
    // `band` to mVertices and mVisible; nothing when it misses `bounds` or is not finite.
    // Appends triangle (a, b, c) of mVertices to mSafe, cut in four (new vertices appended to
    // mVertices) until its extent on screen is at most `limit` pixels.
    void AppendSubdivided(int a, int b, int c, double limit, int depth);
    void AppendClipped(const SDL_Vertex tri[3], const SDL_Rect& bounds, const SDL_FRect& band);

    LayoutKey mKey;
    bool mHaveLayout = false;
    bool mSplit = false;                 // drawing mPieces instead of the mesh's own vertices
    std::vector<int> mValidTriangles;    // the mesh's triangles that name existing vertices
    std::vector<Vec2> mTiledUVs;         // per mesh vertex: after scale and offset
    std::vector<Vec2> mTileUVs;          // per mesh vertex, shifted into 0..1 (one tile in all)
    std::vector<TileVertex> mPieces;     // the cut (several tiles)
    std::vector<int> mPieceIndices;
    std::vector<SDL_Vertex> mVertices;   // this frame's screen vertices
    std::vector<float> mDepth;           // per screen vertex, for perspective cameras
    std::vector<int> mVisible;           // indices left after culling and clipping
    std::vector<int> mSafe;              // software path: large textured triangles subdivided
    uint64_t mWarnedVersion = 0;
    uint64_t mLayoutBuilds = 0;
    size_t mLastVertices = 0;
    size_t mLastIndices = 0;
};

}  // namespace engine
