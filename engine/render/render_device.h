#pragma once
// The drawing target: an SDL renderer over a window, or a software renderer over a plain surface
// (headless: no video driver at all). It owns the textures made from images and text surfaces,
// so pictures in the resource cache never hold renderer objects.

#include <SDL_render.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/math.h"

struct SDL_Window;

namespace engine {

class ImageData;

class RenderDevice {
public:
    // Shortcuts that draw the same pixels faster; on by default (off when the environment has
    // QUOVA_PLAIN_DRAWING=1, or names them). Tests and benches turn them off to compare with
    // the plain path.
    struct FastPaths {
        bool opaqueCopies = true;   // opaque images at full alpha are copied, not blended
        bool deferredClear = true;  // the clear waits for the first draw, dropped under a cover
        bool preScaled = true;      // software path: scaled opaque copies come pre-scaled
        // Translucent ones too (with preScaled only): those inside the output are blended by
        // ScaledBlend straight from the picture into an ARGB8888 or XRGB8888 target, as SDL
        // would blend them scaled. QUOVA_PRESCALE_BLENDED=0 (or "blended" in
        // QUOVA_PLAIN_DRAWING) turns it off.
        bool preScaledBlended = true;
    };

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
    // Drawing is done by SDL's software renderer (offscreen, or a window without acceleration).
    bool Software() const { return mSoftware; }
    void SetFastPaths(FastPaths f) { mFast = f; }
    FastPaths GetFastPaths() const { return mFast; }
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
    // Textures of images and surfaces made since the device was made (pre-scaled copies aside).
    long TexturesMade() const { return mTexturesMade; }

    // Starts a frame cleared to `clear`. The clear is pending until the first draw: every path
    // that draws calls Settle() (or draws through CopyImage / CopyTexture) first.
    void BeginFrame(Color clear);
    void EndFrame();  // settles, presents a window; marks the offscreen frame as complete
    // Does the frame's pending clear, if any.
    void Settle() {
        if (mClearPending) DoClear();
    }
    bool ClearPending() const { return mClearPending; }
    // Clears done since the device was made (a dropped clear is not counted).
    long ClearCount() const { return mClears; }

    // Copies `src` (texels) of the image over `dst` (output pixels), tinted, cut to what shows.
    // An opaque image at full alpha is copied without blending, and drops the pending clear
    // when it covers the whole output. On the software path a scaled opaque copy, or one
    // reaching past the output, is drawn 1:1 from a copy pre-scaled to its size (same nearest
    // sampling), written straight into the target when untinted and unblended; a translucent
    // one inside the output is blended by ScaledBlend. The same pixels.
    // Once an image's texture is made, the image's decoded pixels go (ImageData::ReleasePixels)
    // unless something reads them: after that first copy for a whole picture, at the end of the
    // frame for one drawn in parts.
    void CopyImage(const std::shared_ptr<ImageData>& image, const SDL_Rect& src,
                   const SDL_FRect& dst, Color tint);
    // Copies `src` of a texture over `dst` with its own blend mode and colour, cut to what shows.
    void CopyTexture(SDL_Texture* texture, const SDL_Rect& src, const SDL_FRect& dst);

    // One copy as a plain program would ask SDL for it (before pre-scaling): what benches replay
    // on the bare renderer to compare with the engine's drawing of the same frame.
    struct RecordedCopy {
        SDL_Texture* texture;
        SDL_Rect src;
        SDL_FRect dst;
        SDL_BlendMode blend;
        SDL_Color mod;
    };
    // Appends every later copy of images and textures to `into`, until called with nullptr.
    // The textures stay valid while their images live.
    void RecordCopies(std::vector<RecordedCopy>* into) { mRecord = into; }
    // Pre-scaled copies kept (each goes after kPreScaledKeepFrames frames unused, or when its
    // image goes or the output size changes). Together they hold at most
    // kPreScaledBudgetScreens times the output's pixels; copies past that are drawn scaled.
    size_t PreScaledCount() const { return mPreScaled.size(); }
    static constexpr long kPreScaledKeepFrames = 60;
    static constexpr long kPreScaledBudgetScreens = 3;

    // Writes the last complete frame as PNG. False with `error` set when it cannot.
    bool SavePng(const std::string& file, std::string& error);
    // For windows: read the frame back at the next EndFrame, before presenting.
    void RequestCapture(std::string file) { mPendingCapture = std::move(file); }
    // Colour of one pixel of the last complete offscreen frame (tests).
    Color PixelAt(int x, int y) const;
    SDL_Surface* FrameSurface() const { return mSurface; }

private:
    RenderDevice() = default;
    void CopyImageWith(SDL_Texture* tex, const std::shared_ptr<ImageData>& image,
                       const SDL_Rect& src, const SDL_FRect& dst, Color tint);
    struct ImageTexture {
        std::weak_ptr<ImageData> image;
        SDL_Texture* texture;
        bool copied = false;  // drawn through CopyImage at least once
    };
    struct SurfaceTexture {
        SDL_Texture* texture;
        uint64_t version;
    };

    struct PreScaledKey {
        uint64_t image;
        int sx, sy, sw, sh, w, h;
        bool operator==(const PreScaledKey&) const = default;
    };
    struct PreScaledHash {
        size_t operator()(const PreScaledKey& k) const;
    };
    // The scaled pixels are a surface, which a plain copy onto the software target is written
    // from, until a copy SDL must draw (tinted, blended, or onto another target) turns them
    // into a texture; never both.
    struct PreScaled {
        std::weak_ptr<ImageData> image;
        SDL_Surface* surface;
        SDL_Texture* texture;
        long lastUsed;
        long pixels;
    };

    void DoClear();
    // `src` of the image scaled to w x h; nullptr when it cannot be made or is past the budget.
    PreScaled* PreScaledFor(const std::shared_ptr<ImageData>& image, const SDL_Rect& src, int w,
                            int h);
    // Its texture, made from its surface on first need; nullptr when it cannot be made.
    SDL_Texture* PreScaledTexture(PreScaled& p);
    void FreePreScaled(PreScaled& p);
    void DropPreScaled();
    // The surface SDL draws into, when ScaledBlend may draw there too (output not scaled or
    // moved by a viewport, the format one it blends into); nullptr otherwise.
    SDL_Surface* BlendTarget() const;

    SDL_Renderer* mRenderer = nullptr;
    bool mSoftware = false;
    FastPaths mFast;
    bool mClearPending = false;
    std::vector<RecordedCopy>* mRecord = nullptr;
    long mClears = 0;
    long mTexturesMade = 0;
    Color mClearColor{0, 0, 0, 1};
    int mFrameW = 0, mFrameH = 0;
    std::unordered_map<PreScaledKey, PreScaled, PreScaledHash> mPreScaled;
    long mPreScaledPixels = 0;
    SDL_Surface* mSurface = nullptr;  // offscreen target
    SDL_Window* mWindow = nullptr;
    std::unordered_map<uint64_t, ImageTexture> mImageTextures;
    std::vector<std::weak_ptr<ImageData>> mReleaseAtEnd;  // new pictures drawn in parts
    std::unordered_map<uint64_t, SurfaceTexture> mSurfaceTextures;
    std::string mPendingCapture;
    long mFrames = 0;
};

}  // namespace engine
