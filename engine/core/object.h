#pragma once
// Every scene object and component is an Object with a generation-checked handle. Code that
// outlives a frame (delayed calls, routines, references set in scene files, physics user data)
// holds a Handle or a Ref<T> and re-resolves it on use, so a destroyed target is skipped quietly
// instead of being touched.

#include <cstddef>
#include <cstdint>

namespace engine {

struct Handle {
    uint32_t index = 0;  // 0 is never a live slot
    uint32_t generation = 0;
    constexpr bool operator==(const Handle&) const = default;
    constexpr explicit operator bool() const { return index != 0; }
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    Handle GetHandle() const { return mHandle; }
    // False once the object has been destroyed (possibly still in memory until the frame ends).
    bool IsAlive() const { return bool(mHandle); }

    // The live object behind `h`, or nullptr when it was destroyed.
    static Object* Resolve(Handle h);

protected:
    // Ends the handle: every Ref and Handle to this object resolves to nullptr from now on.
    void ReleaseHandle();

private:
    Handle mHandle;
};

// A checked reference to a live object of type T (a SceneObject or a component type).
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : mHandle(p ? p->GetHandle() : Handle{}) {}

    T* Get() const { return static_cast<T*>(Object::Resolve(mHandle)); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    operator T*() const { return Get(); }
    Handle GetHandle() const { return mHandle; }
    bool operator==(const Ref& o) const { return mHandle == o.mHandle; }

private:
    Handle mHandle;
};

}  // namespace engine
