// Small class-wide helpers used across the framework: layer masks, random elements, texts.
// (Screen picking lives in extension_methods_picking.h.)
//
// Random choices take the world's shared generator (world().random()), so that a seeded run
// repeats itself.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/random.h"
#include "framework/debug/debug.h"

namespace Quorvix::Framework {

class ExtensionMethods {
public:
    ExtensionMethods() = delete;

    // True when bit `layer` (taken modulo 32) of the mask is set.
    static bool ContainsLayer(uint32_t layerMask, int layer) {
        unsigned bit = static_cast<unsigned>(((layer % 32) + 32) % 32);
        return (layerMask >> bit) & 1u;
    }

    // A uniformly chosen element. An empty collection is reported and gives a default value.
    template <class T, size_t N>
    static T Random(const std::array<T, N>& array, engine::Random& generator) {
        return Pick(array.data(), N, "Array", generator);
    }
    template <class T>
    static T Random(const std::vector<T>& list, engine::Random& generator) {
        return Pick(list.data(), list.size(), "List", generator);
    }
    // The forms that accept a missing collection, reported like an empty one.
    template <class T>
    static T Random(const std::vector<T>* list, engine::Random& generator) {
        Debug::Assert(list != nullptr, "List must not be null");
        return list ? Random(*list, generator) : T{};
    }
    template <class T>
    static T Random(const T* array, size_t count, engine::Random& generator) {
        Debug::Assert(array != nullptr, "Array must not be null");
        return array ? Pick(array, count, "Array", generator) : T{};
    }

    // `s` without its last character; an empty text is reported and stays empty.
    static std::string PopLast(const std::string& s) {
        Debug::Assert(!s.empty(), "The text must not be empty");
        return s.empty() ? s : s.substr(0, s.size() - 1);
    }

private:
    template <class T>
    static T Pick(const T* items, size_t count, const char* kind, engine::Random& generator) {
        Debug::Assert(count > 0, std::string(kind) + " must not be empty");
        if (count == 0) return T{};
        return items[static_cast<size_t>(generator.Range(0, static_cast<int>(count)))];
    }
};

}  // namespace Quorvix::Framework
