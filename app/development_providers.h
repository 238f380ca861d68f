// The development providers that --test-ads and --test-consent switch on: an advertisement
// provider and a consent provider drawn by the game itself, added as children of the game
// instance of the first scene before it is loaded, so that they are registered like any
// persistent manager. Without the flags the scene is loaded exactly as it is stored.
#pragma once

#include <string>

#include "app/options.h"
#include "engine/core/type_info.h"

namespace engine {
class World;
}

namespace app {

// Adds the providers the options ask for under the first root object that holds a GameInstance;
// the error line, or "" (also when nothing was asked for).
std::string AddDevelopmentProviders(engine::Json& scene, const Options& options);

// Loads the scene at `path` (the first of the run) now, with the development providers the options ask for;
// the error line, or "".
std::string LoadFirstScene(engine::World& world, const Options& options, const std::string& path);

}  // namespace app
