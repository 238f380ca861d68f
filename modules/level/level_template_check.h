// Whether a level template can become a level: the load-time check of the level manager, and a
// building block for other checks of level data.
#pragma once

#include <string>

namespace engine {
class World;
class Scene;
class Template;
}  // namespace engine

namespace Quorvix::Modules {

// Builds `levelTemplate` into `scene` without running any hook, then removes it again. Returns ""
// when it builds and its root object has a Level component; otherwise one line naming the file
// (and, for a data error, the object path and field), as the loader reports its errors.
std::string CheckLevelTemplate(engine::World& world, engine::Scene& scene, const engine::Template& levelTemplate);

}  // namespace Quorvix::Modules
