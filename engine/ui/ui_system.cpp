/*
 * Turns the first touch into presses, clicks and drags, and also handles clicks asked for by path
 * or label, overlay labels and the advance loading of pictures and texts. Canvases call
 * BeginCanvasHits and then AddHit as they draw, and the resulting list, in draw order, is what
 * HitTest searches when BeforeFrame next reads the touch. Graphics, the pressed button and the
 * drag's owner are kept as handles and resolved again at use, because scene objects may go away
 * between frames. Labels follow a path of their own: Label queues them during the frame, then
 * DrawOverlay draws them and empties the queue.
 */
#include "engine/ui/ui_system.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/draw_clip.h"
#include "engine/render/render_device.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace engine {

void UISystem::AddCanvas(Canvas* c) {
    if (std::find(mCanvases.begin(), mCanvases.end(), c) == mCanvases.end()) mCanvases.push_back(c);
}

void UISystem::RemoveCanvas(Canvas* c) {
    std::erase(mCanvases, c);
}

// The first canvas to draw in a frame empties the list and later ones append to it. With two
// canvases in frame 7, the first clears and stores 7, the second finds 7 and keeps the first one's
// hits. A frame in which no canvas draws leaves the older hits in place.
void UISystem::BeginCanvasHits(Canvas&) {
    if (mHitsFrame != mEngine.GetTime().frameCount) {
        mHits.clear();
        mHitsFrame = mEngine.GetTime().frameCount;
    }
}

void UISystem::AddHit(Graphic& g, const SDL_FRect& screen, const SDL_Rect& clip, bool clipped) {
    mHits.push_back({g.GetHandle(), screen, clip, clipped});
}

// Walks backwards because the graphic drawn last lies on top. Edges count as inside: a rectangle
// at x 10 with width 20 takes 10 to 30. A graphic destroyed or disabled since it was drawn is
// passed over, and the search goes on to what lies beneath it.
Graphic* UISystem::HitTest(Vec2 p) const {
    for (auto it = mHits.rbegin(); it != mHits.rend(); ++it) {
        const Hit& h = *it;
        if (p.x < h.rect.x || p.y < h.rect.y || p.x > h.rect.x + h.rect.w ||
            p.y > h.rect.y + h.rect.h)
            continue;
        if (h.clipped && (p.x < h.clip.x || p.y < h.clip.y || p.x > h.clip.x + h.clip.w ||
                          p.y > h.clip.y + h.clip.h))
            continue;
        auto* g = static_cast<Graphic*>(Object::Resolve(h.graphic));
        if (g && g->IsActiveAndEnabled()) return g;
    }
    return nullptr;
}

// Starts at the graphic's own object, then climbs. A disabled button is passed over, but one that
// is merely not interactable is returned, so it shields any button further up; callers test
// IsInteractable themselves.
Button* UISystem::ButtonAbove(Graphic& g) const {
    for (SceneObject* o = g.GetObject(); o; o = o->Parent())
        if (auto* b = o->GetComponent<Button>(); b && b->IsActiveAndEnabled()) return b;
    return nullptr;
}

// UIDragHandler is separate from Component, hence the dynamic_cast. `owner` receives the
// component's handle, the means to tell later whether the returned raw pointer is still alive; it
// is left untouched when nullptr is returned.
UIDragHandler* UISystem::DragHandlerAbove(Graphic& g, Handle& owner) const {
    for (SceneObject* o = g.GetObject(); o; o = o->Parent()) {
        for (size_t i = 0; i < o->ComponentCount(); ++i) {
            Component* c = o->ComponentAt(i);
            if (!c->IsAlive() || !c->IsBehaviour() || !static_cast<Behaviour*>(c)->IsEnabled())
                continue;
            if (auto* d = dynamic_cast<UIDragHandler*>(c)) {
                owner = c->GetHandle();
                return d;
            }
        }
    }
    return nullptr;
}

void UISystem::ReleasePress() {
    if (auto* b = static_cast<Button*>(Object::Resolve(mPressed))) b->SetPressed(false);
    mPressed = {};
}

void UISystem::BeforeFrame() {
    // Last frame's drawing is done: let unused text renderings and font sizes go.
    mText.EndFrame();
    const Input& in = mEngine.GetInput();
    if (in.TouchCount() == 0) {
        mTouching = false;
        return;
    }
    const Touch& t = in.GetTouch();
    if (t.phase == TouchPhase::Began) {
        mTouching = true;
        mDragging = false;
        mDrag = nullptr;
        mPressAt = mLast = t.position;
        // Must come before mPressed is overwritten below, or a button still held from an earlier
        // gesture could no longer be found and released.
        ReleasePress();
        if (Graphic* g = HitTest(t.position)) {
            if (Button* b = ButtonAbove(*g); b && b->IsInteractable()) {
                mPressed = b->GetHandle();
                b->SetPressed(true);
            }
            // Looked up whether or not a button was hit, so a drag can also begin on a plain
            // graphic.
            mDrag = DragHandlerAbove(*g, mDragOwner);
        }
        return;
    }
    // Without a Began seen first there is no press point to measure from, so the rest of such a
    // touch is ignored.
    if (!mTouching) return;
    // mDrag may point into a component destroyed since the last frame, so its owner is resolved
    // before the pointer is used. mDragging stays set in that case, and the release then ends the
    // gesture without a click.
    const bool dragAlive = mDrag && Object::Resolve(mDragOwner);
    if (!dragAlive) mDrag = nullptr;
    if (t.phase == TouchPhase::Moved) {
        // Measured from the press point, not from the last position, and strictly greater: with a
        // threshold of 12, a finger 12 pixels away is still pressing and one at 13 starts the
        // drag. With no handler a drag never starts, so the finger may wander any distance and
        // still click if it is released on the same button.
        if (!mDragging && mDrag && (t.position - mPressAt).Length() > dragThreshold) {
            mDragging = true;
            ReleasePress();
            // The handler gets the original press point here, then OnDrag in the same frame with
            // only the latest step. Pressed at y 100, moved to 105 and then to 113, it begins at
            // 100 and its first delta is 8.
            mDrag->OnBeginDrag(mPressAt);
        }
        if (mDragging && mDrag) mDrag->OnDrag(t.position, t.position - mLast);
        mLast = t.position;
        return;
    }
    if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
        mTouching = false;
        if (mDragging) {
            if (mDrag) mDrag->OnEndDrag(t.position);
            mDragging = false;
            mDrag = nullptr;
            return;
        }
        // Resolved before ReleasePress, which clears mPressed.
        auto* pressed = static_cast<Button*>(Object::Resolve(mPressed));
        ReleasePress();
        if (!pressed || t.phase == TouchPhase::Canceled) return;
        // Buttons are compared rather than graphics, so pressing a button's background and
        // releasing on its label still clicks.
        Graphic* g = HitTest(t.position);
        if (g && ButtonAbove(*g) == pressed && pressed->IsActiveAndEnabled()) pressed->Click();
    }
}

// The hit list is not consulted, so a button that is covered or scrolled out of view can be
// clicked this way.
bool UISystem::Click(const std::string& path, std::string& error) {
    SceneObject* o = mEngine.GetScene().Find(path);
    if (!o) {
        error = "no active object at " + path;
        return false;
    }
    Button* b = o->GetComponent<Button>();
    if (!b || !b->IsEnabled()) {
        error = path + " is not a button";
        return false;
    }
    if (!b->IsInteractable()) {
        error = "the button " + path + " is not interactable";
        return false;
    }
    b->Click();
    return true;
}

namespace {

// The first text at or below `o`, active objects only.
const Text* FirstText(const SceneObject& o) {
    if (const auto* t = o.GetComponent<Text>(); t && t->IsEnabled()) return t;
    for (size_t i = 0; i < o.ChildCount(); ++i) {
        const SceneObject& child = *o.Child(i);
        if (!child.ActiveInHierarchy()) continue;
        if (const Text* t = FirstText(child)) return t;
    }
    return nullptr;
}

// A parent is tried before its children, and a button with another text does not end the search
// below it. The comparison is with the raw string, tags included: a text of
// <color=yellow>1</color> does not match the label 1.
Button* ButtonLabelled(SceneObject& o, const std::string& label) {
    if (auto* b = o.GetComponent<Button>(); b && b->IsEnabled()) {
        const Text* t = FirstText(o);
        if (t && t->GetText() == label) return b;
    }
    for (size_t i = 0; i < o.ChildCount(); ++i) {
        SceneObject& child = *o.Child(i);
        if (!child.ActiveInHierarchy()) continue;
        if (Button* b = ButtonLabelled(child, label)) return b;
    }
    return nullptr;
}

}  // namespace

bool UISystem::ClickByText(const std::string& path, const std::string& label, std::string& error) {
    SceneObject* o = mEngine.GetScene().Find(path);
    if (!o) {
        error = "no active object at " + path;
        return false;
    }
    Button* b = ButtonLabelled(*o, label);
    if (!b) {
        error = "no active button reading " + Quoted(label, 40) + " at or below " + path;
        return false;
    }
    // Only the first match counts: if it is not interactable the call fails, even when a later
    // button with the same label could be clicked.
    if (!b->IsInteractable()) {
        error = "the button reading " + Quoted(label, 40) + " is not interactable";
        return false;
    }
    b->Click();
    return true;
}

std::optional<Vec2> UISystem::TapPoint(const std::string& path, const std::string& label) const {
    SceneObject* o = mEngine.GetScene().Find(path);
    if (!o) return std::nullopt;
    // Without a label, only the object at `path` itself is looked at, not what is below it.
    Button* b = label.empty() ? o->GetComponent<Button>() : ButtonLabelled(*o, label);
    if (!b || !b->IsActiveAndEnabled() || !b->IsInteractable()) return std::nullopt;
    // The centre of each of the button's drawn rectangles (cut to its clip), then a few points
    // around it, since a child or a neighbour may cover the middle.
    constexpr float kSpots[][2] = {{0.5f, 0.5f}, {0.3f, 0.5f}, {0.7f, 0.5f}, {0.5f, 0.3f},
                                   {0.5f, 0.7f}, {0.2f, 0.2f}, {0.8f, 0.8f}};
    for (const Hit& h : mHits) {
        auto* g = static_cast<Graphic*>(Object::Resolve(h.graphic));
        if (!g || !g->IsActiveAndEnabled() || ButtonAbove(*g) != b) continue;
        float x0 = h.rect.x, y0 = h.rect.y, x1 = h.rect.x + h.rect.w, y1 = h.rect.y + h.rect.h;
        // A rectangle from x 0 to 200 under a clip from 50 to 100 is cut to 50 to 100, which puts
        // the first spot at x 75.
        if (h.clipped) {
            x0 = std::max(x0, float(h.clip.x));
            y0 = std::max(y0, float(h.clip.y));
            x1 = std::min(x1, float(h.clip.x + h.clip.w));
            y1 = std::min(y1, float(h.clip.y + h.clip.h));
        }
        if (!(x1 > x0 && y1 > y0)) continue;
        for (const auto& s : kSpots) {
            const Vec2 p{x0 + (x1 - x0) * s[0], y0 + (y1 - y0) * s[1]};
            // This is the test a real touch goes through, so a spot covered by something else is
            // rejected, while one covered by the button's own child is accepted.
            Graphic* top = HitTest(p);
            if (top && ButtonAbove(*top) == b) return p;
        }
    }
    return std::nullopt;
}

std::optional<UISystem::DrawnRect> UISystem::Drawn(const std::string& path) const {
    SceneObject* o = mEngine.GetScene().Find(path);
    Button* b = o ? o->GetComponent<Button>() : nullptr;
    if (!b || !b->IsActiveAndEnabled()) return std::nullopt;
    for (const Hit& h : mHits) {
        auto* g = static_cast<Graphic*>(Object::Resolve(h.graphic));
        if (!g || !g->IsActiveAndEnabled() || ButtonAbove(*g) != b) continue;
        if (h.clipped) return DrawnRect{h.rect, h.clip};
        return DrawnRect{h.rect, {0, 0, mEngine.ScreenWidth(), mEngine.ScreenHeight()}};
    }
    return std::nullopt;
}

}  // namespace engine

namespace engine {

void UISystem::Label(Vec2 topLeft, std::string_view text, float fontSize, Color color) {
    if (!mOverlayAdded) {
        mEngine.GetSubsystem<RenderSystem>().AddOverlay(this);
        mOverlayAdded = true;
    }
    // mLabelCount is the number of slots in use, and the vector never shrinks. After a frame with
    // three labels, a frame with one refills slot 0 and leaves the other two idle for reuse.
    if (mLabelCount == mLabels.size()) mLabels.emplace_back();
    PendingLabel& l = mLabels[mLabelCount++];
    l.topLeft = topLeft;
    l.text.assign(text);
    l.fontSize = fontSize;
    l.color = color;
}

namespace {

// Visits an object's components before its children's. With `activeOnly`, an inactive object ends
// the descent there; disabled components are still visited, so a visitor that minds must check.
template <class Visit>
void ForEachPrepared(SceneObject& root, const Visit& visit, bool activeOnly = false) {
    if (activeOnly && !root.ActiveInHierarchy()) return;
    for (size_t i = 0; i < root.ComponentCount(); ++i)
        if (Component* c = root.ComponentAt(i); c->IsAlive()) visit(c);
    for (size_t i = 0; i < root.ChildCount(); ++i)
        ForEachPrepared(*root.Child(i), visit, activeOnly);
}

}  // namespace

// Appends without clearing, and a sprite shared by two Images is listed twice. The pointers are
// borrowed from the sprites, which must outlive the use of the list.
void UISystem::CollectPictures(SceneObject& root, bool activeOnly,
                               std::vector<const ImageData*>& into) {
    ForEachPrepared(
        root,
        [&](Component* c) {
            auto* image = dynamic_cast<Image*>(c);
            if (image && image->sprite && (!activeOnly || image->IsEnabled()))
                into.push_back(&image->sprite->Image());
        },
        activeOnly);
}

void UISystem::Prepare(std::span<SceneObject* const> roots) {
    RenderDevice* device = mEngine.GetSubsystem<RenderSystem>().Device();
    if (!device) return;
    // Pictures of all the roots are gathered first so that they are decoded in one batch, before
    // the second walk asks for any texture.
    std::vector<const ImageData*> pictures;
    for (SceneObject* root : roots)
        if (root) CollectPictures(*root, false, pictures);
    ImageData::DecodeTogether(pictures);
    for (SceneObject* root : roots) {
        if (!root) continue;
        // The class is written engine::Text below because the member function Text() hides its
        // name inside UISystem.
        ForEachPrepared(*root, [&](Component* c) {
            if (auto* image = dynamic_cast<Image*>(c); image && image->sprite)
                device->TextureFor(image->sprite->ImagePtr());
            else if (auto* text = dynamic_cast<engine::Text*>(c))
                text->Prepare(*device);
        });
    }
}

void UISystem::DrawOverlay(RenderDevice& device) {
    // Drops any clip left by earlier drawing, which would otherwise cut the labels.
    SDL_RenderSetClipRect(device.Renderer(), nullptr);
    for (size_t i = 0; i < mLabelCount; ++i) {
        const PendingLabel& l = mLabels[i];
        text::TextStyle style;
        style.fontSize = l.fontSize;
        style.color = l.color;
        style.wrap = false;
        // Scale 1 makes the font size a size in screen pixels, and with wrapping off the empty box
        // does not break the line.
        const text::RenderedText& r = mText.Render(l.text, style, {0, 0}, 1.0f);
        if (!r.surface) continue;
        // Labels reuse a small pool of texture keys, one per slot.
        SDL_Texture* tex = device.TextureForSurface(0xFFFF0000ull + i, r.surface, r.version);
        if (!tex) continue;
        const SDL_FRect dst{l.topLeft.x + r.offset.x, l.topLeft.y + r.offset.y, r.width, r.height};
        device.CopyTexture(tex, {0, 0, r.surface->w, r.surface->h}, dst);
    }
    // Only the count is reset, so the strings keep their memory; without this the same labels
    // would be drawn again next frame and new ones added after them.
    mLabelCount = 0;
}

}  // namespace engine
