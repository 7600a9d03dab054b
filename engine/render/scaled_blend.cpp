#include "engine/render/scaled_blend.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {
namespace {

// SDL's blend of a scaled copy, per pixel and in its order: colour modulation, alpha
// modulation, premultiplying by the source alpha when below 255, then
// dst = src + ((255 - srcA) * dst) / 255 per channel, alpha included when the target has one
// (an XRGB8888 target gets zero in its top byte). A source alpha of 0 leaves every channel as
// it was and one of 255 writes the modulated source: both come out of that formula exactly,
// and are taken as shortcuts.
template <bool kTargetAlpha, bool kModulate>
inline Uint32 BlendPixel(Uint32 s, Uint32 d, Uint32 mr, Uint32 mg, Uint32 mb, Uint32 ma) {
    Uint32 sa = s >> 24;
    if (kModulate) sa = sa * ma / 255;
    if (sa == 0) return kTargetAlpha ? d : d & 0x00ffffffu;
    Uint32 sr = (s >> 16) & 0xff, sg = (s >> 8) & 0xff, sb = s & 0xff;
    if (kModulate) {
        sr = sr * mr / 255;
        sg = sg * mg / 255;
        sb = sb * mb / 255;
    }
    if (sa == 255) return (kTargetAlpha ? 0xff000000u : 0u) | sr << 16 | sg << 8 | sb;
    sr = sr * sa / 255;
    sg = sg * sa / 255;
    sb = sb * sa / 255;
    const Uint32 rest = 255 - sa;
    const Uint32 dr = sr + rest * ((d >> 16) & 0xff) / 255;
    const Uint32 dg = sg + rest * ((d >> 8) & 0xff) / 255;
    const Uint32 db = sb + rest * (d & 0xff) / 255;
    Uint32 p = dr << 16 | dg << 8 | db;
    if (kTargetAlpha) p |= (sa + rest * (d >> 24) / 255) << 24;
    return p;
}

#if defined(__SSE2__)
// x / 255 for 0 <= x < 65535 in each 16-bit lane (every product of two bytes).
inline __m128i Div255(__m128i x) {
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, _mm_set1_epi16(1)), _mm_srli_epi16(x, 8)),
                          8);
}

// The same formula on two pixels widened to 16-bit lanes (B, G, R, A each). Premultiplying
// unconditionally is exact (c * 255 / 255 == c), and the alpha lane follows the same
// src + ((255 - srcA) * dst) / 255 as the colours once its own factor is 255.
template <bool kModulate>
inline __m128i BlendTwo(__m128i s, __m128i d, __m128i mod) {
    if (kModulate) s = Div255(_mm_mullo_epi16(s, mod));
    __m128i a = _mm_shufflelo_epi16(s, _MM_SHUFFLE(3, 3, 3, 3));
    a = _mm_shufflehi_epi16(a, _MM_SHUFFLE(3, 3, 3, 3));
    const __m128i alphaLanes = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0);
    const __m128i factor = _mm_or_si128(_mm_andnot_si128(alphaLanes, a), alphaLanes);
    const __m128i premultiplied = Div255(_mm_mullo_epi16(s, factor));
    const __m128i rest = _mm_sub_epi16(_mm_set1_epi16(255), a);
    return _mm_add_epi16(premultiplied, Div255(_mm_mullo_epi16(rest, d)));
}
#endif

// Rows of the copy: `rows` in the target from `to`, each `w` pixels; the source texel of a
// pixel is found by SDL's stepping, `posx` / `posy` being the 16.16 positions of the first.
struct Sampling {
    const Uint8* pixels;  // texel (0, 0) of the source rectangle
    int pitch;
    Uint32 posx, posy, incx, incy;
};

template <bool kTargetAlpha, bool kModulate>
void BlendRows(const Sampling& from, Uint8* to, int toPitch, int w, int rows, SDL_Color mod) {
    const Uint32 mr = mod.r, mg = mod.g, mb = mod.b, ma = mod.a;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i mod16 = _mm_set_epi16(short(ma), short(mr), short(mg), short(mb), short(ma),
                                        short(mr), short(mg), short(mb));
    const __m128i colour = _mm_set1_epi32(0x00ffffff);
#endif
    Uint32 posy = from.posy;
    for (int y = 0; y < rows; ++y, to += toPitch, posy += from.incy) {
        const auto* in =
            reinterpret_cast<const Uint32*>(from.pixels + size_t(posy >> 16) * from.pitch);
        auto* out = reinterpret_cast<Uint32*>(to);
        const Uint32 incx = from.incx;
        Uint32 posx = from.posx;
        int x = 0;
#if defined(__SSE2__)
        // Four pixels at a time; runs wholly clear (and wholly opaque, unmodulated) are common
        // on the edges of panels and take the shortcuts.
        for (; x + 4 <= w; x += 4, posx += 4 * incx) {
            const __m128i s =
                _mm_set_epi32(int(in[(posx + 3 * incx) >> 16]), int(in[(posx + 2 * incx) >> 16]),
                              int(in[(posx + incx) >> 16]), int(in[posx >> 16]));
            auto* at = reinterpret_cast<__m128i*>(out + x);
            const __m128i alpha = _mm_srli_epi32(s, 24);
            if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, zero)) == 0xffff) {
                if (!kTargetAlpha) _mm_storeu_si128(at, _mm_and_si128(_mm_loadu_si128(at), colour));
                continue;
            }
            if (!kModulate &&
                _mm_movemask_epi8(_mm_cmpeq_epi32(alpha, _mm_set1_epi32(255))) == 0xffff) {
                _mm_storeu_si128(at, kTargetAlpha ? s : _mm_and_si128(s, colour));
                continue;
            }
            const __m128i d = _mm_loadu_si128(at);
            const __m128i lo =
                BlendTwo<kModulate>(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero), mod16);
            const __m128i hi =
                BlendTwo<kModulate>(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero), mod16);
            const __m128i p = _mm_packus_epi16(lo, hi);
            _mm_storeu_si128(at, kTargetAlpha ? p : _mm_and_si128(p, colour));
        }
#endif
        for (; x < w; ++x, posx += incx)
            out[x] = BlendPixel<kTargetAlpha, kModulate>(in[posx >> 16], out[x], mr, mg, mb, ma);
    }
}

}  // namespace

bool StretchNearest(SDL_Surface* from, const SDL_Rect& src, SDL_Surface* to) {
    if (from->format->BytesPerPixel != 4 || to->format->BytesPerPixel != 4 || to->w <= 0 ||
        to->h <= 0 || src.x < 0 || src.y < 0 || src.w <= 0 || src.h <= 0 ||
        src.x + src.w > from->w || src.y + src.h > from->h)
        return false;
    if (SDL_LockSurface(from) != 0) return false;
    if (SDL_LockSurface(to) != 0) {
        SDL_UnlockSurface(from);
        return false;
    }
    const Uint32 incx = (Uint32(src.w) << 16) / Uint32(to->w);
    const Uint32 incy = (Uint32(src.h) << 16) / Uint32(to->h);
    Uint32 posy = incy / 2;
    for (int y = 0; y < to->h; ++y, posy += incy) {
        const auto* in =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(from->pixels) +
                                            size_t(src.y + int(posy >> 16)) * from->pitch) +
            src.x;
        auto* out =
            reinterpret_cast<Uint32*>(static_cast<Uint8*>(to->pixels) + size_t(y) * to->pitch);
        Uint32 posx = incx / 2;
        for (int x = 0; x < to->w; ++x, posx += incx) out[x] = in[posx >> 16];
    }
    SDL_UnlockSurface(to);
    SDL_UnlockSurface(from);
    return true;
}

bool CopyPlain(const SDL_Surface* from, SDL_Surface* target, SDL_Point at, const SDL_Rect& clip) {
    if (!from || !target || !from->format || !target->format || !from->pixels ||
        !target->pixels || SDL_MUSTLOCK(from) || from->format->format != target->format->format)
        return false;
    const long long x0 = std::max({(long long)at.x, (long long)clip.x, 0LL});
    const long long y0 = std::max({(long long)at.y, (long long)clip.y, 0LL});
    const long long x1 = std::min({(long long)at.x + from->w, (long long)clip.x + clip.w,
                                   (long long)target->w});
    const long long y1 = std::min({(long long)at.y + from->h, (long long)clip.y + clip.h,
                                   (long long)target->h});
    if (x1 <= x0 || y1 <= y0) return true;
    const bool locked = SDL_MUSTLOCK(target);
    if (locked && SDL_LockSurface(target) != 0) return false;
    const int bytes = from->format->BytesPerPixel;
    const auto* in = static_cast<const Uint8*>(from->pixels) + (y0 - at.y) * from->pitch +
                     (x0 - at.x) * bytes;
    auto* out = static_cast<Uint8*>(target->pixels) + y0 * target->pitch + x0 * bytes;
    const size_t row = size_t(x1 - x0) * bytes;
    for (long long y = y0; y < y1; ++y, in += from->pitch, out += target->pitch)
        std::memcpy(out, in, row);
    if (locked) SDL_UnlockSurface(target);
    return true;
}

bool ScaledBlendTarget(const SDL_Surface* target) {
    if (!target || !target->format || !target->pixels) return false;
    const Uint32 f = target->format->format;
    return f == SDL_PIXELFORMAT_ARGB8888 || f == SDL_PIXELFORMAT_XRGB8888;
}

bool ScaledBlend(const SDL_Surface* from, const SDL_Rect& src, SDL_Surface* target,
                 const SDL_Rect& dst, const SDL_Rect& clip, SDL_Color mod) {
    if (!from || !from->format || !from->pixels ||
        from->format->format != SDL_PIXELFORMAT_ARGB8888 || SDL_MUSTLOCK(from) ||
        !ScaledBlendTarget(target) || src.x < 0 || src.y < 0 || src.w <= 0 || src.h <= 0 ||
        src.w > from->w - src.x || src.h > from->h - src.y || src.w > 0x7fff || src.h > 0x7fff ||
        dst.w <= 0 || dst.h <= 0)
        return false;
    // The part of the copy inside the clip and the target, in target pixels. Coordinates are
    // widened so that no position near the int range overflows.
    auto lo = [](long long a, long long b) { return a > b ? a : b; };
    auto hi = [](long long a, long long b) { return a < b ? a : b; };
    const long long x0 = lo(lo(dst.x, clip.x), 0), y0 = lo(lo(dst.y, clip.y), 0);
    const long long x1 = hi(hi(dst.x + (long long)dst.w, clip.x + (long long)clip.w), target->w);
    const long long y1 = hi(hi(dst.y + (long long)dst.h, clip.y + (long long)clip.h), target->h);
    if (x1 <= x0 || y1 <= y0) return true;
    const bool locked = SDL_MUSTLOCK(target);
    if (locked && SDL_LockSurface(target) != 0) return false;
    // SDL steps from the middle of the first texel over the whole copy; a cut copy starts as
    // many steps in.
    Sampling sampling{
        static_cast<const Uint8*>(from->pixels) + size_t(src.y) * from->pitch + size_t(src.x) * 4,
        from->pitch,
        0,
        0,
        (Uint32(src.w) << 16) / Uint32(dst.w),
        (Uint32(src.h) << 16) / Uint32(dst.h)};
    sampling.posx = sampling.incx / 2 + Uint32(x0 - dst.x) * sampling.incx;
    sampling.posy = sampling.incy / 2 + Uint32(y0 - dst.y) * sampling.incy;
    auto* to = static_cast<Uint8*>(target->pixels) + y0 * target->pitch + x0 * 4;
    const int w = int(x1 - x0), h = int(y1 - y0);
    const bool alpha = target->format->format == SDL_PIXELFORMAT_ARGB8888;
    const bool modulate = (mod.r & mod.g & mod.b & mod.a) != 255;
    if (alpha && modulate)
        BlendRows<true, true>(sampling, to, target->pitch, w, h, mod);
    else if (alpha)
        BlendRows<true, false>(sampling, to, target->pitch, w, h, mod);
    else if (modulate)
        BlendRows<false, true>(sampling, to, target->pitch, w, h, mod);
    else
        BlendRows<false, false>(sampling, to, target->pitch, w, h, mod);
    if (locked) SDL_UnlockSurface(target);
    return true;
}

}  // namespace engine
