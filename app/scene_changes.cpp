/*
 * Turns FRAME:SCENE text into scene changes and issues each one when the world's frame count
 * equals its frame. Malformed text is refused at parsing, while a scene missing from the build
 * list shows up only at its frame and costs a warning, not the run.
 */
#include "app/scene_changes.h"

#include <cerrno>
#include <cstdlib>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "framework/core/game_instance.h"

namespace app {

std::optional<SceneChange> ParseSceneChange(const std::string& text, std::string& problem) {
    // The first colon splits the text, so a scene name may itself hold colons: "300:a:b" gives
    // frame 300 and scene "a:b".
    const size_t colon = text.find(':');
    const std::string frame = text.substr(0, colon);
    // Requiring digits alone keeps out the signs and leading spaces that strtoll would accept, as
    // in "+5:game".
    if (colon == std::string::npos || colon + 1 == text.size() || frame.empty() ||
        frame.find_first_not_of("0123456789") != std::string::npos) {
        problem = "expected FRAME:SCENE such as 300:game, got '" + text + "'";
        return std::nullopt;
    }
    // strtoll sets errno on overflow but never clears it, so an older ERANGE would reject a good
    // number.
    errno = 0;
    const long long n = std::strtoll(frame.c_str(), nullptr, 10);
    if (errno == ERANGE || n < 1 || n > 100000000) {
        problem = "the frame must be a whole number from 1 to 100000000, got '" + frame + "'";
        return std::nullopt;
    }
    SceneChange change{static_cast<long>(n), text.substr(colon + 1), std::nullopt};
    // A scene made only of digits is taken as a build index, so a scene named "12" cannot be asked
    // for by name.
    if (change.scene.find_first_not_of("0123456789") == std::string::npos) {
        errno = 0;
        const long long index = std::strtoll(change.scene.c_str(), nullptr, 10);
        if (errno == ERANGE || index > 1000000) {
            problem = "the build index " + change.scene + " is out of range";
            return std::nullopt;
        }
        change.index = static_cast<int>(index);
    }
    return change;
}

SceneChangeSchedule::SceneChangeSchedule(engine::World& world, std::vector<SceneChange> changes)
    : world_(world), changes_(std::move(changes)) {}

// Entries stay in the list after use; the exact match on the frame count is what keeps a change
// from repeating on later frames.
void SceneChangeSchedule::ReadInput() {
    for (const SceneChange& change : changes_) {
        if (change.frame != world_.time().frameCount) continue;
        if (!Quorvix::Framework::GameInstance::Instance()) {
            engine::log::Warning("--change-scene: there is no game instance at frame " +
                                 std::to_string(change.frame) + " to change to '" + change.scene + "'");
            continue;
        }
        if (change.index && static_cast<size_t>(*change.index) >= world_.buildScenes().size())
            engine::log::Warning("--change-scene: frame " + std::to_string(change.frame) + ": build index " +
                                 change.scene + " is not in the build list (" +
                                 std::to_string(world_.buildScenes().size()) + " scenes)");
        else if (change.index)
            Quorvix::Framework::GameInstance::LoadScene(*change.index);
        // An unknown name is as much a typo as an unknown index: said once, and the run goes on, rather
        // than ending the run later, under the loading screen, as a failed load.
        else if (world_.BuildIndexOf(change.scene) < 0)
            engine::log::Warning("--change-scene: frame " + std::to_string(change.frame) +
                                 ": no scene named '" + change.scene + "' is in the build list");
        else
            Quorvix::Framework::GameInstance::LoadScene(change.scene);
    }
}

}  // namespace app
