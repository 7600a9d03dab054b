#pragma once
// Turns the first touch into UI presses, clicks and drags, using what the canvases drew last
// frame: the topmost raycast-target graphic under the finger (inside its clip) is hit.
//
// A press on a button that is released on the same button clicks it. A finger that moves beyond
// the drag threshold while pressed hands the gesture to the nearest drag handler above the hit
// graphic (a scroll view) and no click follows.

#include <SDL_rect.h>

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/subsystem.h"
#include "engine/render/render_system.h"
#include "engine/text/text_engine.h"

namespace engine {

class Button;
class Canvas;
class Engine;
class Graphic;
class ImageData;
class SceneObject;

// Implemented by components that follow a dragging finger (scroll views). Points are pixels.
class UIDragHandler {
public:
    virtual ~UIDragHandler() = default;
    virtual void OnBeginDrag(Vec2 screen) = 0;
    virtual void OnDrag(Vec2 screen, Vec2 delta) = 0;
    virtual void OnEndDrag(Vec2 screen) = 0;
};

class UISystem : public Subsystem, public OverlayDrawer {
public:
    explicit UISystem(Engine& engine) : mEngine(engine) {}

    void BeforeFrame() override;
    int Order() const override { return -100; }

    // The topmost pressable graphic at a screen point, or nullptr.
    Graphic* HitTest(Vec2 screen) const;
    // The click a player's tap on the active button at `path` would give; false with `error`.
    bool Click(const std::string& path, std::string& error);
    // The same click on the first active button at or below `path` (depth first, in child
    // order) whose first text reads `label`: tests reach a button by what a player reads on it.
    bool ClickByText(const std::string& path, const std::string& label, std::string& error);
    // Where a finger would tap the active, interactable button at `path` (with `label`: the
    // first one at or below it whose text reads so) to click it, in screen pixels, from what the
    // last frame drew: a point of its graphics that no other graphic covers. nullopt when there
    // is none (not drawn, covered, clipped away, not interactable).
    std::optional<Vec2> TapPoint(const std::string& path, const std::string& label = "") const;
    // Where the last frame drew the active button at `path`, in screen pixels: its first
    // graphic's whole rectangle and the clip it was drawn in (the screen when unclipped), so a
    // caller can tell how far a scroll must bring a button scrolled out of view. nullopt when
    // none of its graphics was drawn.
    struct DrawnRect {
        SDL_FRect rect;
        SDL_Rect clip;
    };
    std::optional<DrawnRect> Drawn(const std::string& path) const;

    // An immediate-mode label: drawn above everything in this frame only, at `topLeft` in screen
    // pixels (diagnostics such as a frame-rate readout). Call it every frame it should show.
    void Label(Vec2 topLeft, std::string_view text, float fontSize = 24,
               Color color = {1, 1, 1, 1});
    void DrawOverlay(RenderDevice& device) override;
    int OverlayOrder() const override { return 1 << 20; }

    // Makes ready what each root and everything below it (active or not) will draw: the texture
    // of each Image's picture (the pictures decoded together, see ImageData::DecodeTogether), and
    // each Text laid out, rendered and made a texture. For start-up, so that showing a prepared
    // part later creates no texture and lays out no text.
    void Prepare(std::span<SceneObject* const> roots);
    void Prepare(SceneObject& root) {
        SceneObject* roots[] = {&root};
        Prepare(roots);
    }
    // Adds to `into` the pictures of the Images on `root` and below it, to decode them together
    // (ImageData::DecodeTogether) for a part drawn soon, whose first copy then makes its texture
    // and lets the pixels go. `activeOnly` leaves out objects not active in the hierarchy (and
    // what is below them) and disabled Images.
    static void CollectPictures(SceneObject& root, bool activeOnly,
                                std::vector<const ImageData*>& into);

    // The text engine of the UI: fonts, layouts and rendered texts, cached.
    text::TextEngine& Text() { return mText; }

    // Pixels a press may move and still click.
    float dragThreshold = 12.0f;

    // Called by canvases while they draw.
    void AddCanvas(Canvas* c);
    void RemoveCanvas(Canvas* c);
    void BeginCanvasHits(Canvas& c);
    void AddHit(Graphic& g, const SDL_FRect& screen, const SDL_Rect& clip, bool clipped);

private:
    struct Hit {
        Handle graphic;
        SDL_FRect rect;
        SDL_Rect clip;
        bool clipped;
    };
    Button* ButtonAbove(Graphic& g) const;
    UIDragHandler* DragHandlerAbove(Graphic& g, Handle& owner) const;
    void ReleasePress();

    struct PendingLabel {
        Vec2 topLeft;
        std::string text;
        float fontSize;
        Color color;
    };

    Engine& mEngine;
    text::TextEngine mText;
    std::vector<PendingLabel> mLabels;  // this frame's; strings keep their capacity
    size_t mLabelCount = 0;
    bool mOverlayAdded = false;
    std::vector<Canvas*> mCanvases;
    std::vector<Hit> mHits;  // last drawn frame, in draw order
    long mHitsFrame = -1;
    Handle mPressed;         // the button under the press
    Handle mDragOwner;       // the component handling the drag
    UIDragHandler* mDrag = nullptr;
    bool mDragging = false;
    bool mTouching = false;
    Vec2 mPressAt;
    Vec2 mLast;
};

}  // namespace engine
