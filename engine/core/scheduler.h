#pragma once
// Delayed calls by method name and waiting routines, run in the frame's routines phase.
//
// A call or routine that comes due in a frame runs in that frame's phase; one scheduled during
// the phase runs no earlier than the next frame, so a zero delay means "next frame".

#include <cstdint>
#include <memory>
#include <queue>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace engine {

class Behaviour;
struct MethodInfo;
struct Time;

class Scheduler {
public:
    explicit Scheduler(const Time& time) : mTime(time) {}
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    void CallLater(Behaviour& target, const MethodInfo& method, float seconds);
    void StartRoutine(Behaviour& owner, Routine routine);
    // Ends every routine of `owner` (its object was deactivated or destroyed).
    void StopRoutines(Handle owner);

    // Runs what is due now.
    void RunDue();

    size_t PendingCalls() const { return mCalls.size(); }
    size_t RunningRoutines() const { return mRoutines.size(); }

private:
    struct Call {
        double due;
        uint64_t sequence;
        Handle target;
        const MethodInfo* method;
        bool operator>(const Call& o) const {
            return due != o.due ? due > o.due : sequence > o.sequence;
        }
    };
    struct Running {
        Routine::Handle root;
        Handle owner;
        double resumeAt;
        long resumeFrame;
        bool realtime;
        bool finished;
        bool driving;        // inside Drive: a stop waits until the routine suspends
        bool stopRequested;
    };

    // Resumes the innermost routine of `r` and follows nested starts and ends until it waits.
    void Drive(Running& r);
    void Arm(Running& r, Routine::Handle leaf);
    static Routine::Handle Leaf(Routine::Handle root);
    static void DestroyChain(Routine::Handle root);
    bool Due(const Running& r) const;

    const Time& mTime;
    std::priority_queue<Call, std::vector<Call>, std::greater<Call>> mCalls;
    std::vector<std::unique_ptr<Running>> mRoutines;  // stable while routines start routines
    uint64_t mNextSequence = 1;
    bool mRunning = false;
};

}  // namespace engine
