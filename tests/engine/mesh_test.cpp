// Meshes drawn by the software renderer: transforms, colours, repeating textures that scroll, the
// cut into texture tiles, bad triangles and material files.

#include <gtest/gtest.h>

#include <SDL_image.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <unistd.h>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/core/template.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/mesh_types.h"
#include "engine/render/render_device.h"
#include "engine/render/render_system.h"
#include "engine/render/render_types.h"
#include "engine/render/uv_tiling.h"

namespace {

namespace fs = std::filesystem;
using engine::Color;
using engine::Material;
using engine::Mesh;
using engine::MeshRenderer;
using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;

constexpr Color kRed{1, 0, 0, 1}, kGreen{0, 1, 0, 1}, kBlue{0, 0, 1, 1}, kWhite{1, 1, 1, 1};

// 64 x 64 pixels in quadrants: red top left, green top right, blue bottom left, white bottom
// right. In UV terms (v up): red is u < 0.5, v >= 0.5.
std::shared_ptr<engine::Sprite> QuadrantTexture() {
    // The image starts out white, so only three quadrants are painted and the fourth is left as it
    // is. Surface rows run downwards, which is why the rectangles at y 0 are the half with v >=
    // 0.5.
    auto image = engine::ImageData::Solid(64, 64, kWhite);
    SDL_Surface* s = image->Surface();
    const SDL_Rect red{0, 0, 32, 32}, green{32, 0, 32, 32}, blue{0, 32, 32, 32};
    SDL_FillRect(s, &red, SDL_MapRGBA(s->format, 255, 0, 0, 255));
    SDL_FillRect(s, &green, SDL_MapRGBA(s->format, 0, 255, 0, 255));
    SDL_FillRect(s, &blue, SDL_MapRGBA(s->format, 0, 0, 255, 255));
    return engine::Sprite::FromImage(image);
}

// Works out the expected colour without the renderer. Subtracting the floor wraps any coordinate
// into 0..1, negative ones too: u = -0.25 becomes 0.75, the right half.
Color QuadrantAt(float u, float v) {
    u -= std::floor(u);
    v -= std::floor(v);
    if (v >= 0.5f) return u < 0.5f ? kRed : kGreen;
    return u < 0.5f ? kBlue : kWhite;
}

// A 2 x 2 square centred on the origin with UVs 0..1.
std::shared_ptr<Mesh> Quad() {
    auto m = std::make_shared<Mesh>();
    m->SetVertices(std::vector<Vec3>{{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}});
    m->SetUVs(std::vector<Vec2>{{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    // The corners run anticlockwise from the bottom left, and both triangles contain the diagonal
    // from corner 0 to corner 2. The tests about cutting and copying depend on that shared
    // diagonal.
    m->SetTriangles(std::vector<int>{0, 1, 2, 0, 2, 3});
    return m;
}

// Compares red, green and blue only; alpha is ignored. The default tolerance is a little over 7
// steps of 255.
bool Near(Color a, Color b, float tolerance = 0.03f) {
    return std::abs(a.r - b.r) < tolerance && std::abs(a.g - b.g) < tolerance &&
           std::abs(a.b - b.b) < tolerance;
}

std::string Describe(Color c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) +
           ")";
}

// A 200 x 200 screen showing world -1..1 on both axes (100 pixels a unit) over black.
struct MeshTest : ::testing::Test {
    // The types have to be registered before the first component is added. An orthographic size of
    // 1 is half the visible height, so 200 pixels cover 2 units.
    MeshTest() {
        engine::RegisterRenderTypes();
        engine::RegisterMeshTypes();
        SceneObject* cam = scene.CreateObject("Camera");
        cam->SetPosition({0, 0, -10});
        auto* c = cam->AddComponent<engine::Camera>();
        c->orthographicSize = 1;
        c->background = {0, 0, 0, 1};
    }
    engine::Engine engine{engine::EngineConfig{.screenWidth = 200, .screenHeight = 200}};
    engine::Scene& scene = engine.GetScene();

    // The object's name appears in the path of logged errors, as /Mesh, and one of the tests looks
    // for it there. The component belongs to the scene; the returned pointer is for changing it
    // between frames.
    MeshRenderer* AddMesh(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material) {
        auto* r = scene.CreateObject("Mesh")->AddComponent<MeshRenderer>();
        r->mesh = std::move(mesh);
        r->material = std::move(material);
        return r;
    }
    void Frame() { engine.RunFrame(1.0f / 60.0f); }
    // Pixel rows count from the top. World (wx, wy) is at pixel (100 + 100 * wx, 100 - 100 * wy),
    // so a higher y in the world is a smaller row.
    Color Pixel(int x, int y) {
        return engine.GetSubsystem<engine::RenderSystem>().Device()->PixelAt(x, y);
    }
};

TEST_F(MeshTest, ScrolledAndTiledTextureRepeatsWithoutSeams) {
    struct Case {
        Vec2 offset, scale;
    };
    std::vector<Case> cases = {
        {{0, 0}, {1, 1}},         {{0.25f, 0}, {1, 1}},       {{-0.25f, 0.4f}, {1, 1}},
        {{1.3f, -1.6f}, {1, 1}},  {{0.5f, 0.5f}, {2, 3}},     {{-3.1f, 2.2f}, {1.5f, 0.5f}},
        {{0.1f, 0.1f}, {-1, 1}},  {{1000.37f, -250.6f}, {1, 1}},
    };
    // And offsets a scrolling pond passes through, with tilings up to three either way.
    std::mt19937 gen(11);
    // The fixed seed gives the same generator output on every run. The values drawn through the
    // distributions may still differ from one standard library to another.
    std::uniform_real_distribution<float> offset(-5.0f, 5.0f), scale(0.3f, 3.0f);
    // Every third case, starting with the first, gets a negative horizontal scale, so mirrored
    // tiling is covered as well.
    for (int i = 0; i < 12; ++i)
        cases.push_back({{offset(gen), offset(gen)}, {scale(gen) * (i % 3 ? 1 : -1), scale(gen)}});
    auto material = Material::Create(QuadrantTexture());
    AddMesh(Quad(), material);
    for (const Case& c : cases) {
        // The same material stays on the mesh for all cases, so each frame must pick up the values
        // changed here.
        material->mainTextureOffset = c.offset;
        material->mainTextureScale = c.scale;
        Frame();
        const std::string where =
            "offset (" + std::to_string(c.offset.x) + ", " + std::to_string(c.offset.y) +
            ") scale (" + std::to_string(c.scale.x) + ", " + std::to_string(c.scale.y) + ")";
        int checked = 0, gaps = 0;
        // The search for gaps looks at all 40000 pixels, since a seam can be one pixel wide.
        // Colours are compared only at every seventh pixel both ways, 29 x 29 = 841 candidates
        // before those near an edge are dropped.
        for (int y = 0; y < 200; ++y) {
            for (int x = 0; x < 200; ++x) {
                const Color got = Pixel(x, y);
                // Every pixel shows the texture: a gap along a cut would show the black clear.
                if (Near(got, {0, 0, 0, 1}, 0.1f)) ++gaps;
                if (x % 7 || y % 7) continue;
                // The pixel centre as a fraction of the quad, then scaled and shifted as the
                // material does it. At x = 100 with offset 0.25 and scale 1, u = 100.5 / 200 +
                // 0.25 = 0.7525. For v the fraction is turned over first, because rows count
                // downwards.
                const float u = (x + 0.5f) / 200.0f * c.scale.x + c.offset.x;
                const float v = (1.0f - (y + 0.5f) / 200.0f) * c.scale.y + c.offset.y;
                // Skip pixels within a texel and two pixels of a colour edge, where the
                // renderer's sampling may round to the neighbour.
                const float mu = 2 * (1.5f / 64 + 2.0f * std::abs(c.scale.x) / 200.0f);
                const float mv = 2 * (1.5f / 64 + 2.0f * std::abs(c.scale.y) / 200.0f);
                // Position within the current half tile, from 0 to 1. The colours change at every
                // half tile, so both ends of this range are edges to stay away from.
                const float fu = u * 2 - std::floor(u * 2), fv = v * 2 - std::floor(v * 2);
                if (fu < mu || fu > 1 - mu || fv < mv || fv > 1 - mv) continue;
                const Color want = QuadrantAt(u, v);
                EXPECT_TRUE(Near(got, want)) << where << " at pixel (" << x << ", " << y
                                             << "): got " << Describe(got) << ", want "
                                             << Describe(want);
                ++checked;
            }
        }
        EXPECT_EQ(gaps, 0) << where;
        // Makes sure the skipping above has not left too few pixels for the colour check to mean
        // anything.
        EXPECT_GT(checked, 300) << where;
    }
}

// A grid whose cells each cover one whole tile (a scrolling pond keeps its grid so): nothing is
// cut, each cell's two triangles share their diagonal (so the software renderer can copy the
// cell in one go), and the picture is the same as from any other cut.
TEST_F(MeshTest, AGridOnWholeTilesSharesEachCellsDiagonalAndDrawsTheTexture) {
    auto mesh = std::make_shared<Mesh>();
    std::vector<Vec3> vertices;
    std::vector<Vec2> uvs;
    for (int j = 0; j <= 2; ++j)
        for (int i = 0; i <= 2; ++i) {
            vertices.push_back({i - 1.0f, j - 1.0f, 0});
            uvs.push_back({float(i), float(j)});
        }
    std::vector<int> tris;
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 2; ++i) {
            // Vertices are stored three to a row, so the one above a is a + 3. The cell at i = 1,
            // j = 1 gets a = 4, b = 5, d = 7, e = 8, and its two triangles share the diagonal a-e.
            const int a = j * 3 + i, b = a + 1, d = a + 3, e = d + 1;
            tris.insert(tris.end(), {a, b, e, a, e, d});
        }
    mesh->SetVertices(vertices);
    mesh->SetUVs(uvs);
    mesh->SetTriangles(tris);

    std::vector<engine::TileVertex> pieces;
    std::vector<int> indices;
    EXPECT_EQ(engine::SplitIntoTiles(uvs, tris, pieces, indices), 0);
    ASSERT_EQ(indices.size(), tris.size()) << "no triangle was cut";
    // The mesh has only nine vertices, but a corner cannot serve two tiles: the vertex at u = 1 is
    // the right edge of one cell and the left edge, u = 0, of the next.
    EXPECT_EQ(pieces.size(), 16u) << "four corners a cell";
    for (size_t t = 0; t < indices.size(); t += 6) {
        // Collects the indices of the cell's first triangle. Two of the second triangle's indices
        // must be among them, which are the ends of the diagonal.
        std::set<int> first(indices.begin() + long(t), indices.begin() + long(t) + 3);
        int shared = 0;
        for (size_t k = t + 3; k < t + 6; ++k) shared += int(first.count(indices[k]));
        EXPECT_EQ(shared, 2) << "cell " << t / 6;
        if (t > 0) {
            // Each index must lie above the last index of the cell before it, so a cell's corners
            // form a block of their own in the vertex list.
            for (size_t k = t; k < t + 6; ++k)
                EXPECT_GE(indices[k], indices[t - 1] + 1) << "cells share nothing";
        }
    }

    auto* r = AddMesh(mesh, Material::Create(QuadrantTexture()));
    Frame();
    EXPECT_EQ(r->LastVertexCount(), 16u);
    for (int y = 3; y < 200; y += 10) {
        for (int x = 3; x < 200; x += 10) {
            // The screen spans two tiles each way, so 100 pixels make one tile. The samples at 3,
            // 13, 23 and so on stay at least 3 pixels from the colour edges, which fall on every
            // fiftieth pixel.
            const float u = (x + 0.5f) / 100.0f, v = 2 - (y + 0.5f) / 100.0f;
            EXPECT_TRUE(Near(Pixel(x, y), QuadrantAt(u, v)))
                << "pixel (" << x << ", " << y << "): " << Describe(Pixel(x, y));
        }
    }
}

TEST_F(MeshTest, MeshFollowsItsTransformAndMultipliesColours) {
    auto mesh = Quad();
    // Yellow vertices times the material's (1, 0.5, 1) give (1, 0.5, 0), the orange expected
    // inside the square. There is no texture, so nothing else enters the product.
    mesh->SetColors(std::vector<Color>(4, Color{1, 1, 0, 1}));
    MeshRenderer* r = AddMesh(mesh, Material::Create(nullptr, {1, 0.5f, 1, 1}));
    SceneObject& o = r->Owner();
    o.SetPosition({0.5f, 0.5f, 0});
    o.SetLocalScale({0.25f, 0.25f, 1});
    Frame();
    // World 0.25..0.75 on both axes: pixels 125..175 across, 25..75 down.
    EXPECT_TRUE(Near(Pixel(150, 50), {1, 0.5f, 0, 1})) << Describe(Pixel(150, 50));
    EXPECT_TRUE(Near(Pixel(130, 30), {1, 0.5f, 0, 1}));
    EXPECT_TRUE(Near(Pixel(120, 50), {0, 0, 0, 1}));
    EXPECT_TRUE(Near(Pixel(150, 80), {0, 0, 0, 1}));

    // Turned a quarter anticlockwise, the texture's top half (red, green) faces left.
    r->mesh = Quad();
    r->material = Material::Create(QuadrantTexture());
    o.SetPosition({0, 0, 0});
    o.SetLocalScale({1, 1, 1});
    o.SetLocalEulerAngles({0, 0, 90});
    Frame();
    EXPECT_TRUE(Near(Pixel(50, 150), kRed)) << Describe(Pixel(50, 150));
    EXPECT_TRUE(Near(Pixel(50, 50), kGreen)) << Describe(Pixel(50, 50));
    EXPECT_TRUE(Near(Pixel(150, 150), kBlue)) << Describe(Pixel(150, 150));
}

// An upright quad that shows its whole picture once goes to the device as one copy of the
// picture (as sprites do); anything else (mirrored, turned, tiled, coloured per vertex, or two
// triangles that do not share a diagonal) stays triangles. Either way the picture lands right.
TEST_F(MeshTest, AnUprightQuadShowingItsWholePictureIsDrawnAsOneCopy) {
    struct Case {
        const char* what;
        Vec3 scale;
        float turn;
        Vec2 tiling;
        bool colours;
        std::vector<int> triangles;
        bool copy;
    };
    // split shares the diagonal 0-2 and other shares 1-3. overlap has only the side 1-2 in common:
    // its triangles lie over each other on the right and leave part of the left uncovered, so it
    // cannot stand for the whole picture.
    const std::vector<int> split{0, 1, 2, 0, 2, 3}, other{1, 2, 3, 3, 0, 1},
        overlap{0, 1, 2, 1, 2, 3};
    const Case cases[] = {
        {"upright", {0.5f, 0.5f, 1}, 0, {1, 1}, false, split, true},
        {"upright, the other diagonal", {0.37f, 0.61f, 1}, 0, {1, 1}, false, other, true},
        {"mirrored", {-0.5f, 0.5f, 1}, 0, {1, 1}, false, split, false},
        {"turned", {0.5f, 0.5f, 1}, 90, {1, 1}, false, split, false},
        {"tiled", {0.5f, 0.5f, 1}, 0, {2, 1}, false, split, false},
        {"coloured per vertex", {0.5f, 0.5f, 1}, 0, {1, 1}, true, split, false},
        {"triangles without a shared diagonal", {0.5f, 0.5f, 1}, 0, {1, 1}, false, overlap, false},
    };
    auto material = Material::Create(QuadrantTexture(), {1, 1, 1, 0.5f});
    MeshRenderer* r = AddMesh(Quad(), material);
    SceneObject& o = r->Owner();
    engine::RenderDevice& device = *engine.GetSubsystem<engine::RenderSystem>().Device();
    // The renderer, object and material are shared by the cases, so each pass sets mesh, tiling,
    // scale and turn again and inherits nothing from the one before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto mesh = Quad();
        mesh->SetTriangles(c.triangles);
        if (c.colours) mesh->SetColors(std::vector<Color>(4, kWhite));
        r->mesh = mesh;
        material->mainTextureScale = c.tiling;
        o.SetLocalScale(c.scale);
        o.SetLocalEulerAngles({0, 0, c.turn});
        std::vector<engine::RenderDevice::RecordedCopy> copies;
        device.RecordCopies(&copies);
        Frame();
        // The device writes to the vector through the pointer it was given. Recording has to end
        // before the vector goes out of scope at the end of this pass.
        device.RecordCopies(nullptr);
        EXPECT_EQ(copies.size(), c.copy ? 1u : 0u);
        if (c.copy && copies.size() == 1) {
            const SDL_FRect d = copies[0].dst;
            // The quad reaches 100 * scale pixels either side of the screen's centre. A scale of
            // 0.37 gives x from 63 and a width of 74; a scale of 0.61 gives y from 39 and a height
            // of 122.
            EXPECT_NEAR(d.x, 100 - 100 * c.scale.x, 1);
            EXPECT_NEAR(d.w, 200 * c.scale.x, 1);
            EXPECT_NEAR(d.y, 100 - 100 * c.scale.y, 1);
            EXPECT_NEAR(d.h, 200 * c.scale.y, 1);
            // The material's alpha of 0.5, as a byte.
            EXPECT_EQ(copies[0].mod.a, 128);
        }
        // When tiled the quadrants repeat across the quad, and with overlap part of it stays
        // empty, so the positions sampled below would not hold one known quadrant.
        if (c.tiling.x != 1 || c.triangles == overlap) continue;
        // Half-transparent over the black clear: the quadrants at half strength, where they
        // land after the mirror or the turn.
        const float qx = 50 * std::fabs(c.scale.x), qy = 50 * std::fabs(c.scale.y);
        const Color half[4] = {
            {0.5f, 0, 0, 1}, {0, 0.5f, 0, 1}, {0, 0, 0.5f, 1}, {0.5f, 0.5f, 0.5f, 1}};
        // Indices into half, which is ordered red, green, blue, white. After a quarter turn
        // anticlockwise green is at the top left and white at the top right; after mirroring,
        // green and red have changed places.
        const int topLeft = c.turn != 0 ? 1 : c.scale.x < 0 ? 1 : 0;
        const int topRight = c.turn != 0 ? 3 : c.scale.x < 0 ? 0 : 1;
        const Color tl = Pixel(int(100 - qx), int(100 - qy)),
                    tr = Pixel(int(100 + qx), int(100 - qy));
        EXPECT_TRUE(Near(tl, half[topLeft], 0.05f)) << Describe(tl);
        EXPECT_TRUE(Near(tr, half[topRight], 0.05f)) << Describe(tr);
    }
}

TEST_F(MeshTest, TheCutIsRedoneOnlyWhenUVsTrianglesOrTheMaterialMapChange) {
    auto material = Material::Create(QuadrantTexture());
    // Makes u run from 0.25 to 1.25, so the quad crosses the tile line at u = 1 and has to be cut
    // there.
    material->mainTextureOffset = {0.25f, 0};
    auto mesh = Quad();
    MeshRenderer* r = AddMesh(mesh, material);
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_EQ(r->LayoutBuilds(), 1u);
    EXPECT_GT(r->LastVertexCount(), 4u) << "a scrolled quad is cut at u = 1";

    // Deforming (same vertex count) moves the picture but keeps the cut.
    mesh->SetVertices(std::vector<Vec3>{{0, -1, 0}, {2, -1, 0}, {2, 1, 0}, {0, 1, 0}});
    Frame();
    EXPECT_EQ(r->LayoutBuilds(), 1u);
    EXPECT_TRUE(Near(Pixel(50, 100), {0, 0, 0, 1})) << "the left half is empty now";
    // u = 0.25 + 0.3 at pixel 160 (x = 0.6 in world, 0.3 across the moved quad).
    EXPECT_TRUE(Near(Pixel(160, 50), kGreen)) << Describe(Pixel(160, 50));

    material->mainTextureOffset = {0.5f, 0};
    Frame();
    EXPECT_EQ(r->LayoutBuilds(), 2u);
    // Moving by a whole tile leaves each coordinate at the same place within its tile, so the
    // layout already built still holds and the count stays at 2.
    material->mainTextureOffset = {1.5f, 0};  // the same picture, a whole tile further
    Frame();
    EXPECT_EQ(r->LayoutBuilds(), 2u);
    // New UVs call for a new cut. With the offset of 1.5 still set, u runs from 1.5 to 2, which is
    // 0.5 to 1 inside a single tile.
    mesh->SetUVs(std::vector<Vec2>{{0, 0}, {0.5f, 0}, {0.5f, 1}, {0, 1}});
    Frame();
    EXPECT_EQ(r->LayoutBuilds(), 3u);
    EXPECT_EQ(r->LastVertexCount(), 4u) << "u 0.5..1 lies in one tile: no cut";
}

TEST_F(MeshTest, TrianglesNamingMissingVerticesAreSkippedWithOneErrorLine) {
    auto mesh = Quad();
    // Read in threes: the first and fourth triangles are good, the second names vertex 99 and the
    // third vertex -1. The last index stands alone and makes no triangle. Two good triangles leave
    // the 6 indices checked below, and three frames must still log only one error.
    mesh->SetTriangles(std::vector<int>{0, 1, 2, 0, 2, 99, -1, 0, 1, 0, 2, 3, 1});
    MeshRenderer* r = AddMesh(mesh, Material::Create(nullptr, kWhite));
    engine::LogCapture log;
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_EQ(log.ErrorCount(), 1) << log.Text();
    EXPECT_TRUE(log.Contains("MeshRenderer on /Mesh: 2 triangles name vertices")) << log.Text();
    EXPECT_EQ(r->LastIndexCount(), 6u);
    // One sample in each half of the quad, so both good triangles must have been drawn.
    EXPECT_TRUE(Near(Pixel(20, 20), kWhite));
    EXPECT_TRUE(Near(Pixel(180, 180), kWhite));

    // Absurd tiling is drawn clamped instead of cut into millions of pieces.
    log.Clear();
    mesh->SetTriangles(std::vector<int>{0, 1, 2, 0, 2, 3});
    r->material = Material::Create(QuadrantTexture());
    r->material->mainTextureScale = {1e5f, 1};
    Frame();
    EXPECT_EQ(log.ErrorCount(), 1) << log.Text();
    EXPECT_TRUE(log.Contains("2 triangles span too many texture tiles")) << log.Text();
    EXPECT_LE(r->LastVertexCount(), 6u);
}

// Every source triangle gets three vertices of its own. That makes its first vertex number a
// unique key, by which the pieces can be gathered again after the cut.
TEST(UVTiling, PiecesCoverEachTriangleOnceAndLieInOneTile) {
    std::mt19937 gen(3);
    std::uniform_real_distribution<float> coord(-3.0f, 3.0f);
    std::vector<Vec2> uvs;
    std::vector<int> tris;
    for (int t = 0; t < 300; ++t) {
        for (int k = 0; k < 3; ++k) {
            tris.push_back(int(uvs.size()));
            uvs.push_back({coord(gen), coord(gen)});
        }
    }
    // Corners and edges exactly on tile lines.
    for (Vec2 uv : {Vec2{0, 0}, Vec2{2, 0}, Vec2{0, 1}, Vec2{1, 1}, Vec2{1, -1}, Vec2{1, 2}}) {
        tris.push_back(int(uvs.size()));
        uvs.push_back(uv);
    }
    std::vector<engine::TileVertex> pieces;
    std::vector<int> indices;
    EXPECT_EQ(engine::SplitIntoTiles(uvs, tris, pieces, indices), 0);
    ASSERT_EQ(indices.size() % 3, 0u);

    std::map<int, double> areaBySource;  // keyed by the source triangle's first vertex
    for (size_t i = 0; i < indices.size(); i += 3) {
        const engine::TileVertex* c[3] = {&pieces[size_t(indices[i])],
                                          &pieces[size_t(indices[i + 1])],
                                          &pieces[size_t(indices[i + 2])]};
        std::set<std::pair<long, long>> tiles;
        for (const engine::TileVertex* p : c) {
            EXPECT_GE(p->uv.x, 0.0f);
            EXPECT_LE(p->uv.x, 1.0f);
            EXPECT_GE(p->uv.y, 0.0f);
            EXPECT_LE(p->uv.y, 1.0f);
            // Rebuilds the uncut coordinate from the source corners and their weights. What is
            // left after taking away the piece's own uv must be a whole number each way: the tile
            // the corner lies in.
            Vec2 original{0, 0};
            for (int k = 0; k < 3; ++k)
                original = original + uvs[size_t(p->vertex[k])] * p->weight[k];
            const Vec2 tile = original - p->uv;
            EXPECT_NEAR(tile.x, std::round(tile.x), 1e-3);
            EXPECT_NEAR(tile.y, std::round(tile.y), 1e-3);
            tiles.insert({std::lround(tile.x), std::lround(tile.y)});
        }
        EXPECT_EQ(tiles.size(), 1u) << "one piece, one tile";
        // Signed area in barycentric space; the whole source triangle has 0.5.
        auto w = [&](int corner, int k) { return double(c[corner]->weight[k]); };
        // Uses the second and third weights as plane coordinates, where the source triangle has
        // corners (0, 0), (1, 0) and (0, 1). Summed over the pieces, a gap would bring the total
        // below 0.5 and an overlap would push it above.
        const double a = 0.5 * ((w(1, 1) - w(0, 1)) * (w(2, 2) - w(0, 2)) -
                                (w(2, 1) - w(0, 1)) * (w(1, 2) - w(0, 2)));
        areaBySource[c[0]->vertex[0]] += std::abs(a);
    }
    ASSERT_EQ(areaBySource.size(), tris.size() / 3);
    for (const auto& [source, area] : areaBySource) EXPECT_NEAR(area, 0.5, 1e-4) << source;
}

TEST(UVTiling, UnusableUVsAreDrawnWholeAndCounted) {
    // The first triangle has a coordinate that is not a number, the second spans 100000 tiles.
    // Neither is cut, so each keeps three vertices and the two together are counted as 2.
    const std::vector<Vec2> uvs{{0, 0}, {NAN, 0}, {0, 1}, {0, 0}, {1e5f, 0}, {0, 1}};
    std::vector<engine::TileVertex> pieces;
    std::vector<int> indices;
    EXPECT_EQ(engine::SplitIntoTiles(uvs, std::vector<int>{0, 1, 2, 3, 4, 5}, pieces, indices), 2);
    EXPECT_EQ(pieces.size(), 6u);
    // A NaN fails both comparisons, so this also shows that the unusable coordinate was replaced.
    for (const auto& p : pieces) EXPECT_TRUE(p.uv.x >= 0 && p.uv.x <= 1) << p.uv.x;
}

// Material files under a temporary asset root.
struct MaterialFiles : ::testing::Test {
    MaterialFiles() {
        engine::RegisterRenderTypes();
        engine::RegisterMeshTypes();
        // The folders have to exist before the files are written. root is declared last in the
        // class but, like all members, it is set before this body runs.
        fs::create_directories(root / "resources/Pond");
        auto image = engine::ImageData::Solid(4, 4, {0, 0.5f, 1, 1});
        IMG_SavePNG(image->Surface(), (root / "resources/Pond/Water.png").c_str());
        Write("Pond/Water",
              R"({"texture": "Pond/Water", "color": "#FF8000FF", "mainTextureOffset": [0.5, -1],
                  "mainTextureScale": [2, 3]})");
        Write("Pond/Lily", R"({"texture": {"$sprite": "Pond/Water"}})");
        Write("Pond/Plain", R"({"color": [1, 0, 0]})");
        Write("Pond/Typo", R"({"colour": [1, 0, 0]})");
        Write("Pond/NoTexture", R"({"texture": "Pond/Nothing"})");
        Write("Pond/BadScale", R"({"mainTextureScale": [2]})");
        Write("Pond/Broken", R"({"texture": )");
    }
    ~MaterialFiles() override { fs::remove_all(root); }
    void Write(const std::string& path, const std::string& text) {
        // The stream is a temporary, so the file is flushed and closed by the end of the statement
        // and can be loaded straight after.
        std::ofstream(root / "resources" / (path + ".material.json")) << text;
    }
    const fs::path root =
        fs::temp_directory_path() / ("quova-material-" + std::to_string(getpid()));
};

TEST_F(MaterialFiles, LoadWithEveryKeyAndFailWithTheFileAndKeyNamed) {
    engine::Resources res(root.string());
    auto water = res.Load<Material>("Pond/Water");
    ASSERT_TRUE(water);
    ASSERT_TRUE(water->texture);
    EXPECT_EQ(water->texture->Rect().w, 4);
    // The hex pair 80 is 128, which gives green as 128 / 255 and not exactly 0.5.
    EXPECT_EQ(water->color, (Color{1, 128 / 255.0f, 0, 1}));
    EXPECT_EQ(water->mainTextureOffset, (Vec2{0.5f, -1}));
    EXPECT_EQ(water->mainTextureScale, (Vec2{2, 3}));
    auto lily = res.Load<Material>("Pond/Lily");
    ASSERT_TRUE(lily);
    EXPECT_EQ(lily->texture, water->texture) << "the sprite is shared through the cache";
    // A key left out of the file keeps its default, here a scale of 1 both ways.
    EXPECT_EQ(lily->mainTextureScale, (Vec2{1, 1}));
    auto plain = res.Load<Material>("Pond/Plain");
    ASSERT_TRUE(plain);
    EXPECT_FALSE(plain->texture);
    // Compares pointers: a second load must return the very same material. A change through one
    // holder would therefore reach the others, and Clone below is the way to get a separate copy.
    EXPECT_EQ(res.Load<Material>("Pond/Water"), water);
    auto own = water->Clone();
    own->mainTextureOffset.x = 0.75f;
    EXPECT_EQ(water->mainTextureOffset.x, 0.5f);

    struct Case {
        const char* path;
        const char* error;
    };
    const Case bad[] = {
        {"Pond/Typo", "Typo.material.json: colour: unknown key"},
        {"Pond/BadScale", "BadScale.material.json: mainTextureScale: expected [x, y]"},
        {"Pond/Broken", "Broken.material.json: not valid JSON"},
        {"Pond/Missing", "no material at 'Pond/Missing'"},
    };
    for (const Case& c : bad) {
        // A new string for each case, so a message from the case before cannot satisfy the search.
        std::string error;
        EXPECT_FALSE(res.TryLoad<Material>(c.path, error)) << c.path;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.path << ": " << error;
    }
    // A texture that is not there is its own error line; the material loads with a stand-in.
    engine::LogCapture log;
    auto noTexture = res.Load<Material>("Pond/NoTexture");
    ASSERT_TRUE(noTexture);
    ASSERT_TRUE(noTexture->texture);
    EXPECT_EQ(noTexture->texture->Rect().w, engine::Sprite::kStandInSide);
    EXPECT_EQ(log.ErrorCount(), 1) << log.Text();
    EXPECT_TRUE(log.Contains("no sprite at 'Pond/Nothing'")) << log.Text();
}

TEST_F(MaterialFiles, SceneFilesNameMaterialsOfMeshRenderers) {
    // The engine is given the temporary folder as its asset root, so the material paths in the
    // scene text lead to the files the fixture wrote.
    engine::Engine engine{engine::EngineConfig{.assetRoot = root.string()}};
    auto ok = engine::Template::FromJson(engine::Json::parse(R"({"name": "Pond", "components": [
        {"type": "MeshRenderer", "material": {"$material": "Pond/Water"}, "sortingOrder": 2}]})"),
                                         "pond.json");
    SceneObject* pond = engine::Instantiate(engine, *ok, nullptr);
    ASSERT_TRUE(pond);
    auto* r = pond->GetComponent<MeshRenderer>();
    ASSERT_TRUE(r && r->material);
    EXPECT_EQ(r->material->mainTextureScale, (Vec2{2, 3}));
    EXPECT_EQ(r->sortingOrder, 2);
    engine::Json dump;
    r->Dump(dump);
    // The dump names the material by its path and does not write out its contents. The vertex
    // count is 0 because the scene text gives the renderer no mesh.
    EXPECT_EQ(dump["material"], (engine::Json{{"$material", "Pond/Water"}}));
    EXPECT_EQ(dump["vertices"], 0);

    engine::LogCapture log;
    auto bad = engine::Template::FromJson(engine::Json::parse(R"({"name": "Pond", "components": [
        {"type": "MeshRenderer", "material": {"$material": "Pond/Typo"}}]})"),
                                          "pond.json");
    EXPECT_FALSE(engine::Instantiate(engine, *bad, nullptr));
    // A fault inside the material stops the whole object from being made, and the log must name
    // both the scene file that asked for it and the key at fault.
    EXPECT_TRUE(log.Contains("pond.json")) << log.Text();
    EXPECT_TRUE(log.Contains("colour: unknown key")) << log.Text();
}

}  // namespace
