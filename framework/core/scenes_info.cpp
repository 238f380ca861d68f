/*
 * Maps scene names to build indices and back over one list, where a name's position is its index.
 */
#include "framework/core/scenes_info.h"

#include "engine/core/type_builder.h"
#include "framework/debug/debug.h"

namespace Quorvix::Framework {

ENGINE_DEFINE_TYPE(ScenesInfo, "ScenesInfo") {
    type.Field("sceneNames", &ScenesInfo::sceneNames);
}

int ScenesInfo::GetScene(const std::string& sceneName) const {
    // The lowest index wins among duplicates: in {"A", "B", "B"}, "B" gives 1.
    for (size_t i = 0; i < sceneNames.size(); ++i)
        if (sceneNames[i] == sceneName) return static_cast<int>(i);
    return -1;
}

std::string ScenesInfo::GetSceneName(int sceneBuildIndex) const {
    bool inRange = sceneBuildIndex >= 0 && static_cast<size_t>(sceneBuildIndex) < sceneNames.size();
    Debug::Assert(inRange,
                  "Scene build index " + std::to_string(sceneBuildIndex) + " is outside the scene list.",
                  this);
    // Assert can return after reporting, so the range decides again here before the list is
    // indexed.
    return inRange ? sceneNames[static_cast<size_t>(sceneBuildIndex)] : std::string();
}

}  // namespace Quorvix::Framework
