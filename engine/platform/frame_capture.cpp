/*
 * Saves drawn frames as PNG files from within the render system's overlay pass. A request only
 * stores a file name; the next DrawOverlay call reads the frame back, writes it and keeps the
 * outcome for Written to collect. F12 is handled in the same call but reports to the log, so it
 * leaves the state of a request alone.
 */
#include "engine/platform/frame_capture.h"

#include <SDL.h>
#include <SDL_image.h>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/render_device.h"

namespace engine {

FrameCapture::FrameCapture(Engine& engine)
    : mEngine(engine), mRenderSystem(engine.GetSubsystem<RenderSystem>()) {
    mRenderSystem.AddOverlay(this);
}

FrameCapture::~FrameCapture() { mRenderSystem.RemoveOverlay(this); }

void FrameCapture::Request(std::string file) {
    mPending = std::move(file);
    mDone = false;
    mError.clear();
}

bool FrameCapture::Written(std::string& error) {
    if (!mDone) {
        error = mPending.empty() ? "no screenshot was requested"
                                 : "no frame was drawn for the screenshot " + mPending;
        return false;
    }
    // The result is handed over once: calling again without a new request fails with "no
    // screenshot was requested", even after a success.
    mDone = false;
    if (mError.empty()) return true;
    error = mError;
    return false;
}

std::string FrameCapture::F12FileName() {
    return "quova-" + std::to_string(SDL_GetTicks64()) + ".png";
}

bool FrameCapture::Write(RenderDevice& device, const std::string& file, std::string& error) {
    // Opaque, as the player sees it: a window's alpha channel means nothing.
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, device.Width(), device.Height(), 32,
                                                       SDL_PIXELFORMAT_RGB888);
    if (!shot) {
        error = "cannot write " + file + ": " + SDL_GetError();
        return false;
    }
    // From here on failures set this flag instead of returning, so the surface is freed on each
    // path.
    bool ok = true;
    // A frame that drew nothing still has its clear pending.
    device.Settle();
    if (SDL_RenderReadPixels(device.Renderer(), nullptr, SDL_PIXELFORMAT_RGB888, shot->pixels,
                             shot->pitch) != 0) {
        error = "cannot read the frame back for " + file + ": " + SDL_GetError();
        ok = false;
    } else if (IMG_SavePNG(shot, file.c_str()) != 0) {
        error = "cannot write " + file + ": " + IMG_GetError();
        ok = false;
    }
    SDL_FreeSurface(shot);
    return ok;
}

void FrameCapture::DrawOverlay(RenderDevice& device) {
    if (!mPending.empty()) {
        mError.clear();
        Write(device, mPending, mError);
        // Cleared even when the write failed, so a bad path is tried once and not again every
        // frame.
        mPending.clear();
        mDone = true;
    }
    if (mEngine.GetInput().KeyPressed(Key::F12)) {
        const std::string file = F12FileName();
        std::string error;
        if (Write(device, file, error)) Log::Info("screenshot " + file);
        else Log::Error(error);
    }
}

}  // namespace engine
