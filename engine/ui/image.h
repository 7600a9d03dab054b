#pragma once
// A UI picture filling its rectangle: simple (stretched), or sliced (nine-slice: corners keep
// their size, edges and centre stretch) using the sprite's borders. Without a sprite it is a plain
// rectangle of its colour.

#include <memory>

#include "engine/render/sprite.h"
#include "engine/ui/graphic.h"

namespace engine {

class Image : public Graphic {
public:
    enum class Type { Simple, Sliced };

    std::shared_ptr<Sprite> sprite;
    Type type = Type::Simple;
    bool preserveAspect = false;

    const std::shared_ptr<Sprite>& GetSprite() const { return sprite; }
    void SetSprite(std::shared_ptr<Sprite> s) { sprite = std::move(s); }
    bool Sliced() const { return type == Type::Sliced; }
    void SetSliced(bool sliced) { type = sliced ? Type::Sliced : Type::Simple; }

    void DrawUI(UIDrawContext& ctx, const UIFrame& frame) override;
    void Dump(nlohmann::json& out) const override;
};

}  // namespace engine
