#pragma once
// Moves a sprite, once, when its object is created, so that it touches the chosen edges of the
// view that OrthoCameraAdapter gives (camera centred on the world origin), with margins in design
// pixels (100 to a world unit; a positive margin moves the sprite towards the centre). The
// sprite's pivot is taken to be its centre.
//
// Left is applied before right and bottom before top, so right wins over left and top over
// bottom; x and y are set in world space, the other coordinates kept. With mLog it writes the
// screen and sprite sizes and the left and bottom positions it sets (information lines).
// Without a SpriteRenderer on its own object it writes "需要SpriteRenderer!" and moves nothing.

#include "engine/core/behaviour.h"

namespace App {

class Sprite2DAlign : public engine::Behaviour {
public:
    bool mLog = false;
    bool alignLeft = false;
    float marginLeft = 0;  // design pixels
    bool alignRight = false;
    float marginRight = 0;
    bool alignTop = false;
    float marginTop = 0;
    bool alignBottom = false;
    float marginBottom = 0;

    void OnCreate() override { DoAlign(); }

    static void Register();

private:
    void DoAlign();
};

}  // namespace App
