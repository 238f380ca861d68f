/*
 * Test-builds a level template and reports why it cannot serve as a level.
 */
#include "modules/level/level_template_check.h"

#include "engine/core/game_object.h"
#include "engine/data/loader.h"
#include "engine/data/template.h"
#include "modules/level/level.h"

namespace Quorvix::Modules {

std::string CheckLevelTemplate(engine::World& world, engine::Scene& scene, const engine::Template& levelTemplate) {
    engine::SceneBuilder builder(world);
    engine::LoadResult built = builder.BuildTemplate(levelTemplate, scene, nullptr);
    if (!built.ok()) return built.error;
    std::string problem;
    if (built.roots.empty() || !built.roots.front()->GetComponent<Level>())
        problem = levelTemplate.path() + ": the root object has no Level component";
    // The built objects are discarded whether or not a Level was found. It comes last because the
    // test above still reads the root.
    engine::SceneBuilder::DiscardStaged(world, built.roots);
    return problem;
}

}  // namespace Quorvix::Modules
