/*
 * Compares the trigger overlaps found after a step with those remembered from before and turns the
 * differences into enter and exit events. Update queries the world around each fixture of the
 * moved bodies, collects the overlapping pairs, then merges them with the remembered list. Both
 * lists are sorted and hold each pair once, in address order, which the binary searches depend on.
 * Forget must run before a collider's fixture goes, because Update reaches the bodies through the
 * remembered raw pointers.
 */
#include "engine/physics2d/static_trigger_pairs.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/physics2d/collider2d.h"
#include "engine/physics2d/layers2d.h"
#include "engine/physics2d/native2d.h"

namespace engine::physics2d {
namespace {

// Still means not dynamic: a kinematic body counts even while it moves.
bool IsStill(const b2Body* b) { return b->GetType() != b2_dynamicBody; }

// Collects the partners of one mover fixture at a time. Returning true tells Box2D to go on with
// the query, so a rejected fixture never ends the search.
struct OverlapQuery : b2QueryCallback {
    b2Fixture* mover = nullptr;
    const LayerMatrix* layers = nullptr;
    std::vector<std::pair<Collider2D*, Collider2D*>>* found = nullptr;

    bool ReportFixture(b2Fixture* f) override {
        if (f == mover || f->GetBody() == mover->GetBody() || !IsStill(f->GetBody())) return true;
        // At least one side must be a sensor; two solid shapes make no trigger pair.
        if (!f->IsSensor() && !mover->IsSensor()) return true;
        Collider2D* a = ColliderOf(mover);
        Collider2D* b = ColliderOf(f);
        if (!layers->Collide(a->GetObject()->Layer(), b->GetObject()->Layer())) return true;
        // The query only compares bounding boxes, so the real shapes are tested here. Child index
        // 0 is enough for circles and polygons, which have a single child.
        if (!b2TestOverlap(mover->GetShape(), 0, f->GetShape(), 0, mover->GetBody()->GetTransform(),
                           f->GetBody()->GetTransform()))
            return true;
        // When both bodies are movers, each finds the other; ordering by address makes the two
        // finds equal, so the later unique drops one.
        found->push_back(a < b ? std::pair{a, b} : std::pair{b, a});
        return true;
    }
};

// Stores handles, not pointers, as the event is delivered later than it is recorded.
Event Make(EventKind kind, Collider2D* a, Collider2D* b) {
    Event e;
    e.kind = kind;
    e.a = a->GetHandle();
    e.b = b->GetHandle();
    return e;
}

}  // namespace

StaticTriggerPairs::StaticTriggerPairs() {
    mPairs.reserve(32);
    mFound.reserve(32);
    mKept.reserve(32);
    mMovers.reserve(16);
}

void StaticTriggerPairs::Update(b2World& world, const LayerMatrix& layers,
                                const std::vector<b2Body*>& movers,
                                std::vector<Event>& events) {
    // Remembered pairs need a look even without movers, since one of their bodies may have turned
    // dynamic.
    if (movers.empty() && mPairs.empty()) return;
    mMovers.clear();
    mFound.clear();
    OverlapQuery query;
    query.layers = &layers;
    query.found = &mFound;
    for (b2Body* b : movers) {
        if (b->GetType() == b2_dynamicBody) continue;
        for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
            mMovers.push_back(ColliderOf(f));
            query.mover = f;
            world.QueryAABB(&query, f->GetAABB(0));
        }
    }
    std::sort(mFound.begin(), mFound.end());
    mFound.erase(std::unique(mFound.begin(), mFound.end()), mFound.end());

    auto isMover = [&](Collider2D* c) {
        return std::find(mMovers.begin(), mMovers.end(), c) != mMovers.end();
    };
    // Pairs that may have changed: those with a mover, or one turned dynamic (Box2D takes over
    // and reports its own enter).
    std::vector<Pair>& kept = mKept;  // kept for its capacity: a resting finger costs nothing
    kept.clear();
    for (const Pair& p : mPairs) {
        const bool dynamic = !IsStill(p.first->Native()->GetBody()) ||
                             !IsStill(p.second->Native()->GetBody());
        const bool checked = isMover(p.first) || isMover(p.second);
        const bool stillThere = std::binary_search(mFound.begin(), mFound.end(), p);
        // A pair without a mover was not queried, so its absence from mFound proves nothing and it
        // is kept. With A moving, remembered AB and AC and found AB and AD: AB stays, AC exits, AD
        // enters below.
        if (dynamic || (checked && !stillThere)) {
            events.push_back(Make(EventKind::TriggerExit, p.first, p.second));
        } else {
            kept.push_back(p);
        }
    }
    // mPairs must still be the old list here. Dynamic bodies were filtered out of the query, so a
    // pair that just exited for that reason cannot enter again.
    for (const Pair& p : mFound) {
        if (std::binary_search(mPairs.begin(), mPairs.end(), p)) continue;
        events.push_back(Make(EventKind::TriggerEnter, p.first, p.second));
        kept.push_back(p);
    }
    // New pairs were appended at the end, so order is restored for the next step's searches; the
    // swap leaves the old storage as scratch.
    std::sort(kept.begin(), kept.end());
    mPairs.swap(kept);
}

// Erasing keeps the remaining pairs in order, so mPairs needs no new sort.
void StaticTriggerPairs::Forget(const Collider2D& c, std::vector<Event>& events) {
    std::erase_if(mPairs, [&](const Pair& p) {
        if (p.first != &c && p.second != &c) return false;
        events.push_back(Make(EventKind::TriggerExit, p.first, p.second));
        return true;
    });
}

}  // namespace engine::physics2d
