// A data asset listing the scene names by build index.
#pragma once

#include <string>
#include <vector>

#include "engine/data/asset.h"

namespace Quorvix::Framework {

class ScenesInfo : public engine::Asset {
    ENGINE_OBJECT(ScenesInfo, engine::Asset)
    ScenesInfo() = default;
    explicit ScenesInfo(std::vector<std::string> names) : sceneNames(std::move(names)) {}

    // The index of the first entry equal to `sceneName`, or -1.
    int GetScene(const std::string& sceneName) const;
    // The entry at `sceneBuildIndex`; an index outside the list is reported and gives "".
    std::string GetSceneName(int sceneBuildIndex) const;

    std::vector<std::string> sceneNames;
};

}  // namespace Quorvix::Framework
