#pragma once
// Waiting routines: C++20 coroutines that a behaviour starts and the engine resumes.
//
//   Routine Blink() {
//       for (;;) { Toggle(); co_await WaitSeconds(0.5f); }
//   }
//   StartRoutine(Blink());
//
// A routine runs at once up to its first co_await; each later resume happens in the routines
// phase of the first frame at or after the time it waits for. Awaiting another Routine runs it to
// completion first (a nested wait).

#include <coroutine>
#include <exception>
#include <utility>

namespace engine {

struct RoutineWait {
    enum class Kind { None, Seconds, RealSeconds, Frames, Nested };
    Kind kind = Kind::None;
    double amount = 0;       // seconds, or frames
    double resumeAt = 0;     // filled by the scheduler when the wait begins
};

class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        std::coroutine_handle<promise_type> nested;   // the routine this one waits for
        std::coroutine_handle<promise_type> parent;   // the routine waiting for this one
        std::exception_ptr error;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : mHandle(h) {}
    Routine(Routine&& o) noexcept : mHandle(std::exchange(o.mHandle, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            mHandle = std::exchange(o.mHandle, {});
        }
        return *this;
    }
    ~Routine() { Reset(); }

    // Hands the coroutine over to the scheduler, which then owns and destroys it.
    Handle Release() { return std::exchange(mHandle, {}); }
    bool Valid() const { return bool(mHandle); }

    // co_await on a Routine inside another routine: the inner one runs to its end first.
    bool await_ready() const noexcept { return !mHandle || mHandle.done(); }
    template <class P>
    void await_suspend(std::coroutine_handle<P> outer) {
        outer.promise().wait = {RoutineWait::Kind::Nested, 0, 0};
        outer.promise().nested = Release();
        outer.promise().nested.promise().parent = outer;
    }
    void await_resume() const noexcept {}

private:
    void Reset() {
        if (mHandle) mHandle.destroy();
        mHandle = {};
    }
    Handle mHandle;
};

namespace detail {
struct WaitAwaiter {
    RoutineWait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept { h.promise().wait = wait; }
    void await_resume() const noexcept {}
};
}  // namespace detail

// Waits `seconds` of scaled game time.
inline detail::WaitAwaiter WaitSeconds(float seconds) {
    return {{RoutineWait::Kind::Seconds, seconds, 0}};
}
// Waits `seconds` of real time, unaffected by the time scale.
inline detail::WaitAwaiter WaitSecondsRealtime(float seconds) {
    return {{RoutineWait::Kind::RealSeconds, seconds, 0}};
}
// Waits until the routines phase `frames` frames later (1 = the next frame).
inline detail::WaitAwaiter WaitFrames(int frames = 1) {
    return {{RoutineWait::Kind::Frames, double(frames), 0}};
}

}  // namespace engine
