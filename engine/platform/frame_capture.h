#pragma once
// Screenshots of the frame a player sees. Drawn after everything else, it reads the frame back
// before it is presented: once a window has presented a frame, its pixels cannot be read back.
//
// F12 (the window's key, or a script's `key F12`) saves the frame it was pressed in as
// quova-<milliseconds since start>.png in the working folder. Request() saves the next frame
// drawn to a named file.

#include <limits>
#include <string>

#include "engine/render/render_system.h"

namespace engine {

class Engine;

class FrameCapture : public OverlayDrawer {
public:
    // Draws with the engine's render system until destroyed; must not outlive the engine.
    explicit FrameCapture(Engine& engine);
    ~FrameCapture() override;
    FrameCapture(const FrameCapture&) = delete;
    FrameCapture& operator=(const FrameCapture&) = delete;

    // Writes the next frame drawn to `file` as PNG (replacing an earlier request not yet drawn).
    void Request(std::string file);
    bool Requested() const { return !mPending.empty(); }
    // After the frame: whether the requested file was written; false with `error` set when it was
    // not, or when no frame has been drawn since the request.
    bool Written(std::string& error);

    // The file F12 saves to, named by the time since start.
    static std::string F12FileName();

    void DrawOverlay(RenderDevice& device) override;
    int OverlayOrder() const override { return std::numeric_limits<int>::max(); }

private:
    static bool Write(RenderDevice& device, const std::string& file, std::string& error);

    Engine& mEngine;
    RenderSystem& mRenderSystem;
    std::string mPending;  // file of the request not yet drawn
    bool mDone = false;    // a request was drawn since Written() last looked
    std::string mError;    // its failure, if any
};

}  // namespace engine
