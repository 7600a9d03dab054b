// A toy's template at 750x1334 in a headless engine (software drawing) under a continuous drag:
// the finger goes down on a piece, circles for a few hundred frames and lifts. Each frame is
// measured three ways beside the engine's own figures:
//
//   logic + physics  the engine's frame without drawing, against the same bodies, shapes, layers
//                    and drag joint in a raw Box2D world (built by walking the loaded scene's
//                    colliders and their bodies) stepped the same number of 0.02 s steps, with
//                    what a plain program does beside: contacts noted as they begin, the moving
//                    bodies' poses read back
//   drawing          the engine's drawing, against the same sprites copied with raw SDL calls
//                    (textures loaded from the same pictures, at the same sizes and places,
//                    turned crisp pictures sampled smoothly as the engine samples them)
//   allocations      heap allocations inside the engine's frame once the drag is under way
//
//   toy_bench [TEMPLATE] [--frames N] [--screen WxH] [--piece PATH] [--swipe X,Y] [--hand R]
//             [--warmup N] [--tap PATH]...
//
// TEMPLATE is a resource path (default Games/Mini/WoodCube/Prefab/Game); PATH names the object
// to press on, below the template's root (default: the first dynamic body whose centre lies on
// its own collider). --swipe puts the finger down at the world point X,Y instead, on no piece,
// for toys that follow the finger with a trigger rather than dragging (nothing is held then).
// --warmup gives the frames after loading before the finger goes down (default 30), for toys
// whose pieces appear later.
//
// --hand R is for a toy whose finger moves an object of its own instead of a drag joint (the
// smiley's pull): the finger goes down on the piece's centre, circles it at R world units (the
// pull swelling and easing by a fifth of R) and lifts; no joint is expected and none is made in
// the raw twin. Meshes (MeshRenderer) are drawn on the raw SDL side too, with one
// SDL_RenderGeometry each from the mesh's vertices of that frame.
//
// --tap PATH clicks the button on the object PATH (below the template's root) once the toy has
// loaded, before the warmup; it may be given several times (the firework letters, say). Particle
// emitters are drawn on the raw SDL side too: one SDL_RenderGeometry each, a quad per living
// particle with the emitter's sprite at its mid-life size and colour.

#include <SDL_image.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <array>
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
#include "engine/render/particle_emitter.h"
#include "engine/render/render_device.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/button.h"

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

// What a plain Box2D program that plays knocks and draws its bodies does beside stepping: a
// layer table deciding which fixtures meet, the impact of each contact as it begins (point and
// relative speed, for the knock's volume), and every moving body's pose read back for drawing.
struct RawCallbacks : b2ContactListener, b2ContactFilter {
    std::array<uint32_t, 32> collides{};  // per layer, the layers it meets
    struct Contact {
        b2Vec2 point, relativeVelocity;
        bool begin;
    };
    std::vector<Contact> contacts;

    static int LayerOf(b2Fixture* f) { return int(f->GetUserData().pointer & 31); }
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        return (collides[LayerOf(a)] >> LayerOf(b)) & 1u;
    }
    void BeginContact(b2Contact* c) override {
        b2WorldManifold m;
        c->GetWorldManifold(&m);
        const b2Vec2 p = c->GetManifold()->pointCount > 0 ? m.points[0] : b2Vec2_zero;
        const b2Vec2 v = c->GetFixtureA()->GetBody()->GetLinearVelocityFromWorldPoint(p) -
                         c->GetFixtureB()->GetBody()->GetLinearVelocityFromWorldPoint(p);
        contacts.push_back({p, v, true});
    }
    void EndContact(b2Contact*) override { contacts.push_back({b2Vec2_zero, b2Vec2_zero, false}); }
};

// The same world in plain Box2D: one raw body per engine body (and per static collider without
// one), with copies of the shapes, materials, layers and masses.
struct RawWorld {
    explicit RawWorld(b2Vec2 gravity) : world(gravity) {
        b2BodyDef def;
        ground = world.CreateBody(&def);
        world.SetContactListener(&callbacks);
        world.SetContactFilter(&callbacks);
        callbacks.contacts.reserve(256);
    }
    b2World world;
    b2Body* ground;
    RawCallbacks callbacks;
    std::map<const b2Body*, b2Body*> bodies;  // engine's native body to its raw twin
    std::vector<b2Body*> moving;              // the twins that are not static
    struct Pose {
        b2Vec2 position;
        float angle;
    };
    std::vector<Pose> poses;
    b2MouseJoint* joint = nullptr;

    // One frame's physics: the steps, then the poses of the bodies that moved.
    void Frame(int steps) {
        callbacks.contacts.clear();
        for (int i = 0; i < steps; ++i) world.Step(kStep, 8, 3);
        poses.clear();
        for (b2Body* b : moving)
            if (b->IsAwake()) poses.push_back({b->GetPosition(), b->GetAngle()});
    }

    void Copy(engine::Physics2D& physics, const std::vector<engine::Collider2D*>& colliders) {
        world.SetContinuousPhysics(physics.World().GetContinuousPhysics());
        for (int layer = 0; layer < 32; ++layer)
            callbacks.collides[layer] = physics.Layers().CollisionMask(layer);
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
            fd.userData.pointer = uintptr_t(c->Owner().Layer() & 31);
            raw->CreateFixture(&fd);
        }
        for (auto& [nb, raw] : bodies) {
            if (nb->GetType() != b2_staticBody) moving.push_back(raw);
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
    bool crisp;  // a crisp outline: sampled smoothly when turned, as the engine does
};

// One mesh as a plain SDL program would draw it: its texture (or none) and buffers kept between
// frames, filled from the mesh's vertices each frame.
struct RawMesh {
    const engine::MeshRenderer* renderer;
    SDL_Texture* texture;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
};

// One particle emitter as a plain SDL program would draw it: its texture and a vertex buffer
// kept between frames.
struct RawParticles {
    const engine::ParticleEmitter* emitter;
    SDL_Texture* texture;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
};

bool ParseSize(const char* text, int& w, int& h) {
    return std::sscanf(text, "%dx%d", &w, &h) == 2 && w > 0 && h > 0 && w <= 8192 && h <= 8192;
}

void Usage() {
    std::fprintf(stderr,
                 "usage: toy_bench [TEMPLATE] [--frames N] [--screen WxH] [--piece PATH] "
                 "[--swipe X,Y] [--hand R] [--warmup N] [--tap PATH]...\n");
}

}  // namespace

int main(int argc, char** argv) {
    std::string templatePath = "Games/Mini/WoodCube/Prefab/Game", piecePath;
    int frames = 300, width = 750, height = 1334, warmup = kWarmup;
    bool swipe = false;
    Vec2 swipeAt;
    float hand = 0;  // > 0: the finger pulls a hand at this distance, no drag joint
    std::vector<std::string> taps;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--frames") && i + 1 < argc) {
            frames = std::clamp(std::atoi(argv[++i]), kUnderWay + 10, 100000);
        } else if (!std::strcmp(argv[i], "--screen") && i + 1 < argc) {
            if (!ParseSize(argv[++i], width, height)) return Usage(), 2;
        } else if (!std::strcmp(argv[i], "--warmup") && i + 1 < argc) {
            warmup = std::clamp(std::atoi(argv[++i]), 0, 100000);
        } else if (!std::strcmp(argv[i], "--piece") && i + 1 < argc) {
            piecePath = argv[++i];
        } else if (!std::strcmp(argv[i], "--hand") && i + 1 < argc) {
            hand = std::strtof(argv[++i], nullptr);
            if (!(hand > 0 && hand < 1000)) return Usage(), 2;
        } else if (!std::strcmp(argv[i], "--swipe") && i + 1 < argc) {
            if (std::sscanf(argv[++i], "%f,%f", &swipeAt.x, &swipeAt.y) != 2 ||
                !std::isfinite(swipeAt.x) || !std::isfinite(swipeAt.y))
                return Usage(), 2;
            swipe = true;
        } else if (!std::strcmp(argv[i], "--tap") && i + 1 < argc) {
            taps.push_back(argv[++i]);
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
    for (const std::string& path : taps) {
        engine::SceneObject* o = root->FindChild(path);
        engine::Button* button = o ? o->GetComponent<engine::Button>() : nullptr;
        if (!button) {
            std::fprintf(stderr, "toy_bench: no button at %s\n", path.c_str());
            return 1;
        }
        button->Click();
    }
    for (int f = 0; f < warmup; ++f) eng.RunFrame(kDt);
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
    if (swipe) {
        // No piece: the finger swipes where it was told.
    } else if (!piecePath.empty()) {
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
    if (!piece && !swipe) {
        std::fprintf(stderr, "toy_bench: no piece to press on%s%s\n",
                     piecePath.empty() ? "" : " at ", piecePath.c_str());
        return 1;
    }
    const Vec2 start = swipe ? swipeAt : piece->Position();
    auto touchAt = [&](int frame) {
        const float a = float(frame) / kTurnFrames * 6.2831853f;
        if (hand > 0) {
            // Out from the centre over the first frames, then round it.
            const float r = hand * std::min(1.0f, float(frame) / 10) * (1 + 0.2f * std::sin(3 * a));
            return Vec2{start.x + r * std::cos(a), start.y + r * std::sin(a)};
        }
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
        sprites.push_back({r, tex, r->GetSprite()->SizeInUnits(), r->GetSprite()->Image().HardEdged()});
    }
    std::vector<engine::MeshRenderer*> meshRenderers;
    root->GetComponentsInChildren(meshRenderers);
    std::vector<RawMesh> meshes;
    for (engine::MeshRenderer* r : meshRenderers) {
        SDL_Texture* tex = nullptr;
        if (r->material && r->material->texture) {
            const std::string file = std::string(QUOVA_DEFAULT_ASSET_DIR) + "/resources/" +
                                     r->material->texture->ResourcePath() + ".png";
            tex = IMG_LoadTexture(sdl, file.c_str());
            if (!tex) {
                std::fprintf(stderr, "toy_bench: cannot load %s: %s\n", file.c_str(),
                             IMG_GetError());
                return 1;
            }
            SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
        }
        meshes.push_back({r, tex, {}, {}});
    }
    std::vector<engine::ParticleEmitter*> emitters;
    root->GetComponentsInChildren(emitters);
    std::vector<RawParticles> particles;
    long particlesDrawn = 0;  // over the run, on the raw side
    for (engine::ParticleEmitter* e : emitters) {
        if (!e->sprite) continue;  // the engine's own soft dot has no file to load
        const std::string file = std::string(QUOVA_DEFAULT_ASSET_DIR) + "/resources/" +
                                 e->sprite->ResourcePath() + ".png";
        SDL_Texture* tex = IMG_LoadTexture(sdl, file.c_str());
        if (!tex) {
            std::fprintf(stderr, "toy_bench: cannot load %s: %s\n", file.c_str(), IMG_GetError());
            return 1;
        }
        SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
        RawParticles raw{e, tex, {}, {}};
        const size_t pool =
            size_t(std::clamp(e->maxParticles, 0, engine::ParticleEmitter::kMaxParticles));
        raw.vertices.resize(pool * 4);
        raw.indices.resize(pool * 6);
        for (size_t q = 0; q < pool; ++q) {
            const int v = int(q * 4);
            int* i = &raw.indices[q * 6];
            i[0] = v, i[1] = v + 1, i[2] = v + 2, i[3] = v, i[4] = v + 2, i[5] = v + 3;
        }
        particles.push_back(std::move(raw));
    }
    // Far to near, as the world is drawn.
    std::stable_sort(sprites.begin(), sprites.end(), [](const RawSprite& a, const RawSprite& b) {
        return a.renderer->Owner().Position().z > b.renderer->Owner().Position().z;
    });
    std::stable_sort(meshes.begin(), meshes.end(), [](const RawMesh& a, const RawMesh& b) {
        return a.renderer->Owner().Position().z > b.renderer->Owner().Position().z;
    });
    const engine::Color clear = camera->background;
    auto drawMesh = [&](RawMesh& m) {
        const engine::Mesh* mesh = m.renderer->mesh.get();
        const engine::SceneObject& o = m.renderer->Owner();
        if (!mesh || !o.ActiveInHierarchy() || !m.renderer->IsEnabled()) return;
        const std::vector<Vec3>& v = mesh->Vertices();
        const std::vector<engine::Vec2>& uv = mesh->UVs();
        const engine::Color c =
            m.renderer->material ? m.renderer->material->color : engine::Color{};
        m.vertices.resize(v.size());
        for (size_t i = 0; i < v.size(); ++i) {
            const Vec3 s = camera->WorldToScreenPoint(o.TransformPoint(v[i]));
            const engine::Vec2 t = i < uv.size() ? uv[i] : engine::Vec2{};
            m.vertices[i] =
                SDL_Vertex{{s.x, s.y},
                           {Uint8(c.r * 255), Uint8(c.g * 255), Uint8(c.b * 255), Uint8(c.a * 255)},
                           {t.x, 1 - t.y}};
        }
        const std::vector<int>& tri = mesh->Triangles();
        m.indices.assign(tri.begin(), tri.end());
        SDL_RenderGeometry(sdl, m.texture, m.vertices.data(), int(m.vertices.size()),
                           m.indices.data(), int(m.indices.size()));
    };
    auto drawParticles = [&](RawParticles& p) {
        const engine::ParticleEmitter& e = *p.emitter;
        if (!e.Owner().ActiveInHierarchy() || !e.IsEnabled()) return;
        const int n = std::min(e.ParticleCount(), int(p.vertices.size() / 4));
        if (n <= 0) return;
        const float half = 0.25f * (e.startSize + e.endSize) / camera->UnitsPerPixel();
        const engine::Color c{
            (e.startColor.r + e.endColor.r) / 2, (e.startColor.g + e.endColor.g) / 2,
            (e.startColor.b + e.endColor.b) / 2, (e.startColor.a + e.endColor.a) / 2};
        const SDL_Color col{Uint8(c.r * 255), Uint8(c.g * 255), Uint8(c.b * 255), Uint8(c.a * 255)};
        for (int i = 0; i < n; ++i) {
            const Vec3 s = camera->WorldToScreenPoint(e.ParticlePosition(i));
            SDL_Vertex* v = &p.vertices[size_t(i) * 4];
            v[0] = {{s.x - half, s.y - half}, col, {0, 0}};
            v[1] = {{s.x + half, s.y - half}, col, {1, 0}};
            v[2] = {{s.x + half, s.y + half}, col, {1, 1}};
            v[3] = {{s.x - half, s.y + half}, col, {0, 1}};
        }
        SDL_RenderGeometry(sdl, p.texture, p.vertices.data(), n * 4, p.indices.data(), n * 6);
        particlesDrawn += n;
    };
    auto rawDraw = [&]() {
        SDL_SetRenderDrawColor(sdl, Uint8(clear.r * 255), Uint8(clear.g * 255),
                               Uint8(clear.b * 255), 255);
        SDL_RenderClear(sdl);
        const float perUnit = 1.0f / camera->UnitsPerPixel();
        // Meshes go between the sprites by z, far to near, as the world is drawn.
        size_t nextMesh = 0;
        auto meshesFartherThan = [&](float z) {
            for (; nextMesh < meshes.size() && meshes[nextMesh].renderer->Owner().Position().z > z;
                 ++nextMesh)
                drawMesh(meshes[nextMesh]);
        };
        for (const RawSprite& s : sprites) {
            meshesFartherThan(s.renderer->Owner().Position().z);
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
            // A program that wants smooth outlines on turned pictures asks for smooth sampling
            // (the engine's choice for crisp pictures near their own size).
            const float angle = o.EulerAngles().z;
            const float texel = std::max(w / s.units.x, h / s.units.y) /
                                s.renderer->GetSprite()->PixelsPerUnit();
            const bool smooth =
                s.crisp && std::fabs(std::remainder(angle, 90.0f)) > 0.01f && texel <= 2.0f;
            SDL_SetTextureScaleMode(s.texture, smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
            SDL_RenderCopyExF(sdl, s.texture, nullptr, &dst, -o.EulerAngles().z, nullptr,
                              SDL_FLIP_NONE);
        }
        meshesFartherThan(-1e30f);
        for (RawParticles& p : particles) drawParticles(p);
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
        raw.Frame(st.physicsSteps);
        if (!grabbed && piece && hand <= 0) {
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
    const bool released =
        !piece || piece->Owner().GetComponent<engine::DragJoint2D>() == nullptr;
    for (RawSprite& s : sprites) SDL_DestroyTexture(s.texture);
    for (RawMesh& m : meshes)
        if (m.texture) SDL_DestroyTexture(m.texture);
    for (RawParticles& p : particles) SDL_DestroyTexture(p.texture);

    const int measured = int(oursLogic.v.size());
    auto ms = [](double s) { return s * 1e3; };
    std::printf("toy_bench: %s at %dx%d, software renderer, %d frames of drag (%d measured)\n",
                templatePath.c_str(), width, height, frames, measured);
    if (piece)
        std::printf("  piece %s, %zu bodies in the raw world, %zu sprites",
                    piece->Owner().Path().c_str(), raw.bodies.size(), sprites.size());
    else
        std::printf("  a swipe from (%.2f, %.2f) on no piece, %zu bodies in the raw world, %zu "
                    "sprites",
                    swipeAt.x, swipeAt.y, raw.bodies.size(), sprites.size());
    if (!meshes.empty()) std::printf(", %zu meshes", meshes.size());
    // Only when any particle lived, so toys without them report as they always did.
    if (particlesDrawn > 0)
        std::printf(", %zu particle emitters (%ld particles a frame on average)", particles.size(),
                    particlesDrawn / std::max(1, frames));
    std::printf("\n");
    if (hand > 0)
        std::printf("  the finger pulls a hand %.2f units out from the piece (no drag joint)\n",
                    double(hand));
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
    if (piece && hand <= 0)
        std::printf("  the piece was held %s and let go on the release: %s\n",
                    grabbed ? "from the first frame" : "NEVER", released ? "yes" : "no");
    engine::Log::SetSink({});
    if (hand > 0) return released ? 0 : 1;  // nothing may be left holding the piece
    return swipe || (grabbed && released) ? 0 : 1;
}
