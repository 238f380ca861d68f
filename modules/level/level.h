// The component on the root object of every level template.
#pragma once

#include <string>

#include "engine/core/component.h"

namespace Quorvix::Modules {

class LevelProgression;
class LevelRanking;

class Level : public engine::Component {
    ENGINE_OBJECT(Level, engine::Component)

    int LevelIndex() const { return levelIndex; }
    // "Level_{0}" with the level index in place of the placeholder.
    std::string LevelName() const { return "Level_" + std::to_string(levelIndex); }
    // The progression on the same object, or null.
    LevelProgression* Progression() const;
    // The ranking component on the same object, or null.
    template <class T = LevelRanking>
    T* Ranking() const {
        return GetComponent<T>();
    }

    // Destroys the level's object at the end of the frame; it can still be read until then.
    virtual void Release();

    // The template's own position in the level manager's levelPrefabs; never assigned at run time.
    int levelIndex = 0;
};

}  // namespace Quorvix::Modules
