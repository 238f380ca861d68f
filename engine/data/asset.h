// Data assets: typed settings stored as JSON files with the project, shared by path.
//
// An asset file is {"type": "TypeName", ...settings}. References from scene data are paths below
// the assets root; every reference to the same path shares one loaded copy.
#pragma once

#include <memory>
#include <string>

#include "engine/core/object.h"

namespace engine {

class Asset : public Object {
    ENGINE_OBJECT(Asset, Object)

    // The path it was loaded from (below the assets root), or empty for copies made at run time.
    const std::string& path() const { return path_; }

private:
    friend class AssetLibrary;
    std::string path_;
};

// A private copy of an asset, with every setting copied; the copy has no path.
std::shared_ptr<Asset> CloneAsset(const Asset& original);
template <class T>
std::shared_ptr<T> CloneAsset(const T& original) {
    return std::dynamic_pointer_cast<T>(CloneAsset(static_cast<const Asset&>(original)));
}

}  // namespace engine
