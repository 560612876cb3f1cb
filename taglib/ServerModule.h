#pragma once
// What DllCanUnloadNow needs to know: the living objects of the library and the class factory
// locks. Every object counts itself from construction to destruction.

namespace ServerModule {

void ObjectCreated();
void ObjectDestroyed();
void LockServer(bool lock);
bool CanUnload();

// Counts the holder as a living object of the library.
struct ObjectCount {
    ObjectCount() { ObjectCreated(); }
    ObjectCount(const ObjectCount&) = delete;
    ObjectCount& operator=(const ObjectCount&) = delete;
    ~ObjectCount() { ObjectDestroyed(); }
};

} // namespace ServerModule
