// The start panel's notice of a level that cannot be built: when the scene was let load with such a
// level in its list (a window shows the game rather than closing on it), the text reads which
// level it is and the drag hint goes away, since no run starts. Otherwise the text stays empty.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/text.h"

namespace engine {
class GameObject;
}

class LevelListProblemUI : public engine::Component {
    ENGINE_OBJECT(LevelListProblemUI, engine::Component)

    // Left empty, the text on the same object is used.
    engine::Ref<engine::Text> textMesh;
    // Deactivated while the level list is broken (the hint to drag, its hand).
    std::vector<engine::Ref<engine::GameObject>> hideWhenBroken;

protected:
    void OnCreate() override;
};
