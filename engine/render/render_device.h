#pragma once
// The drawing target: an SDL renderer over a window, or a software renderer over a plain surface
// (headless: no video driver at all). It owns the textures made from images and text surfaces,
// so pictures in the resource cache never hold renderer objects.

#include <SDL_render.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/core/math.h"

struct SDL_Window;

namespace engine {

class ImageData;

class RenderDevice {
public:
    // Software drawing into a width x height surface; nullptr with an error line on failure.
    static std::unique_ptr<RenderDevice> CreateOffscreen(int width, int height);
    // Drawing into a window (accelerated when possible, vsync on request).
    static std::unique_ptr<RenderDevice> CreateForWindow(SDL_Window* window, bool vsync);
    ~RenderDevice();
    RenderDevice(const RenderDevice&) = delete;
    RenderDevice& operator=(const RenderDevice&) = delete;

    SDL_Renderer* Renderer() const { return mRenderer; }
    // Output size in pixels (a high-DPI window's drawable size).
    int Width() const;
    int Height() const;
    bool Offscreen() const { return mSurface != nullptr; }
    // Presenting waits for the display (so the frame loop needs no pacing of its own).
    bool VsyncActive() const;

    // The texture of an image, made on first use and kept while the image lives.
    SDL_Texture* TextureFor(const std::shared_ptr<ImageData>& image);
    // The texture of a surface that may change (rendered text): remade when `version` changes.
    SDL_Texture* TextureForSurface(uint64_t key, SDL_Surface* surface, uint64_t version);
    void ReleaseSurfaceTexture(uint64_t key);
    // Frees textures whose image is gone. Cheap; called once a frame.
    void PruneTextures();
    size_t TextureCount() const { return mImageTextures.size() + mSurfaceTextures.size(); }

    void BeginFrame(Color clear);
    void EndFrame();  // presents a window; marks the offscreen frame as complete

    // Writes the last complete frame as PNG. False with `error` set when it cannot.
    bool SavePng(const std::string& file, std::string& error);
    // For windows: read the frame back at the next EndFrame, before presenting.
    void RequestCapture(std::string file) { mPendingCapture = std::move(file); }
    // Colour of one pixel of the last complete offscreen frame (tests).
    Color PixelAt(int x, int y) const;
    SDL_Surface* FrameSurface() const { return mSurface; }

private:
    RenderDevice() = default;
    struct ImageTexture {
        std::weak_ptr<ImageData> image;
        SDL_Texture* texture;
    };
    struct SurfaceTexture {
        SDL_Texture* texture;
        uint64_t version;
    };

    SDL_Renderer* mRenderer = nullptr;
    SDL_Surface* mSurface = nullptr;  // offscreen target
    SDL_Window* mWindow = nullptr;
    std::unordered_map<uint64_t, ImageTexture> mImageTextures;
    std::unordered_map<uint64_t, SurfaceTexture> mSurfaceTextures;
    std::string mPendingCapture;
    long mFrames = 0;
};

}  // namespace engine
