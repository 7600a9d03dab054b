#pragma once
// A subsystem is a service of the engine with a part in the frame: physics worlds step in the
// physics phase, animation runs after the frame phase, renderers draw last. Each kind exists once
// per engine and is made on first use (Engine::GetSubsystem<T>()).

namespace engine {

class Engine;

class Subsystem {
public:
    virtual ~Subsystem() = default;
    // At the start of a frame, once this frame's input is known (UI presses and clicks).
    virtual void BeforeFrame() {}
    // One fixed step of `dt` seconds, after the behaviours' OnPhysicsStep.
    virtual void PhysicsStep(float /*dt*/) {}
    // After OnFrame and the due routines and calls (animation).
    virtual void AfterFrame(float /*dt*/) {}
    // Draws the world and UI into the current frame.
    virtual void Draw() {}
    // Lower runs first within each phase.
    virtual int Order() const { return 0; }
};

}  // namespace engine
