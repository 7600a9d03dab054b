#include "engine/render/render_device.h"

#include <SDL_image.h>

#include "engine/core/log.h"
#include "engine/render/color_byte.h"
#include "engine/render/sprite.h"

namespace engine {

std::unique_ptr<RenderDevice> RenderDevice::CreateOffscreen(int width, int height) {
    std::unique_ptr<RenderDevice> d(new RenderDevice());
    d->mSurface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (d->mSurface) d->mRenderer = SDL_CreateSoftwareRenderer(d->mSurface);
    if (!d->mRenderer) {
        Log::Error(std::string("cannot make the offscreen renderer: ") + SDL_GetError());
        return nullptr;
    }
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
    SDL_SetRenderDrawBlendMode(d->mRenderer, SDL_BLENDMODE_BLEND);
    return d;
}

RenderDevice::~RenderDevice() {
    for (auto& [id, t] : mImageTextures) SDL_DestroyTexture(t.texture);
    for (auto& [id, t] : mSurfaceTextures) SDL_DestroyTexture(t.texture);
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
    SDL_Texture* t = SDL_CreateTextureFromSurface(mRenderer, image->Surface());
    if (!t) {
        Log::Error(std::string("cannot make a texture: ") + SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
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
    mSurfaceTextures.emplace(key, SurfaceTexture{t, version});
    return t;
}

void RenderDevice::ReleaseSurfaceTexture(uint64_t key) {
    auto it = mSurfaceTextures.find(key);
    if (it == mSurfaceTextures.end()) return;
    SDL_DestroyTexture(it->second.texture);
    mSurfaceTextures.erase(it);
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
}

void RenderDevice::BeginFrame(Color c) {
    SDL_SetRenderDrawColor(mRenderer, ColorByte(c.r), ColorByte(c.g), ColorByte(c.b), 255);
    SDL_RenderClear(mRenderer);
}

void RenderDevice::EndFrame() {
    ++mFrames;
    if (!mPendingCapture.empty() && !mSurface) {
        std::string error;
        const int w = Width(), h = Height();
        SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        if (shot && SDL_RenderReadPixels(mRenderer, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels,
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
