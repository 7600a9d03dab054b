#include "engine/render/render_device.h"

#include <SDL_image.h>

#include <cstdlib>
#include <cstring>

#include "engine/core/log.h"
#include "engine/render/color_byte.h"
#include "engine/render/draw_clip.h"
#include "engine/render/scaled_blend.h"
#include "engine/render/sprite.h"

namespace engine {
namespace {

// QUOVA_PLAIN_DRAWING=1 turns every fast path off, to compare a run with the plain path; a list
// of "opaque", "clear", "scale" and "blended" turns off those named. QUOVA_PRESCALE_BLENDED set
// to anything but 1 turns off the exact blend of translucent scaled copies alone.
RenderDevice::FastPaths FastPathsFromEnvironment() {
    RenderDevice::FastPaths fast;
    if (const char* blended = std::getenv("QUOVA_PRESCALE_BLENDED"))
        fast.preScaledBlended = std::strcmp(blended, "1") == 0;
    const char* plain = std::getenv("QUOVA_PLAIN_DRAWING");
    if (!plain) return fast;
    if (std::strcmp(plain, "1") == 0) return {false, false, false, false};
    const std::string list = plain;
    const bool scale = list.find("scale") == std::string::npos;
    return {list.find("opaque") == std::string::npos, list.find("clear") == std::string::npos,
            scale, scale && fast.preScaledBlended && list.find("blended") == std::string::npos};
}

}  // namespace

std::unique_ptr<RenderDevice> RenderDevice::CreateOffscreen(int width, int height) {
    std::unique_ptr<RenderDevice> d(new RenderDevice());
    d->mSurface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (d->mSurface) d->mRenderer = SDL_CreateSoftwareRenderer(d->mSurface);
    if (!d->mRenderer) {
        Log::Error(std::string("cannot make the offscreen renderer: ") + SDL_GetError());
        return nullptr;
    }
    d->mSoftware = true;
    d->mFast = FastPathsFromEnvironment();
    SDL_SetRenderDrawBlendMode(d->mRenderer, SDL_BLENDMODE_BLEND);
    return d;
}

std::unique_ptr<RenderDevice> RenderDevice::CreateForWindow(SDL_Window* window, bool vsync) {
    std::unique_ptr<RenderDevice> d(new RenderDevice());
    d->mWindow = window;
    Uint32 flags = SDL_RENDERER_ACCELERATED | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    d->mRenderer = SDL_CreateRenderer(window, -1, flags);
    if (!d->mRenderer) d->mRenderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!d->mRenderer) {
        Log::Error(std::string("cannot make a renderer for the window: ") + SDL_GetError());
        return nullptr;
    }
    SDL_RendererInfo info;
    d->mSoftware =
        SDL_GetRendererInfo(d->mRenderer, &info) == 0 &&
        ((info.flags & SDL_RENDERER_SOFTWARE) || std::strcmp(info.name, "software") == 0);
    d->mFast = FastPathsFromEnvironment();
    SDL_SetRenderDrawBlendMode(d->mRenderer, SDL_BLENDMODE_BLEND);
    return d;
}

RenderDevice::~RenderDevice() {
    for (auto& [id, t] : mImageTextures) SDL_DestroyTexture(t.texture);
    for (auto& [id, t] : mSurfaceTextures) SDL_DestroyTexture(t.texture);
    DropPreScaled();
    if (mRenderer) SDL_DestroyRenderer(mRenderer);
    if (mSurface) SDL_FreeSurface(mSurface);
}

bool RenderDevice::VsyncActive() const {
    SDL_RendererInfo info;
    return !mSurface && SDL_GetRendererInfo(mRenderer, &info) == 0 &&
           (info.flags & SDL_RENDERER_PRESENTVSYNC);
}

int RenderDevice::Width() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(mRenderer, &w, &h);
    return w;
}

int RenderDevice::Height() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(mRenderer, &w, &h);
    return h;
}

SDL_Texture* RenderDevice::TextureFor(const std::shared_ptr<ImageData>& image) {
    if (!image) return nullptr;
    auto it = mImageTextures.find(image->Id());
    if (it != mImageTextures.end()) return it->second.texture;
    SDL_Texture* t = SDL_CreateTextureFromSurface(mRenderer, image->PixelsForTexture());
    if (!t) {
        Log::Error(std::string("cannot make a texture: ") + SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    ++mTexturesMade;
    mImageTextures.emplace(image->Id(), ImageTexture{image, t});
    return t;
}

SDL_Texture* RenderDevice::TextureForSurface(uint64_t key, SDL_Surface* surface, uint64_t version) {
    auto it = mSurfaceTextures.find(key);
    if (it != mSurfaceTextures.end()) {
        if (it->second.version == version) return it->second.texture;
        SDL_DestroyTexture(it->second.texture);
        mSurfaceTextures.erase(it);
    }
    if (!surface) return nullptr;
    SDL_Texture* t = SDL_CreateTextureFromSurface(mRenderer, surface);
    if (!t) return nullptr;
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    ++mTexturesMade;
    mSurfaceTextures.emplace(key, SurfaceTexture{t, version});
    return t;
}

void RenderDevice::ReleaseSurfaceTexture(uint64_t key) {
    auto it = mSurfaceTextures.find(key);
    if (it == mSurfaceTextures.end()) return;
    SDL_DestroyTexture(it->second.texture);
    mSurfaceTextures.erase(it);
}

size_t RenderDevice::PreScaledHash::operator()(const PreScaledKey& k) const {
    size_t h = std::hash<uint64_t>()(k.image);
    for (int v : {k.sx, k.sy, k.sw, k.sh, k.w, k.h}) h = h * 1000003u ^ std::hash<int>()(v);
    return h;
}

void RenderDevice::FreePreScaled(PreScaled& p) {
    if (p.surface) SDL_FreeSurface(p.surface);
    if (p.texture) SDL_DestroyTexture(p.texture);
    mPreScaledPixels -= p.pixels;
}

void RenderDevice::DropPreScaled() {
    for (auto& [key, p] : mPreScaled) FreePreScaled(p);
    mPreScaled.clear();
}

RenderDevice::PreScaled* RenderDevice::PreScaledFor(const std::shared_ptr<ImageData>& image,
                                                    const SDL_Rect& src, int w, int h) {
    const PreScaledKey key{image->Id(), src.x, src.y, src.w, src.h, w, h};
    auto it = mPreScaled.find(key);
    if (it != mPreScaled.end()) {
        it->second.lastUsed = mFrames;
        return &it->second;
    }
    // Beyond the budget the copy is drawn scaled, as without pre-scaling.
    const long pixels = long(w) * h;
    if (mPreScaledPixels + pixels > kPreScaledBudgetScreens * long(mFrameW) * mFrameH)
        return nullptr;
    SDL_Surface* from = image->Surface();
    SDL_Surface* scaled = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, from->format->format);
    if (!scaled) return nullptr;
    if (!StretchNearest(from, src, scaled)) {
        SDL_FreeSurface(scaled);
        return nullptr;
    }
    mPreScaledPixels += pixels;
    return &mPreScaled.emplace(key, PreScaled{image, scaled, nullptr, mFrames, pixels})
                .first->second;
}

SDL_Texture* RenderDevice::PreScaledTexture(PreScaled& p) {
    if (!p.texture && p.surface) {
        p.texture = SDL_CreateTextureFromSurface(mRenderer, p.surface);
        // The texture holds the pixels from now on.
        if (p.texture) {
            SDL_FreeSurface(p.surface);
            p.surface = nullptr;
        }
    }
    return p.texture;
}

SDL_Surface* RenderDevice::BlendTarget() const {
    if (!mSoftware || SDL_GetRenderTarget(mRenderer)) return nullptr;
    SDL_Rect viewport;
    SDL_RenderGetViewport(mRenderer, &viewport);
    float sx = 1, sy = 1;
    SDL_RenderGetScale(mRenderer, &sx, &sy);
    if (viewport.x != 0 || viewport.y != 0 || viewport.w != mFrameW || viewport.h != mFrameH ||
        sx != 1.0f || sy != 1.0f)
        return nullptr;
    // A software renderer on a window draws into the window's surface.
    SDL_Surface* target = mSurface ? mSurface : SDL_GetWindowSurface(mWindow);
    if (!target || target->w != mFrameW || target->h != mFrameH || !ScaledBlendTarget(target))
        return nullptr;
    return target;
}

void RenderDevice::CopyImage(const std::shared_ptr<ImageData>& image, const SDL_Rect& src,
                             const SDL_FRect& dst, Color tint) {
    SDL_Texture* tex = TextureFor(image);
    if (!tex) return;
    // A picture drawn for the first time is held by its texture (made now, or earlier when
    // its part was prepared) once what it asks of the pixels has been asked (its opaque
    // regions, an exact blend, which keeps them): a whole picture after this copy, so the first
    // frame does not hold its pictures twice; one drawn in parts (a nine-slice panel) at the end
    // of the frame, when all its parts have asked.
    ImageTexture& entry = mImageTextures.find(image->Id())->second;
    if (!entry.copied) {
        entry.copied = true;
        CopyImageWith(tex, image, src, dst, tint);
        const bool whole = src.x == 0 && src.y == 0 && src.w == image->Width() &&
                           src.h == image->Height();
        if (whole)
            image->ReleasePixels();
        else
            mReleaseAtEnd.push_back(image);
        return;
    }
    CopyImageWith(tex, image, src, dst, tint);
}

void RenderDevice::CopyImageWith(SDL_Texture* tex, const std::shared_ptr<ImageData>& image,
                                 const SDL_Rect& src, const SDL_FRect& dst, Color tint) {
    CopyPiece pieces[kMaxCopyPieces];
    const int n = CutCopy(src, dst, DrawBounds(mRenderer), pieces);
    if (n == 0) return;
    const Uint8 r = ColorByte(tint.r), g = ColorByte(tint.g), b = ColorByte(tint.b);
    const Uint8 a = ColorByte(tint.a);
    const bool opaque = mFast.opaqueCopies && a == 255 && image->RegionOpaque(src);
    // Only wholly opaque pictures are pre-scaled for their opaqueness: the opaque middles of
    // panels are large once stretched, and SDL stretches an unblended copy quickly anyway.
    const bool wholeOpaque = opaque && image->Opaque();
    if (mClearPending) {
        // SDL draws a copy at its truncated position and size.
        const SDL_FRect& d = pieces[0].dst;
        const int x = int(d.x), y = int(d.y), w = int(d.w), h = int(d.h);
        const bool covers = n == 1 && opaque && !SDL_RenderIsClipEnabled(mRenderer) && x <= 0 &&
                            y <= 0 && x + w >= mFrameW && y + h >= mFrameH;
        if (covers)
            mClearPending = false;
        else
            DoClear();
    }
    const SDL_BlendMode mode = opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
    SDL_SetTextureColorMod(tex, r, g, b);
    SDL_SetTextureAlphaMod(tex, a);
    SDL_SetTextureBlendMode(tex, mode);
    const bool preScale = mFast.preScaled && mSoftware;
    const bool blended = mode == SDL_BLENDMODE_BLEND;
    SDL_Rect bounds{0, 0, 0, 0};
    SDL_Surface* blendTarget = nullptr;
    if (preScale && blended && mFast.preScaledBlended) {
        blendTarget = BlendTarget();
        bounds = DrawBounds(mRenderer);
    }
    const bool atEdge =
        dst.x < 0 || dst.y < 0 || dst.x + dst.w > float(mFrameW) || dst.y + dst.h > float(mFrameH);
    for (int i = 0; i < n; ++i) {
        const CopyPiece& p = pieces[i];
        // SDL draws a piece at its truncated size; a scaled one it samples on the piece's own
        // grid, which is what the pre-scaled copy of that piece holds.
        const int x = int(p.dst.x), y = int(p.dst.y), w = int(p.dst.w), h = int(p.dst.h);
        const bool scaled = w > 0 && h > 0 && (w != p.src.w || h != p.src.h);
        // A piece reaching past the output SDL scales through a buffer and then copies 1:1, as
        // the pre-scaled copy is drawn; one inside it SDL blends while scaling, which rounds
        // differently from its 1:1 blend: ScaledBlend does that blend, for less. One reaching
        // past the clip rectangle SDL samples afresh from where the clip cuts it, so it is left
        // to SDL.
        const bool pastOutput = x < 0 || y < 0 || x + w > mFrameW || y + h > mFrameH;
        if (mRecord) mRecord->push_back({tex, p.src, p.dst, mode, {r, g, b, a}});
        const bool inBounds = x >= bounds.x && y >= bounds.y && x + w <= bounds.x + bounds.w &&
                              y + h <= bounds.y + bounds.h;
        if (blendTarget && scaled && inBounds) {
            // What SDL has queued lies under this copy.
            SDL_RenderFlush(mRenderer);
            if (ScaledBlend(image->Surface(), p.src, blendTarget, {x, y, w, h}, bounds,
                            {r, g, b, a}))
                continue;
        }
        // Pieces cut by a clip rectangle change as a list scrolls: only a whole copy, or a piece
        // cut by the edge of the screen, is kept, and only while within the budget.
        const bool stable = (n == 1 && std::memcmp(&p.src, &src, sizeof src) == 0) || atEdge;
        if (preScale && scaled && stable && (wholeOpaque || pastOutput)) {
            PreScaled* pre = PreScaledFor(image, p.src, w, h);
            // A plain copy (no blend, no tint) is written row by row straight into the target,
            // as SDL would copy it but with ordinary stores: SDL's copy of rows a multiple of
            // 16 bytes long streams past the cache, and every later blend of the frame then
            // reads those pixels back from memory.
            if (pre && pre->surface && mode == SDL_BLENDMODE_NONE && (r & g & b) == 255) {
                SDL_Surface* target = BlendTarget();
                if (target && target->format->format == pre->surface->format->format) {
                    SDL_RenderFlush(mRenderer);
                    if (CopyPlain(pre->surface, target, {x, y}, DrawBounds(mRenderer))) continue;
                }
            }
            if (SDL_Texture* t = pre ? PreScaledTexture(*pre) : nullptr) {
                SDL_SetTextureColorMod(t, r, g, b);
                SDL_SetTextureAlphaMod(t, a);
                SDL_SetTextureBlendMode(t, mode);
                const SDL_FRect at{p.dst.x, p.dst.y, float(w), float(h)};
                SDL_RenderCopyF(mRenderer, t, nullptr, &at);
                continue;
            }
        }
        SDL_RenderCopyF(mRenderer, tex, &p.src, &p.dst);
    }
}

void RenderDevice::CopyTexture(SDL_Texture* texture, const SDL_Rect& src, const SDL_FRect& dst) {
    Settle();
    if (mRecord) {
        CopyPiece pieces[kMaxCopyPieces];
        const int n = CutCopy(src, dst, DrawBounds(mRenderer), pieces);
        RecordedCopy c{texture, {}, {}, SDL_BLENDMODE_BLEND, {255, 255, 255, 255}};
        SDL_GetTextureBlendMode(texture, &c.blend);
        SDL_GetTextureColorMod(texture, &c.mod.r, &c.mod.g, &c.mod.b);
        SDL_GetTextureAlphaMod(texture, &c.mod.a);
        for (int i = 0; i < n; ++i) {
            c.src = pieces[i].src;
            c.dst = pieces[i].dst;
            mRecord->push_back(c);
        }
    }
    DrawCutCopy(mRenderer, texture, src, dst);
}

void RenderDevice::PruneTextures() {
    for (auto it = mImageTextures.begin(); it != mImageTextures.end();) {
        if (it->second.image.expired()) {
            SDL_DestroyTexture(it->second.texture);
            it = mImageTextures.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = mPreScaled.begin(); it != mPreScaled.end();) {
        if (it->second.image.expired() || mFrames - it->second.lastUsed > kPreScaledKeepFrames) {
            FreePreScaled(it->second);
            it = mPreScaled.erase(it);
        } else {
            ++it;
        }
    }
}

void RenderDevice::BeginFrame(Color c) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(mRenderer, &w, &h);
    // Copies scaled for another output size would not be drawn again.
    if (w != mFrameW || h != mFrameH) DropPreScaled();
    mFrameW = w;
    mFrameH = h;
    mClearColor = c;
    mClearPending = true;
    if (!mFast.deferredClear) DoClear();
}

void RenderDevice::DoClear() {
    mClearPending = false;
    ++mClears;
    const Color& c = mClearColor;
    SDL_SetRenderDrawColor(mRenderer, ColorByte(c.r), ColorByte(c.g), ColorByte(c.b), 255);
    SDL_RenderClear(mRenderer);
}

void RenderDevice::EndFrame() {
    Settle();
    ++mFrames;
    for (const std::weak_ptr<ImageData>& w : mReleaseAtEnd)
        if (auto image = w.lock()) image->ReleasePixels();
    mReleaseAtEnd.clear();
    if (!mPendingCapture.empty() && !mSurface) {
        std::string error;
        const int w = Width(), h = Height();
        SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        if (shot &&
            SDL_RenderReadPixels(mRenderer, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels,
                                 shot->pitch) == 0 &&
            IMG_SavePNG(shot, mPendingCapture.c_str()) == 0) {
            Log::Info("screenshot " + mPendingCapture);
        } else {
            Log::Error("cannot write the screenshot " + mPendingCapture);
        }
        if (shot) SDL_FreeSurface(shot);
        mPendingCapture.clear();
    }
    SDL_RenderPresent(mRenderer);
}

bool RenderDevice::SavePng(const std::string& file, std::string& error) {
    if (!mSurface) {
        RequestCapture(file);
        return true;
    }
    if (mFrames == 0) {
        error = "no frame has been drawn yet (wait a frame before the screenshot)";
        return false;
    }
    if (IMG_SavePNG(mSurface, file.c_str()) != 0) {
        error = "cannot write " + file + ": " + IMG_GetError();
        return false;
    }
    return true;
}

Color RenderDevice::PixelAt(int x, int y) const {
    if (!mSurface || x < 0 || y < 0 || x >= mSurface->w || y >= mSurface->h) return {0, 0, 0, 0};
    const auto* row = static_cast<const Uint8*>(mSurface->pixels) + y * mSurface->pitch;
    const Uint32 p = reinterpret_cast<const Uint32*>(row)[x];
    Uint8 r, g, b, a;
    SDL_GetRGBA(p, mSurface->format, &r, &g, &b, &a);
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
}

}  // namespace engine
