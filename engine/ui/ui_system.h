#pragma once
// Turns the first touch into UI presses, clicks and drags, using what the canvases drew last
// frame: the topmost raycast-target graphic under the finger (inside its clip) is hit.
//
// A press on a button that is released on the same button clicks it. A finger that moves beyond
// the drag threshold while pressed hands the gesture to the nearest drag handler above the hit
// graphic (a scroll view) and no click follows.

#include <SDL_rect.h>

#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/subsystem.h"
#include "engine/text/text_engine.h"

namespace engine {

class Button;
class Canvas;
class Engine;
class Graphic;

// Implemented by components that follow a dragging finger (scroll views). Points are pixels.
class UIDragHandler {
public:
    virtual ~UIDragHandler() = default;
    virtual void OnBeginDrag(Vec2 screen) = 0;
    virtual void OnDrag(Vec2 screen, Vec2 delta) = 0;
    virtual void OnEndDrag(Vec2 screen) = 0;
};

class UISystem : public Subsystem {
public:
    explicit UISystem(Engine& engine) : mEngine(engine) {}

    void BeforeFrame() override;
    int Order() const override { return -100; }

    // The topmost pressable graphic at a screen point, or nullptr.
    Graphic* HitTest(Vec2 screen) const;
    // The click a player's tap on the active button at `path` would give; false with `error`.
    bool Click(const std::string& path, std::string& error);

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

    Engine& mEngine;
    text::TextEngine mText;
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
