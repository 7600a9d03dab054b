/*
 * Builds a circular fan mesh and, each frame, either bends it towards the hand or glides the body
 * back to the origin. CreateCircleMesh fills points0 as the untouched rest outline and points as
 * the working copy; FollowHand stores the pull in mForce and mForceDis, which the angle, curve and
 * shot methods then read. mStatus routes control: FollowHand arms DragBreak, TryBoom turns that
 * into TanTan, a slow contact sets Return, and GlideHome ends in Idle. OnStart has to come first,
 * since it fetches the body and builds the mesh.
 */
#include "games/mini/SmileyBoomBoom/ball.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/core/time.h"
#include "engine/physics2d/contact2d.h"
#include "games/mini/SmileyBoomBoom/bezier_utils.h"
#include "support/utils.h"

namespace SmileyBoomBoom {

namespace {

constexpr double kDegToRadD = 3.14159265358979323846 / 180.0;

engine::Vec3 OnCircle(float radius, double degrees) {
    return {static_cast<float>(radius * std::cos(degrees * kDegToRadD)),
            static_cast<float>(radius * std::sin(degrees * kDegToRadD)), 0};
}

}  // namespace

void Ball::Register() {
    engine::TypeRegistry::Global()
        .Add<Ball>("SmileyBoomBoom.Ball")
        .Field("mat0", &Ball::mat0)
        .Field("mat1", &Ball::mat1)
        .Field("mHand", &Ball::mHand)
        .Field("mAudioClips", &Ball::mAudioClips)
        .Field("mAudio", &Ball::mAudio)
        .Field("mBody", &Ball::mBody)
        .Field("mRadius", &Ball::mRadius)
        .Field("mCuts", &Ball::mCuts)
        .Field("mForce", &Ball::mForce)
        .Field("mForceDis", &Ball::mForceDis)
        .Property("mStatus", &Ball::StatusValue, &Ball::SetStatusValue)
        .Method("TryBoom", &Ball::TryBoom)
        .Method("CreateCircleMesh", &Ball::CreateCircleMesh);
}

void Ball::SetStatusValue(int value) {
    // The clamp keeps the cast on a named Status for any integer: 9 becomes 4 (Return), -1 becomes
    // 0 (Idle).
    mStatus = static_cast<Status>(std::clamp(value, 0, 4));
}

int Ball::WrapRim(int index, int step, int cuts) {
    if (cuts < 1) return 1;
    // C++ remainders keep the sign of the dividend, hence the second + cuts and %. Stepping 1 by
    // -1 with 72 cuts gives -1, then 71, then rim index 72, never the centre's index 0.
    return ((index - 1 + step) % cuts + cuts) % cuts + 1;
}

float Ball::AngleBetween(engine::Vec3 a, engine::Vec3 b) {
    const double la = double(a.x) * a.x + double(a.y) * a.y + double(a.z) * a.z;
    const double lb = double(b.x) * b.x + double(b.y) * b.y + double(b.z) * b.z;
    const double len = std::sqrt(la * lb);
    // Written as a negated >= so that a NaN length also returns 0.
    if (!(len >= 1e-15)) return 0;
    const double dot = double(a.x) * b.x + double(a.y) * b.y + double(a.z) * b.z;
    // Rounding can push the quotient just past 1 for parallel vectors, where acos would give NaN.
    return static_cast<float>(std::acos(std::clamp(dot / len, -1.0, 1.0)) / kDegToRadD);
}

void Ball::OnStart() {
    mAudio = engine::Ref<engine::AudioSource>(Owner().GetComponent<engine::AudioSource>());
    mBody = engine::Ref<engine::Body2D>(Owner().GetComponent<engine::Body2D>());
    CreateCircleMesh();
}

void Ball::CheckShape() {
    if (!(mCuts >= 3 && mCuts <= kMaxCuts)) {
        engine::Log::Error(Owner().Path() + ": SmileyBoomBoom.Ball mCuts " + std::to_string(mCuts) +
                           " is not 3 to " + std::to_string(kMaxCuts) + "; using 72");
        mCuts = 72;
    }
    if (!(std::isfinite(mRadius) && mRadius > 0 && mRadius < 1000)) {
        engine::Log::Error(Owner().Path() +
                           ": SmileyBoomBoom.Ball mRadius is not a usable "
                           "radius; using 1.1");
        mRadius = 1.1f;
    }
}

void Ball::CreateCircleMesh() {
    // Runs before any list is sized, because the counts below come straight from mCuts.
    CheckShape();
    const int n = mCuts;
    points.assign(static_cast<size_t>(n) + 1, engine::Vec3{});
    std::vector<engine::Vec2> uvs(static_cast<size_t>(n) + 1, engine::Vec2{0.5f, 0.5f});
    for (int i = 0; i < n; ++i) {
        const double a = i * (360.0 / n);
        points[static_cast<size_t>(i) + 1] = OnCircle(mRadius, a);
        const engine::Vec3 unit = OnCircle(1, a);
        uvs[static_cast<size_t>(i) + 1] = {0.5f + 0.5f * unit.x, 0.5f + 0.5f * unit.y};
    }
    points0 = points;
    std::vector<int> triangles;
    triangles.reserve(static_cast<size_t>(n) * 3);
    for (int j = 0; j < n; ++j) {
        // The last triangle closes the fan: with 72 cuts, j = 71 would ask for vertex 73, so it
        // takes vertex 1 and becomes (0, 1, 72).
        const int next = j + 2 == n + 1 ? 1 : j + 2;
        triangles.insert(triangles.end(), {0, next, j + 1});
    }
    // Each side of the teardrop takes n / 2 points, so the per-frame resize of mCurve stays within
    // this capacity.
    mCurve.reserve(static_cast<size_t>(n / 2));

    mesh = std::make_shared<engine::Mesh>();
    mesh->SetVertices(points);
    mesh->SetUVs(uvs);
    mesh->SetTriangles(triangles);
    // A flat face seen down +z: every normal points back at the camera, every tangent along +u
    // (the UVs grow with x), with the bitangent along +v (y) giving w = -1 against that normal.
    std::vector<engine::Vec3> normals(points.size(), engine::Vec3{0, 0, -1});
    std::vector<engine::MeshTangent> tangents(points.size(), engine::MeshTangent{1, 0, 0, -1});
    mesh->SetNormals(normals);
    mesh->SetTangents(tangents);

    engine::MeshRenderer* renderer = Owner().GetComponent<engine::MeshRenderer>();
    if (!renderer) renderer = Owner().AddComponent<engine::MeshRenderer>();
    renderer->mesh = mesh;
    renderer->material = mat0;
    render = engine::Ref<engine::MeshRenderer>(renderer);
}

void Ball::OnFrame() {
    // In flight and on the way home the hand is ignored; otherwise a hand at the origin would
    // reset the status to Idle.
    if (mesh && mStatus != Status::TanTan && mStatus != Status::Return) FollowHand();
    if (mStatus == Status::Return) GlideHome();
}

void Ball::ShowRestOutline() {
    // Only the mesh is reset; points keeps its old shape, which is harmless because the next
    // stretch rewrites the centre and every rim vertex.
    if (mesh) mesh->SetVertices(points0);
}

void Ball::UseMaterial(const std::shared_ptr<engine::Material>& material) {
    engine::MeshRenderer* renderer = render.Get();
    if (renderer && renderer->material != material) renderer->material = material;
}

void Ball::FollowHand() {
    const engine::SceneObject* hand = mHand.Get();
    mForce = hand ? hand->Position() : engine::Vec3{};
    mForceDis = mForce.Length();
    // The negated comparison also catches a NaN pull, and isfinite an infinite one, so neither
    // reaches the vertices.
    if (!(Dot(mForce, mForce) >= 1e-10f) || mForceDis <= mRadius || !std::isfinite(mForceDis)) {
        mStatus = Status::Idle;
        ShowRestOutline();
        return;
    }
    const bool broken = mForceDis > kBreakDistance;
    mStatus = broken ? Status::DragBreak : Status::Darg;
    UseMaterial(broken ? mat1 : mat0);

    const float angle = GetHandAngle();
    const engine::Vec3 p0 = GetBeizerP0(angle);
    // The nearest rim vertex is moved onto the exact point opposite the finger. With 72 cuts and a
    // hand angle of 2 degrees, vertex 37 shifts from 180 to 182 degrees.
    const int back = GetVertiveIndex0();
    points[static_cast<size_t>(back)] = p0;
    points[0] = mForce * kCentreLean;
    // The two sides leave the back vertex in opposite directions and meet at the finger. From back
    // vertex 37 of 72, this call fills 38 to 72 and then 1, the next one 36 down to 1; both put
    // the finger's position in vertex 1.
    ReComputeVertices(angle + 270, p0, back, +1, mForceDis);
    ReComputeVertices(angle + 90, p0, back, -1, mForceDis);
    mesh->SetVertices(points);
}

void Ball::GlideHome() {
    engine::Body2D* body = mBody.Get();
    if (!body) return;
    const engine::Vec2 p = body->Position();
    // A frame of 0.02 s covers 0.2 of the way, so x = 3 becomes 2.4. From 0.1 s on the share is
    // capped at 1, which keeps a slow frame from overshooting the origin.
    const float f = std::clamp(GetTime().deltaTime * kReturnRate, 0.0f, 1.0f);
    body->MoveTo({p.x + (0 - p.x) * f, p.y + (0 - p.y) * f});
    // p was read before this frame's move, so arrival is noticed on the frame after the ball comes
    // within tolerance.
    if (std::fabs(p.x) <= kHomeTolerance && std::fabs(p.y) <= kHomeTolerance) {
        mStatus = Status::Idle;
        body->SetKind(engine::BodyKind::Dynamic);
    }
}

float Ball::GetHandAngle() const {
    const float len = mForce.Length();
    float a = 0;
    if (len >= 1e-15f) {
        const double c = std::clamp(double(mForce.x) / len, -1.0, 1.0);
        a = static_cast<float>(std::acos(c) / kDegToRadD);
    }
    // acos covers only 0 to 180 degrees, so the sign of y picks the half: a pull of (0, -2) gives
    // 90, then 270.
    return mForce.y < 0 ? 360 - a : a;
}

engine::Vec3 Ball::GetBeizerP0(float fAngle) const {
    return OnCircle(mRadius, double(fAngle) + 180);
}

int Ball::GetVertiveIndex0() const {
    int best = 1;
    float bestAngle = 100;
    const int n = std::min(mCuts, static_cast<int>(points0.size()) - 1);
    for (int i = 1; i <= n; ++i) {
        const float a = AngleBetween(points0[static_cast<size_t>(i)], mForce);
        // The strict comparison keeps the lowest index when two vertices are equally far.
        if (a > bestAngle) {
            best = i;
            bestAngle = a;
        }
    }
    return best;
}

void Ball::ReComputeVertices(float fAngle, engine::Vec3 p0, int p0Index, int voff, float dis) {
    const int n = static_cast<int>(points.size()) - 1;
    if (n < 1) return;
    const float c = 1.33f * mRadius;
    // The control arm at the finger shortens as the pull grows, which narrows the tip: at radius
    // 1.1, c is 1.463 and a pull of 2 leaves d at about 1.1.
    const float d = c - 0.2f * dis / mRadius;
    const engine::Vec3 u = OnCircle(1, fAngle);
    const engine::Vec3& f = mForce;
    BezierUtils::GetThreePowerBeizerList(p0, p0 + u * c, f + u * d, f, n / 2, mCurve);
    int idx = p0Index;
    for (const engine::Vec3& p : mCurve) {
        idx = WrapRim(idx, voff, n);
        points[static_cast<size_t>(idx)] = p;
    }
}

void Ball::TryBoom() {
    if (mStatus != Status::DragBreak) return;
    // Leaving DragBreak at once makes a second call do nothing and stops FollowHand from
    // overwriting mForce during the flight. A pull of (3, 0) shoots at (-90, 0).
    mStatus = Status::TanTan;
    ShowRestOutline();
    if (engine::Body2D* body = mBody.Get())
        body->SetVelocity({kShotFactor * mForce.x, kShotFactor * mForce.y});
}

float Ball::GetBoomForce() const {
    return mStatus == Status::DragBreak ? mForceDis : 0;
}

void Ball::OnContactBegin(const engine::Contact2D&) {
    engine::AudioSource* audio = mAudio.Get();
    if (audio && !mAudioClips.empty()) {
        const int count = static_cast<int>(mAudioClips.size());
        // Without a Utils instance the first clip plays; the clamp below keeps any drawn number
        // inside the list.
        const int pick = App::Utils::instance ? App::Utils::instance->GetRandomInt(count) : 0;
        audio->PlayOneShot(mAudioClips[static_cast<size_t>(std::clamp(pick, 0, count - 1))]);
    }
    engine::Body2D* body = mBody.Get();
    // Contacts reach behaviours after the step that resolved them: this is the velocity after.
    if (!body || !(body->Velocity().Length() < kReturnBelowSpeed)) return;
    mStatus = Status::Return;
    body->SetVelocity({0, 0});
    // While kinematic, the ball is moved by GlideHome, which makes it dynamic again on arrival.
    body->SetKind(engine::BodyKind::Kinematic);
    UseMaterial(mat0);
}

}  // namespace SmileyBoomBoom
