#pragma once
// The rectangle of a UI element, in canvas units (the canvas's reference resolution), y up.
//
// Anchors (0..1 of the parent rectangle) fix where the element hangs; the pivot (0..1 of the
// element) is the point placed at the anchored position, which is the object's local position.
// Size = parent size x (anchorMax - anchorMin) + sizeDelta. The object's local scale scales the
// element and its children about the pivot.

#include "engine/core/behaviour.h"
#include "engine/core/math.h"

namespace engine {

class Canvas;

// A rectangle in canvas units: x, y of the bottom left corner.
struct UIRect {
    float x = 0, y = 0, w = 0, h = 0;
    bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
    Vec2 Center() const { return {x + w * 0.5f, y + h * 0.5f}; }
};

// Where an element's local coordinates land on the canvas: canvas = origin + scale * local.
struct UIFrame {
    Vec2 origin;
    Vec2 scale{1, 1};
    UIRect local;  // the element's rectangle in its local coordinates (pivot at 0, 0)
    UIRect OnCanvas() const {
        return {origin.x + scale.x * local.x, origin.y + scale.y * local.y, scale.x * local.w,
                scale.y * local.h};
    }
};

class RectTransform : public Behaviour {
public:
    RectTransform() { AddRole(kRoleRectTransform); }

    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 sizeDelta{100, 100};

    Vec2 AnchoredPosition() const;
    void SetAnchoredPosition(Vec2 p);
    // The element's size. Setting it keeps the anchors and changes sizeDelta.
    Vec2 Size() const;
    void SetSize(Vec2 size);
    void SetWidth(float w) { SetSize({w, Size().y}); }
    void SetHeight(float h) { SetSize({Size().x, h}); }

    // Where this element is on its canvas now (walks up to the canvas).
    UIFrame Frame() const;
    UIRect CanvasRect() const { return Frame().OnCanvas(); }
    Canvas* GetCanvas() const;

    // The frame of a child hanging in this frame (used by the canvas's draw walk).
    static UIFrame ChildFrame(const UIFrame& parent, const RectTransform& child);

    void Dump(nlohmann::json& out) const override;

private:
    Vec2 ParentSize() const;
};

}  // namespace engine
