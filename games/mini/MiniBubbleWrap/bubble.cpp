/*
 * Runs one bubble's cycle between intact and broken. It gets its mesh on creation, and on start a
 * random idle look and its links to the toy and the audio source. A trigger that enters leads to
 * Pop, which changes the look, plays a clip and reports to the toy; InitRandomState begins the
 * cycle again. isBroken keeps one pop from being counted twice.
 */
#include "games/mini/MiniBubbleWrap/bubble.h"

#include "engine/core/reflection.h"
#include "engine/core/scene_object.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "games/mini/MiniBubbleWrap/game.h"
#include "support/utils.h"

namespace MiniBubbleWrap {

namespace {

// A square of `size` centred on the origin, the whole texture on it. Bubbles of one size share
// one mesh for as long as any of them lives.
std::shared_ptr<engine::Mesh> SharedSquare(float size) {
    // A weak reference, so this cache does not keep the mesh alive by itself. It remembers one
    // size only: if sizes alternate, each change builds a new mesh.
    static std::weak_ptr<engine::Mesh> shared;
    static float sharedSize = 0;
    if (auto mesh = shared.lock(); mesh && sharedSize == size) return mesh;
    auto mesh = std::make_shared<engine::Mesh>();
    const float h = size / 2;
    const engine::Vec3 corners[4] = {{-h, -h, 0}, {h, -h, 0}, {h, h, 0}, {-h, h, 0}};
    const engine::Vec2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    // Two triangles that share the diagonal from corner 0 to corner 2, both wound
    // counter-clockwise with x to the right and y up.
    const int triangles[6] = {0, 1, 2, 0, 2, 3};
    mesh->SetVertices(corners);
    mesh->SetUVs(uvs);
    mesh->SetTriangles(triangles);
    shared = mesh;
    sharedSize = size;
    return mesh;
}

// An index into a list of `count`, from the shared random source.
int Pick(size_t count) {
    // An empty list also gives 0, so callers must rule that out before they index.
    if (count <= 1 || !App::Utils::instance) return 0;
    return App::Utils::instance->GetRandomInt(static_cast<int>(count));
}

}  // namespace

void Bubble::OnCreate() {
    // A mesh the renderer already has is kept, and a size of 0 or less gets none.
    if (auto* renderer = Owner().GetComponent<engine::MeshRenderer>())
        if (!renderer->mesh && mSize > 0) renderer->mesh = SharedSquare(mSize);
}

void Bubble::OnStart() {
    InitRandomState();
    engine::SceneObject* box = Owner().Parent();
    engine::SceneObject* root = box ? box->Parent() : nullptr;
    // Without a grandparent, mGame and mAudio keep what they held; if that is nothing, the bubble
    // still pops, but silently and uncounted.
    if (!root) return;
    mGame = engine::Ref<Game>(root->GetComponent<Game>());
    mAudio = engine::Ref<engine::AudioSource>(root->GetComponent<engine::AudioSource>());
}

void Bubble::ShowLook(const std::vector<std::shared_ptr<engine::Material>>& looks) {
    // With no looks to choose from, the current material stays.
    if (looks.empty()) return;
    const std::shared_ptr<engine::Material>& look = looks[Pick(looks.size())];
    if (auto* renderer = Owner().GetComponent<engine::MeshRenderer>()) renderer->material = look;
}

void Bubble::InitRandomState() {
    ShowLook(mIdleList);
    isBroken = false;
}

void Bubble::Pop() {
    if (isBroken) return;
    isBroken = true;
    ShowLook(mBrokenList);
    if (!mSoundList.empty()) {
        const std::shared_ptr<engine::AudioClip>& clip = mSoundList[Pick(mSoundList.size())];
        if (engine::AudioSource* audio = mAudio.Get(); audio && clip) audio->PlayOneShot(clip);
    }
    // Reported even when there was no look or clip to use, since the refill waits for every
    // bubble's report.
    if (Game* game = mGame.Get()) game->AddBroken();
}

void Bubble::OnTriggerEnter(engine::Collider2D&) {
    Pop();
}

void Bubble::Register() {
    engine::TypeRegistry::Global()
        .Add<Bubble>("MiniBubbleWrap.Bubble")
        .Field("mIdleList", &Bubble::mIdleList)
        .Field("mBrokenList", &Bubble::mBrokenList)
        .Field("mSoundList", &Bubble::mSoundList)
        .Field("isBroken", &Bubble::isBroken)
        .Field("mGame", &Bubble::mGame)
        .Field("mAudio", &Bubble::mAudio)
        .Field("mSize", &Bubble::mSize)
        .Method("InitRandomState", &Bubble::InitRandomState)
        .Method("Pop", &Bubble::Pop);
}

}  // namespace MiniBubbleWrap
