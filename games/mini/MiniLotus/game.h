#pragma once
// The lotus pond: leaves floating on slowly drifting water, pushed around with the shared drag
// pattern (any collider with a body can be grabbed). Every touch start plays a random water
// sound first, before the collider lookup, so a touch on open water is heard too.
//
// The toy also fits its world to the screen: the camera shows mShortSide world units across the
// screen's shorter side, the four edge walls lie just outside the view (a leaf touching one is
// at the view's edge), the water mesh covers the view, and the leaves' holders, laid out in the
// template for a portrait screen within +-mLayoutHalf, are spread over the view in every shape
// (on a landscape screen the layout is turned a quarter, so its long side runs along the
// screen's). A change of the screen's shape refits it and sends leaves left outside home.
//
// The water is a grid of whole texture tiles, rebuilt whenever the texture scrolls so that its
// cells stay on the tiles' edges: nothing is cut, and the software renderer copies each cell.

#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/object.h"
#include "engine/core/scene_object.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "games/mini/drag/drag_game.h"

namespace MiniLotus {

class Game : public Mini::DragGame {
public:
    static constexpr float kMaxWaterCells = 32;

    // The water sounds; one of them, at random, on every touch start.
    std::vector<std::shared_ptr<engine::AudioClip>> mAudioClips;
    // Plays them: the toy's own source, fetched on the first frame.
    engine::Ref<engine::AudioSource> mAudio;

    // World units across the shorter side of the screen.
    float mShortSide = 8;
    // Thickness of the edge walls, world units; they lie wholly outside the view.
    float mWallThickness = 2;
    // Left, right, bottom and top wall: objects with a BoxCollider2D and no body.
    std::vector<engine::Ref<engine::SceneObject>> mWalls;
    // The parent of the leaves' holders.
    engine::Ref<engine::SceneObject> mPond;
    // Half the size of the portrait area the template lays the holders out in, world units.
    engine::Vec2 mLayoutHalf{3, 6};
    // Distance kept between a holder and the view's edge, world units.
    float mLayoutMargin = 1.1f;
    // Height of the strip at the top of the view that the shell's top bar covers, world units;
    // the holders are laid out below it (leaves may still drift under it).
    float mTopBar = 1.2f;
    // The water surface, and the world units one repeat of its texture covers.
    engine::Ref<engine::MeshRenderer> mWater;
    float mWaterTile = 4;

    void OnStart() override;
    void OnFrame() override;

    // Plays one of mAudioClips, picked by App::Utils, as a one-shot on mAudio (sounds may
    // overlap). Nothing without clips or a source.
    void PlayRandomWaterSound();

    // Half the view's width and height in world units, as last fitted.
    engine::Vec2 HalfView() const { return mHalfView; }

    static void Register();

protected:
    void OnTouchStart() override { PlayRandomWaterSound(); }

private:
    void FitToScreen();
    void LayOutHolders();
    void CoverWithWater();
    // mWaterTile, or larger when that would cut the view into more than kMaxWaterCells.
    float WaterTile() const;
    // The texture coordinates of the tile edges, for the cells that cover lo..hi (world units)
    // along one axis with the texture scrolled by `offset`.
    void TileLines(float lo, float hi, float offset, std::vector<float>& uvs) const;
    // Sends every leaf whose centre lies outside the view back to its holder.
    void ResetLeavesOutside();

    engine::Vec2 mHalfView;
    engine::Vec2 mCentre;                       // the view's centre, world
    float mFittedWidth = 0, mFittedHeight = 0;  // screen pixels of the last fit
    std::vector<engine::Vec3> mHolderLayout;    // the holders' template positions
    bool mHaveLayout = false;
    std::shared_ptr<engine::Mesh> mWaterMesh;
    engine::Vec2 mWaterOffset{0, 0};         // the texture offset the grid was built for
    std::vector<float> mColumnUVs, mRowUVs;  // reused by CoverWithWater
    std::vector<engine::Vec3> mGridVertices;
    std::vector<engine::Vec2> mGridUVs;
    std::vector<int> mGridTriangles;
};

}  // namespace MiniLotus
