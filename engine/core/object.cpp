#include "engine/core/object.h"

#include <cassert>
#include <vector>

namespace engine {
namespace {

// Slot table shared by every object of the process. Slot 0 is reserved so that a zero Handle is
// "none". Freed slots are reused with a bumped generation.
struct HandleTable {
    struct Slot {
        Object* object = nullptr;
        uint32_t generation = 1;
    };
    std::vector<Slot> slots{Slot{}};
    std::vector<uint32_t> freeList;

    // Room for the slots a scene frees when its first pieces go mid-play.
    HandleTable() { freeList.reserve(1024); }

    Handle Acquire(Object* o) {
        uint32_t index;
        if (!freeList.empty()) {
            index = freeList.back();
            freeList.pop_back();
        } else {
            index = uint32_t(slots.size());
            slots.push_back(Slot{});
        }
        slots[index].object = o;
        return {index, slots[index].generation};
    }

    void Release(Handle h) {
        Slot& s = slots[h.index];
        assert(s.generation == h.generation && "handle released twice");
        s.object = nullptr;
        ++s.generation;
        freeList.push_back(h.index);
    }

    Object* Resolve(Handle h) const {
        if (h.index == 0 || h.index >= slots.size()) return nullptr;
        const Slot& s = slots[h.index];
        return s.generation == h.generation ? s.object : nullptr;
    }
};

HandleTable& Table() {
    static HandleTable table;
    return table;
}

}  // namespace

Object::Object() : mHandle(Table().Acquire(this)) {}

Object::~Object() { ReleaseHandle(); }

void Object::ReleaseHandle() {
    if (!mHandle) return;
    Table().Release(mHandle);
    mHandle = {};
}

Object* Object::Resolve(Handle h) { return Table().Resolve(h); }

}  // namespace engine
