#include "engine/ui/image.h"

#include <algorithm>
#include <cmath>

#include "engine/core/reflection.h"
#include "engine/render/color_byte.h"
#include "engine/render/draw_clip.h"
#include "engine/render/render_device.h"
#include "engine/ui/canvas.h"

namespace engine {

void Image::DrawUI(UIDrawContext& ctx, const UIFrame& frame) {
    const Color c{color.r * mStateTint.r * ctx.tint.r, color.g * mStateTint.g * ctx.tint.g,
                  color.b * mStateTint.b * ctx.tint.b, color.a * mStateTint.a * ctx.tint.a};
    if (c.a <= 0) return;
    SDL_FRect dst = ctx.ToScreen(frame.OnCanvas());
    if (dst.w <= 0 || dst.h <= 0) return;
    SDL_Renderer* r = ctx.device.Renderer();
    if (!sprite) {
        // Cut to what shows: SDL turns the rectangle into ints without a range check.
        if (!CutRect(dst, DrawBounds(r))) return;
        ctx.device.Settle();
        SDL_SetRenderDrawColor(r, ColorByte(c.r), ColorByte(c.g), ColorByte(c.b), ColorByte(c.a));
        SDL_RenderFillRectF(r, &dst);
        return;
    }
    const SDL_Rect src = sprite->Rect();
    const SpriteBorder& b = sprite->Border();
    if (type == Type::Simple || !b.Any()) {
        if (preserveAspect && src.w > 0 && src.h > 0) {
            const float aspect = float(src.w) / float(src.h);
            if (dst.w / dst.h > aspect) {
                const float w = dst.h * aspect;
                dst.x += (dst.w - w) * 0.5f;
                dst.w = w;
            } else {
                const float h = dst.w / aspect;
                dst.y += (dst.h - h) * 0.5f;
                dst.h = h;
            }
        }
        ctx.device.CopyImage(sprite->ImagePtr(), src, dst, c);
        return;
    }
    // Nine-slice: borders are image pixels; at 100 pixels per unit one pixel is one canvas unit.
    const float unitsPerPixel = 100.0f / sprite->PixelsPerUnit();
    const float s = ctx.scale * std::min(std::abs(frame.scale.x), std::abs(frame.scale.y));
    float l = b.left * unitsPerPixel * s, rt = b.right * unitsPerPixel * s;
    float t = b.top * unitsPerPixel * s, bm = b.bottom * unitsPerPixel * s;
    // A rectangle smaller than its borders shrinks the borders, never turns them inside out.
    if (l + rt > dst.w) {
        const float k = dst.w / (l + rt);
        l *= k;
        rt *= k;
    }
    if (t + bm > dst.h) {
        const float k = dst.h / (t + bm);
        t *= k;
        bm *= k;
    }
    // Borders come from files: bounded by the picture before they become ints.
    auto texels = [](float v, int size) { return v > 0 ? int(std::min(v, float(size))) : 0; };
    const int sx[4] = {src.x, src.x + texels(b.left, src.w), src.x + src.w - texels(b.right, src.w),
                       src.x + src.w};
    const int sy[4] = {src.y, src.y + texels(b.top, src.h), src.y + src.h - texels(b.bottom, src.h),
                       src.y + src.h};
    // Piece edges on whole pixels: SDL truncates each copy's position and size, so edges at
    // fractions of a pixel (any canvas scale but 1) would leave a pixel gap or overlap between
    // neighbouring pieces, a faint line through the picture.
    const float dx[4] = {std::round(dst.x), std::round(dst.x + l), std::round(dst.x + dst.w - rt),
                         std::round(dst.x + dst.w)};
    const float dy[4] = {std::round(dst.y), std::round(dst.y + t), std::round(dst.y + dst.h - bm),
                         std::round(dst.y + dst.h)};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            const SDL_Rect sr{sx[col], sy[row], sx[col + 1] - sx[col], sy[row + 1] - sy[row]};
            const SDL_FRect dr{dx[col], dy[row], dx[col + 1] - dx[col], dy[row + 1] - dy[row]};
            if (sr.w <= 0 || sr.h <= 0 || dr.w <= 0 || dr.h <= 0) continue;
            ctx.device.CopyImage(sprite->ImagePtr(), sr, dr, c);
        }
    }
}

void Image::Dump(nlohmann::json& out) const {
    out["type"] = TypeName();
    out["sprite"] = sprite ? nlohmann::json(sprite->ResourcePath()) : nlohmann::json(nullptr);
    out["color"] = {color.r, color.g, color.b, color.a};
    out["enabled"] = IsEnabled();
}

}  // namespace engine
