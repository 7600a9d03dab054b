/*
 * Runs coroutines and delayed method calls against the engine's clock. A routine runs up to its
 * first wait inside StartRoutine; Arm turns that wait into a frame number or a time, which Due
 * compares with the clock when RunDue walks the list. Delayed calls sit in a heap ordered by due
 * time and run before the routines in a pass. While RunDue is walking, finished routines are only
 * marked, and they are erased at its end.
 */
#include "engine/core/scheduler.h"

#include <algorithm>

#include "engine/core/behaviour.h"
#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/core/time.h"

namespace engine {
namespace {
// Float time steps (1/60 s) add up to a hair under round delays such as 0.2 s.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

Scheduler::~Scheduler() {
    for (auto& r : mRoutines)
        if (!r->finished) DestroyChain(r->root);
}

void Scheduler::CallLater(Behaviour& target, const MethodInfo& method, float seconds) {
    // A negative delay counts as zero. The sequence number breaks ties, so calls with the same due
    // time run in the order they were scheduled.
    mCalls.push({mTime.time + std::max(0.0f, seconds), mNextSequence++, target.GetHandle(), &method});
}

void Scheduler::StartRoutine(Behaviour& owner, Routine routine) {
    Routine::Handle h = routine.Release();
    if (!h) return;
    mRoutines.push_back(std::make_unique<Running>(Running{h, owner.GetHandle(), 0, 0, false,
                                                          false, false, false}));
    Drive(*mRoutines.back());
    if (!mRunning)
        std::erase_if(mRoutines, [](const auto& r) { return r->finished; });
}

void Scheduler::StopRoutines(Handle owner) {
    for (auto& r : mRoutines) {
        if (r->owner != owner || r->finished) continue;
        if (r->driving) {
            // A coroutine may be destroyed only while suspended, and this one is still being
            // driven further up the stack. Drive sees the flag once resume() returns.
            r->stopRequested = true;
        } else {
            DestroyChain(r->root);
            r->finished = true;
        }
    }
    if (!mRunning)
        std::erase_if(mRoutines, [](const auto& r) { return r->finished; });
}

Routine::Handle Scheduler::Leaf(Routine::Handle root) {
    Routine::Handle h = root;
    while (h.promise().nested) h = h.promise().nested;
    return h;
}

void Scheduler::DestroyChain(Routine::Handle root) {
    if (!root) return;
    if (root.promise().nested) DestroyChain(root.promise().nested);
    root.destroy();
}

void Scheduler::Drive(Running& r) {
    Routine::Handle h = Leaf(r.root);
    r.driving = true;
    for (;;) {
        h.resume();
        // Tested before the error, so an exception from a routine that was just stopped is not
        // logged.
        if (r.stopRequested) {
            DestroyChain(r.root);
            r.finished = true;
            break;
        }
        if (h.promise().error) {
            try {
                std::rethrow_exception(h.promise().error);
            } catch (const std::exception& e) {
                Log::Error(std::string("a routine stopped on an exception: ") + e.what());
            } catch (...) {
                Log::Error("a routine stopped on an exception");
            }
            // An exception in a nested routine ends the whole chain; it is not rethrown into the
            // outer routine waiting for it.
            DestroyChain(r.root);
            r.finished = true;
            break;
        }
        if (!h.done()) {
            if (h.promise().wait.kind == RoutineWait::Kind::Nested) {
                h = h.promise().nested;  // start the inner routine at once
                continue;
            }
            Arm(r, h);
            break;
        }
        // This routine ended: hand control back to the one waiting for it.
        Routine::Handle parent = h.promise().parent;
        if (!parent) {
            DestroyChain(r.root);
            r.finished = true;
            break;
        }
        // The parent is read before this, as destroy() frees the promise. Clearing its nested
        // handle keeps Leaf and DestroyChain off the freed frame.
        h.destroy();
        parent.promise().nested = {};
        h = parent;
    }
    r.driving = false;
}

void Scheduler::Arm(Running& r, Routine::Handle leaf) {
    const RoutineWait& w = leaf.promise().wait;
    r.realtime = w.kind == RoutineWait::Kind::RealSeconds;
    r.resumeFrame = 0;
    r.resumeAt = 0;
    switch (w.kind) {
        case RoutineWait::Kind::Seconds: r.resumeAt = mTime.time + w.amount; break;
        case RoutineWait::Kind::RealSeconds: r.resumeAt = mTime.unscaledTime + w.amount; break;
        case RoutineWait::Kind::Frames:
            // At frame 100 an amount of 3 gives 103, and 0 gives 101.
            r.resumeFrame = mTime.frameCount + std::max(1L, long(w.amount));
            break;
        default: r.resumeFrame = mTime.frameCount + 1; break;
    }
}

bool Scheduler::Due(const Running& r) const {
    // Zero marks a wait on time, since Arm sets a frame number only for the other kinds.
    if (r.resumeFrame) return mTime.frameCount >= r.resumeFrame;
    const double now = r.realtime ? mTime.unscaledTime : mTime.time;
    return r.resumeAt <= now + kTimeEpsilon;
}

void Scheduler::RunDue() {
    mRunning = true;
    // Calls scheduled while this phase runs wait for the next frame.
    const uint64_t limit = mNextSequence;
    while (!mCalls.empty()) {
        const Call c = mCalls.top();
        if (c.sequence >= limit || c.due > mTime.time + kTimeEpsilon) break;
        // Popped before the call, because the method may schedule more and reorder the heap.
        mCalls.pop();
        if (auto* target = static_cast<Component*>(Object::Resolve(c.target)))
            c.method->call(*target, Json());
    }
    // Routines started during this phase are not resumed until the next frame.
    const size_t count = mRoutines.size();
    // Indexed, since a resumed routine may start others and reallocate the vector.
    for (size_t i = 0; i < count; ++i) {
        Running& r = *mRoutines[i];
        if (!r.finished && Due(r)) Drive(r);
    }
    mRunning = false;
    std::erase_if(mRoutines, [](const auto& r) { return r->finished; });
}

}  // namespace engine
