// A toy's template at 750x1334 in a headless engine (software drawing) under a continuous drag:
// the finger goes down on a piece, circles for a few hundred frames and lifts. Each frame is
// measured three ways beside the engine's own figures:
//
//   logic + physics  the engine's frame without drawing, against the same bodies, shapes and
//                    drag joint in a raw Box2D world (built by walking the loaded scene's colliders
//                    and their bodies) stepped the same number of 0.02 s steps
//   drawing          the engine's drawing, against the same sprites copied with raw SDL calls
//                    (textures loaded from the same pictures, at the same sizes and places)
//   allocations      heap allocations inside the engine's frame once the drag is under way
//
//   toy_bench [TEMPLATE] [--frames N] [--screen WxH] [--piece PATH] [--meshes]
//
// TEMPLATE is a resource path (default Games/Mini/WoodCube/Prefab/Game); PATH names the object
// to press on, below the template's root (default: the first dynamic body whose centre lies on
// its own collider). --meshes has raw SDL draw the template's mesh renderers too, under the
// sprites: one copy of the texture a pair of triangles, the way SDL's software renderer draws an
// upright rectangle of two triangles on one tile (the form of a grid of whole tiles, such as the
// lotus pond's water); without it meshes have no raw twin.

#include <SDL_image.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "app/game_types.h"
#include "bench/bench_stats.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/template.h"
#include "engine/engine_types.h"
#include "engine/input/input.h"
#include "engine/physics2d/body2d.h"
#include "engine/physics2d/collider2d.h"
#include "engine/physics2d/joints2d.h"
#include "engine/physics2d/physics2d.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_device.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite_renderer.h"

// --- Counting allocations on the frame's thread (not where a sanitizer owns operator new).

#if defined(__SANITIZE_ADDRESS__)
#define QUOVA_COUNT_ALLOCATIONS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUOVA_COUNT_ALLOCATIONS 0
#endif
#endif
#ifndef QUOVA_COUNT_ALLOCATIONS
#define QUOVA_COUNT_ALLOCATIONS 1
#endif

namespace {
thread_local bool tCounting = false;
std::atomic<long> gAllocations{0};
}  // namespace

#if QUOVA_COUNT_ALLOCATIONS
namespace {
void* Allocate(std::size_t size) {
    if (tCounting) ++gAllocations;
    return std::malloc(size ? size : 1);
}
void* AllocateAligned(std::size_t size, std::align_val_t align) {
    if (tCounting) ++gAllocations;
    void* p = nullptr;
    const std::size_t a = std::max(sizeof(void*), std::size_t(align));
    return posix_memalign(&p, a, size ? size : 1) == 0 ? p : nullptr;
}
void* OrThrow(void* p) {
    if (!p) throw std::bad_alloc();
    return p;
}
}  // namespace
void* operator new(std::size_t n) { return OrThrow(Allocate(n)); }
void* operator new[](std::size_t n) { return OrThrow(Allocate(n)); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return Allocate(n); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return Allocate(n); }
void* operator new(std::size_t n, std::align_val_t a) { return OrThrow(AllocateAligned(n, a)); }
void* operator new[](std::size_t n, std::align_val_t a) { return OrThrow(AllocateAligned(n, a)); }
void* operator new(std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
    return AllocateAligned(n, a);
}
void* operator new[](std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
    return AllocateAligned(n, a);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
#endif

namespace {

using bench::Now;
using bench::Percentile;
using engine::Vec2;
using engine::Vec3;

constexpr float kDt = 1.0f / 60;
constexpr float kStep = 0.02f;
constexpr int kWarmup = 30;       // frames after loading, before the finger goes down
constexpr int kUnderWay = 30;     // frames of the drag before allocations are counted
constexpr float kRadius = 1.2f;   // of the finger's circle, world units
constexpr float kTurnFrames = 150;

struct Series {
    std::vector<double> v;
    double Median() const { return Percentile(v, 0.5); }
    double P99() const { return Percentile(v, 0.99); }
    double Worst() const { return Percentile(v, 1.0); }
};

// The same world in plain Box2D: one raw body per engine body (and per static collider without
// one), with copies of the shapes, materials, filters and masses.
struct RawWorld {
    explicit RawWorld(b2Vec2 gravity) : world(gravity) {
        b2BodyDef def;
        ground = world.CreateBody(&def);
    }
    b2World world;
    b2Body* ground;
    std::map<const b2Body*, b2Body*> bodies;  // engine's native body to its raw twin
    b2MouseJoint* joint = nullptr;

    void Copy(engine::Physics2D& physics, const std::vector<engine::Collider2D*>& colliders) {
        world.SetContinuousPhysics(physics.World().GetContinuousPhysics());
        for (engine::Collider2D* c : colliders) {
            const b2Fixture* f = c->Native();
            if (!f) continue;
            const b2Body* nb = f->GetBody();
            b2Body*& raw = bodies[nb];
            if (!raw) {
                b2BodyDef def;
                def.type = nb->GetType();
                def.position = nb->GetPosition();
                def.angle = nb->GetAngle();
                def.linearVelocity = nb->GetLinearVelocity();
                def.angularVelocity = nb->GetAngularVelocity();
                def.linearDamping = nb->GetLinearDamping();
                def.angularDamping = nb->GetAngularDamping();
                def.gravityScale = nb->GetGravityScale();
                def.fixedRotation = nb->IsFixedRotation();
                def.bullet = nb->IsBullet();
                def.awake = nb->IsAwake();
                raw = world.CreateBody(&def);
            }
            b2FixtureDef fd;
            fd.shape = f->GetShape();
            fd.density = f->GetDensity();
            fd.friction = f->GetFriction();
            fd.restitution = f->GetRestitution();
            fd.isSensor = f->IsSensor();
            fd.filter = f->GetFilterData();
            raw->CreateFixture(&fd);
        }
        for (auto& [nb, raw] : bodies) {
            if (nb->GetType() != b2_dynamicBody) continue;
            b2MassData mass;
            nb->GetMassData(&mass);
            raw->SetMassData(&mass);
        }
    }
    // The finger's joint: the same settings the drag pattern gives.
    void Grab(const b2Body* piece, b2Vec2 touch) {
        b2Body* raw = bodies.count(piece) ? bodies[piece] : nullptr;
        if (!raw) return;
        b2MouseJointDef def;
        def.bodyA = ground;
        def.bodyB = raw;
        def.target = touch;
        def.maxForce = 20000;
        b2LinearStiffness(def.stiffness, def.damping, 5, 1, ground, raw);
        joint = static_cast<b2MouseJoint*>(world.CreateJoint(&def));
    }
};

// One sprite as a plain SDL program would keep it: its texture and where its object is.
struct RawSprite {
    const engine::SpriteRenderer* renderer;
    SDL_Texture* texture;
    Vec2 units;  // size at scale 1
};

// A mesh as a plain SDL program would draw a grid of whole tiles: its texture, copied once for
// each pair of triangles.
struct RawMesh {
    const engine::MeshRenderer* renderer;
    SDL_Texture* texture;
    int width, height;  // texture pixels
};

void DrawRawMesh(SDL_Renderer* sdl, const engine::Camera& camera, const RawMesh& m) {
    const engine::Mesh* mesh = m.renderer->mesh.get();
    const engine::Material* material = m.renderer->material.get();
    if (!mesh || !material) return;
    const std::vector<Vec3>& verts = mesh->Vertices();
    const std::vector<Vec2>& uvs = mesh->UVs();
    const std::vector<int>& tris = mesh->Triangles();
    const engine::SceneObject& o = m.renderer->Owner();
    const Vec2 off{material->mainTextureOffset.x - std::floor(material->mainTextureOffset.x),
                   material->mainTextureOffset.y - std::floor(material->mainTextureOffset.y)};
    const Vec2 scale = material->mainTextureScale;
    for (size_t t = 0; t + 5 < tris.size(); t += 6) {
        float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
        float u0 = 1e30f, v0 = 1e30f, u1 = -1e30f, v1 = -1e30f;
        for (size_t k = t; k < t + 6; ++k) {
            const size_t i = size_t(tris[k]);
            if (i >= verts.size() || i >= uvs.size()) return;
            const Vec3 p = camera.WorldToScreenPoint(o.TransformPoint(verts[i]));
            const Vec2 uv{uvs[i].x * scale.x + off.x, uvs[i].y * scale.y + off.y};
            x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y);
            y1 = std::max(y1, p.y);
            u0 = std::min(u0, uv.x), u1 = std::max(u1, uv.x), v0 = std::min(v0, uv.y);
            v1 = std::max(v1, uv.y);
        }
        const float tu = std::floor(u0), tv = std::floor(v0);
        const SDL_Rect src{
            int(std::lround((u0 - tu) * m.width)), int(std::lround((1 - (v1 - tv)) * m.height)),
            int(std::lround((u1 - u0) * m.width)), int(std::lround((v1 - v0) * m.height))};
        const SDL_FRect dst{x0, y0, x1 - x0, y1 - y0};
        SDL_RenderCopyF(sdl, m.texture, &src, &dst);
    }
}

bool ParseSize(const char* text, int& w, int& h) {
    return std::sscanf(text, "%dx%d", &w, &h) == 2 && w > 0 && h > 0 && w <= 8192 && h <= 8192;
}

void Usage() {
    std::fprintf(stderr,
                 "usage: toy_bench [TEMPLATE] [--frames N] [--screen WxH] [--piece PATH] "
                 "[--meshes]\n");
}

}  // namespace

int main(int argc, char** argv) {
    std::string templatePath = "Games/Mini/WoodCube/Prefab/Game", piecePath;
    int frames = 300, width = 750, height = 1334;
    bool rawMeshes = false;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--frames") && i + 1 < argc) {
            frames = std::clamp(std::atoi(argv[++i]), kUnderWay + 10, 100000);
        } else if (!std::strcmp(argv[i], "--screen") && i + 1 < argc) {
            if (!ParseSize(argv[++i], width, height)) return Usage(), 2;
        } else if (!std::strcmp(argv[i], "--piece") && i + 1 < argc) {
            piecePath = argv[++i];
        } else if (!std::strcmp(argv[i], "--meshes")) {
            rawMeshes = true;
        } else if (argv[i][0] != '-') {
            templatePath = argv[i];
        } else {
            return Usage(), 2;
        }
    }

    engine::RegisterEngineTypes();
    game::RegisterGameTypes();
    engine::Engine eng(engine::EngineConfig{.assetRoot = QUOVA_DEFAULT_ASSET_DIR,
                                            .seeded = true,
                                            .seed = 1,
                                            .screenWidth = width,
                                            .screenHeight = height});
    std::string error;
    auto tmpl = eng.GetResources().TryLoad<engine::Template>(templatePath, error);
    if (!tmpl) {
        std::fprintf(stderr, "toy_bench: %s\n", error.c_str());
        return 1;
    }
    engine::SceneObject* root = engine::Instantiate(eng, *tmpl, nullptr);
    if (!root) {
        std::fprintf(stderr, "toy_bench: cannot instantiate %s\n", templatePath.c_str());
        return 1;
    }
    for (int f = 0; f < kWarmup; ++f) eng.RunFrame(kDt);
    engine::Camera* camera = engine::Camera::Main(eng);
    engine::RenderDevice* device = eng.GetSubsystem<engine::RenderSystem>().Device();
    if (!camera || !device) {
        std::fprintf(stderr, "toy_bench: %s has no camera to draw with\n", templatePath.c_str());
        return 1;
    }
    auto& physics = eng.GetSubsystem<engine::Physics2D>();

    // The piece under the finger.
    engine::Body2D* piece = nullptr;
    std::vector<engine::Body2D*> bodies;
    root->GetComponentsInChildren(bodies);
    if (!piecePath.empty()) {
        engine::SceneObject* o = root->FindChild(piecePath);
        piece = o ? o->GetComponent<engine::Body2D>() : nullptr;
    } else {
        for (engine::Body2D* b : bodies) {
            if (b->Kind() != engine::BodyKind::Dynamic) continue;
            engine::Collider2D* hit = physics.OverlapPoint(b->Position());
            if (hit && hit->AttachedBody() == b) {
                piece = b;
                break;
            }
        }
    }
    if (!piece) {
        std::fprintf(stderr, "toy_bench: no piece to press on%s%s\n",
                     piecePath.empty() ? "" : " at ", piecePath.c_str());
        return 1;
    }
    const Vec2 start = piece->Position();
    auto touchAt = [&](int frame) {
        const float a = float(frame) / kTurnFrames * 6.2831853f;
        return Vec2{start.x + kRadius * (std::cos(a) - 1), start.y + kRadius * std::sin(a)};
    };
    auto screenOf = [&](Vec2 w) {
        const Vec3 s = camera->WorldToScreenPoint({w.x, w.y, 0});
        return Vec2{s.x, s.y};
    };

    // The raw twins, from the scene as it is now.
    std::vector<engine::Collider2D*> colliders;
    root->GetComponentsInChildren(colliders);
    physics.Flush();
    RawWorld raw(b2Vec2(physics.Gravity().x, physics.Gravity().y));
    raw.Copy(physics, colliders);

    std::vector<engine::SpriteRenderer*> renderers;
    root->GetComponentsInChildren(renderers);
    std::vector<RawSprite> sprites;
    SDL_Renderer* sdl = device->Renderer();
    for (engine::SpriteRenderer* r : renderers) {
        if (!r->GetSprite()) continue;
        const std::string file = std::string(QUOVA_DEFAULT_ASSET_DIR) + "/resources/" +
                                 r->GetSprite()->ResourcePath() + ".png";
        SDL_Texture* tex = IMG_LoadTexture(sdl, file.c_str());
        if (!tex) {
            std::fprintf(stderr, "toy_bench: cannot load %s: %s\n", file.c_str(), IMG_GetError());
            return 1;
        }
        SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
        sprites.push_back({r, tex, r->GetSprite()->SizeInUnits()});
    }
    std::vector<RawMesh> meshes;
    if (rawMeshes) {
        std::vector<engine::MeshRenderer*> meshRenderers;
        root->GetComponentsInChildren(meshRenderers);
        for (engine::MeshRenderer* r : meshRenderers) {
            if (!r->material || !r->material->texture) continue;
            const std::string file = std::string(QUOVA_DEFAULT_ASSET_DIR) + "/resources/" +
                                     r->material->texture->ResourcePath() + ".png";
            SDL_Surface* image = IMG_Load(file.c_str());
            SDL_Surface* pixels =
                image ? SDL_ConvertSurfaceFormat(image, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
            SDL_Texture* tex = pixels ? SDL_CreateTextureFromSurface(sdl, pixels) : nullptr;
            if (!tex) {
                std::fprintf(stderr, "toy_bench: cannot load %s: %s\n", file.c_str(),
                             IMG_GetError());
                return 1;
            }
            // A program that knows its water has no holes copies it without blending.
            bool opaque = r->material->color.a >= 1;
            for (int y = 0; y < pixels->h && opaque; ++y) {
                const auto* row = reinterpret_cast<const Uint32*>(
                    static_cast<const Uint8*>(pixels->pixels) + y * pixels->pitch);
                for (int x = 0; x < pixels->w && opaque; ++x) opaque = (row[x] >> 24) == 0xFF;
            }
            SDL_FreeSurface(pixels);
            SDL_FreeSurface(image);
            SDL_SetTextureBlendMode(tex, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            int w = 0, h = 0;
            SDL_QueryTexture(tex, nullptr, nullptr, &w, &h);
            meshes.push_back({r, tex, w, h});
        }
    }
    // Far to near, as the world is drawn.
    std::stable_sort(sprites.begin(), sprites.end(), [](const RawSprite& a, const RawSprite& b) {
        return a.renderer->Owner().Position().z > b.renderer->Owner().Position().z;
    });
    const engine::Color clear = camera->background;
    auto rawDraw = [&]() {
        SDL_SetRenderDrawColor(sdl, Uint8(clear.r * 255), Uint8(clear.g * 255),
                               Uint8(clear.b * 255), 255);
        SDL_RenderClear(sdl);
        const float perUnit = 1.0f / camera->UnitsPerPixel();
        for (const RawMesh& m : meshes)
            if (m.renderer->Owner().ActiveInHierarchy() && m.renderer->IsEnabled())
                DrawRawMesh(sdl, *camera, m);
        for (const RawSprite& s : sprites) {
            const engine::SceneObject& o = s.renderer->Owner();
            if (!o.ActiveInHierarchy() || !s.renderer->IsEnabled()) continue;
            const Vec3 p = camera->WorldToScreenPoint(o.Position());
            const Vec3 scale = o.LossyScale();
            const float w = s.units.x * std::fabs(scale.x) * perUnit;
            const float h = s.units.y * std::fabs(scale.y) * perUnit;
            const SDL_FRect dst{p.x - w / 2, p.y - h / 2, w, h};
            const engine::Color c = s.renderer->GetColor();
            SDL_SetTextureColorMod(s.texture, Uint8(c.r * 255), Uint8(c.g * 255), Uint8(c.b * 255));
            SDL_SetTextureAlphaMod(s.texture, Uint8(c.a * 255));
            SDL_RenderCopyExF(sdl, s.texture, nullptr, &dst, -o.EulerAngles().z, nullptr,
                              SDL_FLIP_NONE);
        }
        SDL_RenderPresent(sdl);
    };

    // Sound starts, told by the headless audio's log lines. Building those lines allocates; a
    // device build writes none, so the frames that start a sound are counted apart.
    static long soundStarts = 0;
    engine::Log::SetSink([](engine::LogLevel level, std::string_view line) {
        if (line.rfind("audio: play ", 0) == 0) ++soundStarts;
        else if (level == engine::LogLevel::Error) std::fprintf(stderr, "%.*s\n", int(line.size()), line.data());
    });

    // The drag: down on the piece, round the circle, up.
    Series oursLogic, oursPhysics, rawLogic, oursDraw, rawDraw2;
    long allocations = 0, worstFrameAllocations = 0;  // in frames that start no sound
    long soundAllocations = 0, soundFrames = 0, sounds = 0;
    std::vector<int> allocatingFrames;  // the first few, to look into
    engine::Input& input = eng.GetInput();
    input.PointerDown(screenOf(touchAt(0)));
    bool grabbed = false;
    for (int f = 0; f < frames; ++f) {
        const Vec2 touch = touchAt(f);
        if (f > 0) input.PointerMove(screenOf(touch));
        const long before = gAllocations.load(), soundsBefore = soundStarts;
        tCounting = f >= kUnderWay;
        eng.RunFrame(kDt);
        tCounting = false;
        const long made = gAllocations.load() - before;
        if (f >= kUnderWay && soundStarts > soundsBefore) {
            soundAllocations += made;
            soundFrames += 1;
            sounds += soundStarts - soundsBefore;
        } else {
            allocations += made;
            worstFrameAllocations = std::max(worstFrameAllocations, made);
            if (made > 0 && allocatingFrames.size() < 8) allocatingFrames.push_back(f);
        }
        const engine::FrameStats& st = eng.LastFrame();

        // The raw twin: the same steps, then the joint aimed as the drag pattern aims it.
        const double r0 = Now();
        for (int i = 0; i < st.physicsSteps; ++i) raw.world.Step(kStep, 8, 3);
        if (!grabbed) {
            if (auto* j = piece->Owner().GetComponent<engine::DragJoint2D>()) {
                const Vec2 anchor = piece->WorldPoint(j->Anchor());
                raw.Grab(piece->Native(), b2Vec2(anchor.x, anchor.y));
                grabbed = true;
            }
        }
        if (raw.joint) raw.joint->SetTarget(b2Vec2(touch.x, touch.y));
        const double r1 = Now();
        rawDraw();
        const double r2 = Now();
        // The engine's own drawing textures were left with their own modes; it sets them again.
        if (f >= kUnderWay) {
            oursLogic.v.push_back(st.logic + st.physics);
            oursPhysics.v.push_back(st.physics);
            oursDraw.v.push_back(st.drawing);
            rawLogic.v.push_back(r1 - r0);
            rawDraw2.v.push_back(r2 - r1);
        }
    }
    input.PointerUp(screenOf(touchAt(frames)));
    eng.RunFrame(kDt);
    const bool released = piece->Owner().GetComponent<engine::DragJoint2D>() == nullptr;
    for (RawSprite& s : sprites) SDL_DestroyTexture(s.texture);
    for (RawMesh& m : meshes) SDL_DestroyTexture(m.texture);

    const int measured = int(oursLogic.v.size());
    auto ms = [](double s) { return s * 1e3; };
    std::printf("toy_bench: %s at %dx%d, software renderer, %d frames of drag (%d measured)\n",
                templatePath.c_str(), width, height, frames, measured);
    std::printf("  piece %s, %zu bodies in the raw world, %zu sprites\n",
                piece->Owner().Path().c_str(), raw.bodies.size(), sprites.size());
    if (rawMeshes) std::printf("  %zu meshes drawn by raw SDL as one copy a cell\n", meshes.size());
    std::printf("                          median       p99     worst   (ms)\n");
    std::printf("  logic + physics       %8.3f  %8.3f  %8.3f\n", ms(oursLogic.Median()),
                ms(oursLogic.P99()), ms(oursLogic.Worst()));
    std::printf("    of which physics    %8.3f  %8.3f  %8.3f\n", ms(oursPhysics.Median()),
                ms(oursPhysics.P99()), ms(oursPhysics.Worst()));
    std::printf("  raw Box2D             %8.3f  %8.3f  %8.3f\n", ms(rawLogic.Median()),
                ms(rawLogic.P99()), ms(rawLogic.Worst()));
    std::printf("  drawing               %8.3f  %8.3f  %8.3f\n", ms(oursDraw.Median()),
                ms(oursDraw.P99()), ms(oursDraw.Worst()));
    std::printf("  raw SDL               %8.3f  %8.3f  %8.3f\n", ms(rawDraw2.Median()),
                ms(rawDraw2.P99()), ms(rawDraw2.Worst()));
    const double logicRatio = oursLogic.Median() / std::max(rawLogic.Median(), 1e-9);
    const double drawRatio = oursDraw.Median() / std::max(rawDraw2.Median(), 1e-9);
    auto verdict = [](bool ok) { return ok ? "met" : "NOT met"; };
    std::printf("goals:\n");
    std::printf("  logic + physics / raw Box2D  %.2f   (within 1.20: %s)\n", logicRatio,
                verdict(logicRatio <= 1.2));
    std::printf("  logic + physics median %.3f ms   (under 1 ms: %s)\n", ms(oursLogic.Median()),
                verdict(oursLogic.Median() < 1e-3));
    std::printf("  drawing / raw SDL            %.2f   (within 1.30: %s)\n", drawRatio,
                verdict(drawRatio <= 1.3));
#if QUOVA_COUNT_ALLOCATIONS
    std::printf("  heap allocations once the drag is under way, in the %ld frames that start no "
                "sound: %ld, at most %ld in a frame   (0: %s)\n",
                long(measured) - soundFrames, allocations, worstFrameAllocations,
                verdict(allocations == 0));
    std::printf("    and in the %ld frames that start sounds (%ld sounds, each logged as a line of "
                "text in a headless run): %ld\n",
                soundFrames, sounds, soundAllocations);
    if (!allocatingFrames.empty()) {
        std::printf("    in drag frames");
        for (int f : allocatingFrames) std::printf(" %d", f);
        std::printf("\n");
    }
#else
    std::printf("  heap allocations: not counted in a sanitizer build\n");
#endif
    std::printf("  the piece was held %s and let go on the release: %s\n",
                grabbed ? "from the first frame" : "NEVER", released ? "yes" : "no");
    engine::Log::SetSink({});
    return grabbed && released ? 0 : 1;
}
