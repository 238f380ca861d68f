/*
 * Splits Bullet's single version number into major and minor: 324 gives "Bullet 3.24".
 */
#include "engine/setup/platform_versions.h"

#include <LinearMath/btScalar.h>

namespace engine {

std::string BulletVersion() {
    const int v = btGetVersion();
    return "Bullet " + std::to_string(v / 100) + "." + std::to_string(v % 100);
}

}  // namespace engine
