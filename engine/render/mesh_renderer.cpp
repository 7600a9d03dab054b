#include "engine/render/mesh_renderer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/render/camera.h"
#include "engine/render/color_byte.h"
#include "engine/render/draw_clip.h"
#include "engine/render/render_device.h"

namespace engine {
namespace {

SDL_Color ToSDL(Color c, Color tint) {
    return ToSDLColor({c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a});
}

// Where UV 0..1 falls in the texture: the sprite's region, with v turned to run downwards.
struct Region {
    float u0 = 0, v0 = 0, du = 1, dv = 1;
    SDL_FPoint Map(Vec2 uv) const { return {u0 + uv.x * du, v0 + (1.0f - uv.y) * dv}; }
};

bool IsSoftware(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    return SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
}

// SDL's software renderer draws two consecutive triangles that form an upright rectangle of one
// colour as a copy of the texture rectangle between the UVs of its top-left and bottom-right
// corners, which is only right when u runs along x and v along y. A quarter-turned mesh maps them
// the other way round and would come out mirrored. Such triangles are drawn as triangles: a
// degenerate triangle after each keeps SDL from pairing them.
bool CopyWouldMisdraw(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c) {
    const float dx1 = b.position.x - a.position.x, dy1 = b.position.y - a.position.y;
    const float dx2 = c.position.x - a.position.x, dy2 = c.position.y - a.position.y;
    const float det = dx1 * dy2 - dx2 * dy1;
    if (det == 0) return false;
    const float du1 = b.tex_coord.x - a.tex_coord.x, du2 = c.tex_coord.x - a.tex_coord.x;
    const float dv1 = b.tex_coord.y - a.tex_coord.y, dv2 = c.tex_coord.y - a.tex_coord.y;
    // The texture's change per pixel across the axis it should not depend on.
    const float duPerY = (dx1 * du2 - dx2 * du1) / det;
    const float dvPerX = (dy2 * dv1 - dy1 * dv2) / det;
    return std::abs(duPerY) > 1e-6f || std::abs(dvPerX) > 1e-6f;
}

// SDL 2.26's software rasteriser interpolates texture coordinates in fixed point that overflows
// (and reads outside the texture) once a triangle's extent on screen times the texture's extent
// passes about 2^20 texel-pixels: seen with 1024-texel textures on full-screen triangles, and
// 750-texel ones on triangles a few hundred pixels past the target. Triangles are kept at half
// of that by cutting them in four until they fit.
constexpr double kMaxTexelPixels = 524288.0;

SDL_Vertex Middle(const SDL_Vertex& a, const SDL_Vertex& b) {
    auto byte = [](Uint8 x, Uint8 y) { return Uint8((int(x) + int(y) + 1) / 2); };
    return {{(a.position.x + b.position.x) * 0.5f, (a.position.y + b.position.y) * 0.5f},
            {byte(a.color.r, b.color.r), byte(a.color.g, b.color.g), byte(a.color.b, b.color.b),
             byte(a.color.a, b.color.a)},
            {(a.tex_coord.x + b.tex_coord.x) * 0.5f, (a.tex_coord.y + b.tex_coord.y) * 0.5f}};
}

double Extent(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c) {
    const float x0 = std::min({a.position.x, b.position.x, c.position.x});
    const float x1 = std::max({a.position.x, b.position.x, c.position.x});
    const float y0 = std::min({a.position.y, b.position.y, c.position.y});
    const float y1 = std::max({a.position.y, b.position.y, c.position.y});
    return std::max(double(x1) - x0, double(y1) - y0);
}

Region RegionOf(const Sprite& s) {
    const SDL_Rect r = s.Rect();
    const float w = float(std::max(1, s.Image().Width()));
    const float h = float(std::max(1, s.Image().Height()));
    return {r.x / w, r.y / h, r.w / w, r.h / h};
}

}  // namespace

void MeshRenderer::WarnOnce(const char* what, int count) {
    // Once per change of the mesh: a scrolling material rebuilds the layout every frame.
    if (mWarnedVersion == mesh->LayoutVersion()) return;
    mWarnedVersion = mesh->LayoutVersion();
    Log::Error("MeshRenderer on " + Owner().Path() + ": " + std::to_string(count) + " " + what);
}

void MeshRenderer::RefreshLayout(bool textured) {
    const Mesh& m = *mesh;
    // Whole tiles of offset change nothing in the picture; dropping them keeps precision when
    // game code lets a scrolling offset grow without bound.
    Vec2 offset = material->mainTextureOffset;
    offset = {offset.x - std::floor(offset.x), offset.y - std::floor(offset.y)};
    const LayoutKey key{mesh.get(), m.LayoutVersion(), offset, material->mainTextureScale,
                        textured};
    if (mHaveLayout && key == mKey) return;
    mKey = key;
    mHaveLayout = true;
    ++mLayoutBuilds;

    const int n = int(m.VertexCount());
    const std::vector<int>& tris = m.Triangles();
    mValidTriangles.clear();
    int bad = 0;
    for (size_t t = 0; t + 2 < tris.size(); t += 3) {
        const int a = tris[t], b = tris[t + 1], c = tris[t + 2];
        if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) {
            ++bad;
            continue;
        }
        mValidTriangles.insert(mValidTriangles.end(), {a, b, c});
    }
    if (bad > 0)
        WarnOnce("triangles name vertices the mesh does not have; they are not drawn", bad);

    mSplit = false;
    mTileUVs.assign(size_t(n), Vec2{0, 0});
    if (!textured) return;

    const std::vector<Vec2>& uvs = m.UVs();
    const Vec2 scale = key.scale;
    mTiledUVs.resize(size_t(n));
    float umin = INFINITY, umax = -INFINITY, vmin = INFINITY, vmax = -INFINITY;
    bool finite = true;
    for (int k = 0; k < n; ++k) {
        const Vec2 uv = size_t(k) < uvs.size() ? uvs[size_t(k)] : Vec2{0, 0};
        const Vec2 t{uv.x * scale.x + offset.x, uv.y * scale.y + offset.y};
        mTiledUVs[size_t(k)] = t;
        finite = finite && std::isfinite(t.x) && std::isfinite(t.y);
        umin = std::min(umin, t.x);
        umax = std::max(umax, t.x);
        vmin = std::min(vmin, t.y);
        vmax = std::max(vmax, t.y);
    }
    const float tileU = std::floor(umin), tileV = std::floor(vmin);
    if (finite && std::max(tileU, std::ceil(umax) - 1) == tileU &&
        std::max(tileV, std::ceil(vmax) - 1) == tileV) {
        // The whole mesh sits in one tile (the usual case): draw its own vertices.
        for (int k = 0; k < n; ++k) {
            const Vec2 t = mTiledUVs[size_t(k)];
            mTileUVs[size_t(k)] = {std::clamp(t.x - tileU, 0.0f, 1.0f),
                                   std::clamp(t.y - tileV, 0.0f, 1.0f)};
        }
        return;
    }
    mSplit = true;
    mPieces.clear();
    mPieceIndices.clear();
    const int clamped = SplitIntoTiles(mTiledUVs, mValidTriangles, mPieces, mPieceIndices);
    if (clamped > 0)
        WarnOnce("triangles span too many texture tiles (or have UVs that are not numbers); "
                 "they are drawn with clamped UVs",
                 clamped);
}

void MeshRenderer::DrawWorld(DrawContext& ctx) {
    mLastVertices = mLastIndices = 0;
    if (!mesh || !material || mesh->VertexCount() == 0 || material->color.a <= 0) return;
    SDL_Texture* tex = nullptr;
    Region region;
    if (material->texture) {
        tex = ctx.device.TextureFor(material->texture->ImagePtr());
        if (!tex) return;
        region = RegionOf(*material->texture);
    }
    RefreshLayout(tex != nullptr);

    const Mesh& m = *mesh;
    const std::vector<Vec3>& verts = m.Vertices();
    const std::vector<Color>& colors = m.Colors();
    const bool hasColors = colors.size() == verts.size();
    const Color tint = material->color;
    const SceneObject& o = Owner();
    const Camera& cam = ctx.camera;
    const bool perspective = !cam.orthographic;
    const bool software = IsSoftware(ctx.device.Renderer());
    // Pieces of a cut meet at positions computed from barycentric weights, a rounding error
    // away from the exact edge (199.99998 instead of 200). SDL's software renderer draws
    // rectangle-shaped pairs of triangles as copies whose position and size it truncates to
    // whole pixels, which turns that error into a missing row or column between pieces; on whole
    // pixels shared edges land exactly. Other renderers only need the noise removed.
    const float grid = software ? 1.0f : 64.0f;
    bool behind = false;
    const SDL_FRect band = GuardBand(ctx.device.Renderer(), kMeshGuardBand);
    bool farOff = false;  // some vertex is outside the band, or not a number
    auto put = [&](size_t k, Vec3 local, Color c, Vec2 uv) {
        const Vec3 s = cam.WorldToScreenPoint(o.TransformPoint(local));
        if (perspective) {
            mDepth[k] = s.z;
            behind = behind || s.z < cam.nearClip;
        }
        mVertices[k] = {{std::round(s.x * grid) / grid, std::round(s.y * grid) / grid},
                        ToSDL(c, tint), region.Map(uv)};
        farOff = farOff || !VerticesInside(&mVertices[k], 1, band);
    };

    const size_t count = mSplit ? mPieces.size() : verts.size();
    mVertices.resize(count);
    if (perspective) mDepth.resize(count);
    if (!mSplit) {
        for (size_t k = 0; k < count; ++k)
            put(k, verts[k], hasColors ? colors[k] : Color{}, mTileUVs[k]);
    } else {
        for (size_t k = 0; k < count; ++k) {
            const TileVertex& p = mPieces[k];
            Vec3 local;
            Color c{0, 0, 0, 0};
            for (int i = 0; i < 3; ++i) {
                const float w = p.weight[i];
                local = local + verts[size_t(p.vertex[i])] * w;
                const Color vc = hasColors ? colors[size_t(p.vertex[i])] : Color{};
                c = {c.r + vc.r * w, c.g + vc.g * w, c.b + vc.b * w, c.a + vc.a * w};
            }
            put(k, local, c, p.uv);
        }
    }

    // An upright quad showing its whole picture once, without vertex colours, is a copy of the
    // picture: drawn as sprites are, which blends a scaled picture for a fraction of what SDL's
    // triangles cost (a sheet of such quads stays cheap).
    SDL_FRect whole;
    if (tex && !mSplit && !perspective && !farOff && !hasColors && WholePictureRect(whole)) {
        mLastVertices = mVertices.size();
        mLastIndices = mValidTriangles.size();
        ctx.device.CopyImage(material->texture->ImagePtr(), material->texture->Rect(), whole, tint);
        return;
    }

    const std::vector<int>* indices = mSplit ? &mPieceIndices : &mValidTriangles;
    const bool guardCopies = software && tex;
    if (behind || guardCopies || farOff) {
        const std::vector<int>& all = *indices;
        const SDL_Rect bounds = DrawBounds(ctx.device.Renderer());
        mVisible.clear();
        for (size_t t = 0; t + 2 < all.size(); t += 3) {
            const int a = all[t], b = all[t + 1], c = all[t + 2];
            // Behind the eye a projection mirrors, so such triangles would smear across the screen.
            if (behind && (mDepth[size_t(a)] < cam.nearClip || mDepth[size_t(b)] < cam.nearClip ||
                           mDepth[size_t(c)] < cam.nearClip))
                continue;
            if (farOff) {
                const SDL_Vertex tri[3] = {mVertices[size_t(a)], mVertices[size_t(b)],
                                           mVertices[size_t(c)]};
                if (!VerticesInside(tri, 3, band)) {
                    AppendClipped(tri, bounds, band);
                    continue;
                }
            }
            mVisible.insert(mVisible.end(), {a, b, c});
            if (guardCopies &&
                CopyWouldMisdraw(mVertices[size_t(a)], mVertices[size_t(b)], mVertices[size_t(c)]))
                mVisible.insert(mVisible.end(), {a, a, a});
        }
        indices = &mVisible;
    }
    if (guardCopies) {
        int tw = 0, th = 0;
        SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
        const double limit = kMaxTexelPixels / std::max(1, std::max(tw, th));
        const std::vector<int>& all = *indices;
        bool large = false;
        for (size_t t = 0; t + 2 < all.size() && !large; t += 3)
            large = Extent(mVertices[size_t(all[t])], mVertices[size_t(all[t + 1])],
                           mVertices[size_t(all[t + 2])]) > limit;
        if (large) {
            mSafe.clear();
            for (size_t t = 0; t + 2 < all.size(); t += 3)
                AppendSubdivided(all[t], all[t + 1], all[t + 2], limit, 0);
            indices = &mSafe;
        }
    }
    if (indices->empty()) return;
    mLastVertices = mVertices.size();
    mLastIndices = indices->size();
    ctx.device.Settle();
    SDL_RenderGeometry(ctx.device.Renderer(), tex, mVertices.data(), int(mVertices.size()),
                       indices->data(), int(indices->size()));
}

bool MeshRenderer::WholePictureRect(SDL_FRect& dst) const {
    if (mVertices.size() != 4 || mValidTriangles.size() != 6) return false;
    float x0 = INFINITY, x1 = -INFINITY, y0 = INFINITY, y1 = -INFINITY;
    for (const SDL_Vertex& v : mVertices) {
        x0 = std::min(x0, v.position.x), x1 = std::max(x1, v.position.x);
        y0 = std::min(y0, v.position.y), y1 = std::max(y1, v.position.y);
    }
    if (!(x1 > x0 && y1 > y0)) return false;
    // Each corner of the picture on the matching corner of the rectangle: u along x, v up.
    int corners = 0;
    for (size_t k = 0; k < 4; ++k) {
        const Vec2 uv = mTileUVs[k];
        if ((uv.x != 0 && uv.x != 1) || (uv.y != 0 && uv.y != 1)) return false;
        const SDL_FPoint p = mVertices[k].position;
        if (p.x != (uv.x == 1 ? x1 : x0) || p.y != (uv.y == 1 ? y0 : y1)) return false;
        corners |= 1 << (int(uv.x) + 2 * int(uv.y));
    }
    if (corners != 15) return false;
    // Two triangles that share a diagonal cover the rectangle once.
    const int* a = mValidTriangles.data();
    const int* b = a + 3;
    if (a[0] == a[1] || a[1] == a[2] || a[0] == a[2] || b[0] == b[1] || b[1] == b[2] ||
        b[0] == b[2])
        return false;
    int shared[3], n = 0;
    for (int i = 0; i < 3; ++i)
        if (std::find(b, b + 3, a[i]) != b + 3) shared[n++] = a[i];
    if (n != 2) return false;
    const Vec2 p = mTileUVs[size_t(shared[0])], q = mTileUVs[size_t(shared[1])];
    if (p.x == q.x || p.y == q.y) return false;
    dst = {x0, y0, x1 - x0, y1 - y0};
    return true;
}

void MeshRenderer::AppendClipped(const SDL_Vertex tri[3], const SDL_Rect& bounds,
                                 const SDL_FRect& band) {
    float x0 = tri[0].position.x, x1 = x0, y0 = tri[0].position.y, y1 = y0;
    for (int i = 1; i < 3; ++i) {
        x0 = std::min(x0, tri[i].position.x), x1 = std::max(x1, tri[i].position.x);
        y0 = std::min(y0, tri[i].position.y), y1 = std::max(y1, tri[i].position.y);
    }
    // Wholly outside the target (or not a number, which fails every comparison): dropped.
    if (!(x1 > float(bounds.x) && x0 < float(bounds.x + bounds.w) && y1 > float(bounds.y) &&
          y0 < float(bounds.y + bounds.h)))
        return;
    SDL_Vertex poly[7];
    const int n = ClipPolygon(tri, 3, band, poly);
    if (n < 3) return;
    const int first = int(mVertices.size());
    mVertices.insert(mVertices.end(), poly, poly + n);
    // A fan; a degenerate triangle after each keeps SDL from pairing two of them into a copy.
    for (int i = 1; i + 1 < n; ++i)
        mVisible.insert(mVisible.end(), {first, first + i, first + i + 1, first, first, first});
}

void MeshRenderer::AppendSubdivided(int a, int b, int c, double limit, int depth) {
    const SDL_Vertex& va = mVertices[size_t(a)];
    const SDL_Vertex& vb = mVertices[size_t(b)];
    const SDL_Vertex& vc = mVertices[size_t(c)];
    // Twelve halvings bring any triangle within the guard band below the limit.
    if (depth >= 12 || Extent(va, vb, vc) <= limit) {
        mSafe.insert(mSafe.end(), {a, b, c});
        // Degenerate separators stay as they were; a drawn piece that SDL would pair into a
        // mirrored copy gets one.
        if ((a != b || b != c) && CopyWouldMisdraw(va, vb, vc))
            mSafe.insert(mSafe.end(), {a, a, a});
        return;
    }
    const int ab = int(mVertices.size());
    // Copies first: the insertions may move the vector.
    const SDL_Vertex mab = Middle(va, vb), mbc = Middle(vb, vc), mca = Middle(vc, va);
    mVertices.insert(mVertices.end(), {mab, mbc, mca});
    const int bc = ab + 1, ca = ab + 2;
    AppendSubdivided(a, ab, ca, limit, depth + 1);
    AppendSubdivided(ab, b, bc, limit, depth + 1);
    AppendSubdivided(ca, bc, c, limit, depth + 1);
    AppendSubdivided(ab, bc, ca, limit, depth + 1);
}

void MeshRenderer::Dump(nlohmann::json& out) const {
    Component::Dump(out);
    out["vertices"] = mesh ? mesh->VertexCount() : 0;
    out["triangles"] = mesh ? mesh->TriangleCount() : 0;
}

}  // namespace engine
