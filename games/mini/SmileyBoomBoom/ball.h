#pragma once
// The smiley face: a flat fan mesh that the finger pulls like a slingshot.
//
// The face is drawn by a MeshRenderer added on the first frame: mCuts rim vertices around a
// centre vertex (index 0), rim vertex k (1 ... mCuts) at (k - 1) * 360 / mCuts degrees
// counter-clockwise from +x at mRadius, UVs mapping the rim onto the edge of the face picture and
// mCuts triangles (0, k + 1, k) closing back on vertex 1. The scene puts the ball's object at the
// world origin with unit scale and no rotation, so the hand's world position is the pull vector
// in the mesh's own space.
//
// Each frame, while not flying or returning, the hand decides the state: within mRadius of the
// centre the face rests (Idle, circular); beyond it the face becomes a teardrop whose back stays
// on the rim opposite the finger and whose tip is at the finger, two cubic curves forming its
// sides (Darg up to a pull of 2 with mat0, DragBreak beyond with the strained mat1).
// TryBoom() in DragBreak shoots the ball at -30 times the pull (TanTan); a contact that leaves
// it slower than 60 turns it kinematic and glides it home (Return: each frame, frame time * 10
// of the remaining way), where it rests again as a dynamic body.
//
// Units: world units and seconds; angles in degrees. Lists and the mesh are sized once on the
// first frame and rewritten in place, so a steady frame allocates nothing.

#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/behaviour.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/scene_object.h"
#include "engine/physics2d/body2d.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"

namespace SmileyBoomBoom {

class Ball : public engine::Behaviour {
public:
    enum class Status { Idle = 0, Darg = 1, DragBreak = 2, TanTan = 3, Return = 4 };

    // Pulls longer than this strain the face and arm the shot.
    static constexpr float kBreakDistance = 2;
    // The shot's velocity per unit of pull (against the pull).
    static constexpr float kShotFactor = -30;
    // A contact that leaves the ball slower than this sends it home.
    static constexpr float kReturnBelowSpeed = 60;
    // The glide home covers frame time * kReturnRate of the remaining way each frame (at most
    // all of it); within kHomeTolerance of the origin on both axes the ball is home.
    static constexpr float kReturnRate = 10;
    static constexpr float kHomeTolerance = 0.01f;
    // How far the centre vertex leans towards the finger, as a share of the pull.
    static constexpr float kCentreLean = 0.15f;
    // Largest rim count taken from a scene file; beyond it (or below 3) the default is used.
    static constexpr int kMaxCuts = 1024;

    // Normal and strained faces (set on the scene object).
    std::shared_ptr<engine::Material> mat0;
    std::shared_ptr<engine::Material> mat1;
    // The hand that Game moves with the finger; its world position is the pull.
    engine::Ref<engine::SceneObject> mHand;
    // Contact sounds; each contact plays one drawn by App::Utils (empty: silent).
    std::vector<std::shared_ptr<engine::AudioClip>> mAudioClips;
    // The ball's own components, fetched on the first frame.
    engine::Ref<engine::AudioSource> mAudio;
    engine::Ref<engine::Body2D> mBody;
    // Built on the first frame (CreateCircleMesh).
    std::shared_ptr<engine::Mesh> mesh;
    engine::Ref<engine::MeshRenderer> render;
    // The current (deformed) vertices and the rest outline, mCuts + 1 each.
    std::vector<engine::Vec3> points;
    std::vector<engine::Vec3> points0;
    float mRadius = 1.1f;
    int mCuts = 72;
    // The pull: the hand's world position as a vector from the origin, and its length.
    engine::Vec3 mForce;
    float mForceDis = 0;
    Status mStatus = Status::Idle;

    static void Register();

    void OnStart() override;
    void OnFrame() override;
    void OnContactBegin(const engine::Contact2D& contact) override;

    // In DragBreak: rest outline, TanTan, velocity kShotFactor * pull. Otherwise nothing.
    void TryBoom();
    // The pull distance in DragBreak, else 0 (what the stretch sound's volume follows).
    float GetBoomForce() const;
    // The direction of mForce, 0 <= angle < 360 (0 for a zero pull).
    float GetHandAngle() const;
    // The rim point opposite the direction fAngle.
    engine::Vec3 GetBeizerP0(float fAngle) const;
    // The back vertex: the first rim vertex of the rest outline farthest in angle from the
    // pull, when more than 100 degrees away; else 1.
    int GetVertiveIndex0() const;
    // Rewrites the mCuts / 2 rim vertices after p0Index in steps of voff (+1 or -1, wrapping
    // within 1 ... mCuts) with the cubic curve from p0 out to the finger, bulging towards fAngle.
    void ReComputeVertices(float fAngle, engine::Vec3 p0, int p0Index, int voff, float dis);
    // Builds points, points0, the mesh and its renderer (drawing with mat0).
    void CreateCircleMesh();

    // The rim index `index` stepped by `step`, wrapped within 1 ... cuts.
    static int WrapRim(int index, int step, int cuts);
    // The angle between two vectors in degrees, 0 when either is (nearly) zero.
    static float AngleBetween(engine::Vec3 a, engine::Vec3 b);

    int StatusValue() const { return static_cast<int>(mStatus); }
    void SetStatusValue(int value);

private:
    // The state and deformation while the hand decides (Idle, Darg, DragBreak).
    void FollowHand();
    void GlideHome();
    void ShowRestOutline();
    void UseMaterial(const std::shared_ptr<engine::Material>& material);
    // Scene values a mesh cannot be built from fall back to the defaults, with one error line.
    void CheckShape();

    std::vector<engine::Vec3> mCurve;  // one side's curve points, mCuts / 2
};

}  // namespace SmileyBoomBoom
