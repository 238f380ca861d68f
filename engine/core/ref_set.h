// A set of handles that iterates in the order its members were added.
//
// For sets whose order is observable (the order in which elements are reset, animations are
// cancelled): a hash set of handles would follow addresses, which differ from run to run. Adding
// and testing are constant time; removing is linear in the size.
#pragma once

#include <cstddef>
#include <unordered_set>
#include <vector>

#include "engine/core/ref.h"

namespace engine {

template <class T>
class RefSet {
public:
    using const_iterator = typename std::vector<Ref<T>>::const_iterator;

    // Adds `ref` at the end; false when it is already a member.
    bool insert(const Ref<T>& ref) {
        if (!members_.insert(ref.Identity()).second) return false;
        order_.push_back(ref);
        return true;
    }
    // Removes `ref`; the number removed (0 or 1).
    size_t erase(const Ref<T>& ref) {
        if (members_.erase(ref.Identity()) == 0) return 0;
        for (auto it = order_.begin(); it != order_.end(); ++it)
            if (it->Identity() == ref.Identity()) {
                order_.erase(it);
                break;
            }
        return 1;
    }
    size_t count(const Ref<T>& ref) const { return members_.count(ref.Identity()); }
    bool contains(const Ref<T>& ref) const { return count(ref) != 0; }
    size_t size() const { return order_.size(); }
    bool empty() const { return order_.empty(); }
    void clear() {
        order_.clear();
        members_.clear();
    }
    const_iterator begin() const { return order_.begin(); }
    const_iterator end() const { return order_.end(); }

private:
    std::vector<Ref<T>> order_;
    std::unordered_set<const void*> members_;
};

}  // namespace engine
