// A small pool of plain objects that are not scene objects: the most recently returned object is
// handed out first, and an empty pool makes a new one.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace Quorvix::Modules {

template <class T>
class Pool {
public:
    // Fills the pool with `preallocatedElementCount` newly constructed objects.
    explicit Pool(size_t preallocatedElementCount = 0) {
        releasedObjects.reserve(preallocatedElementCount);
        for (size_t i = 0; i < preallocatedElementCount; ++i) releasedObjects.emplace_back();
    }

    // The most recently returned object, or a newly constructed one when none waits.
    T GetObject() {
        if (releasedObjects.empty()) return T();
        T item = std::move(releasedObjects.back());
        releasedObjects.pop_back();
        return item;
    }

    // Keeps `item` for reuse; duplicates and empty values are not checked.
    void ReleaseObject(T item) { releasedObjects.push_back(std::move(item)); }

    size_t ReleasedCount() const { return releasedObjects.size(); }

private:
    std::vector<T> releasedObjects;
};

}  // namespace Quorvix::Modules
