/*
 * Subscribes to its launchers on the first frame and, when one reports a pass, plays that
 * launcher's particle system unless a listed block has been hit. The blocks' own flags are read at
 * that moment, so no hit count is kept here.
 */
#include "game/obstacles/shape_obstacle.h"

#include "engine/core/type_builder.h"
#include "engine/particles/particle_system.h"
#include "game/obstacles/shape_bloc_obstacle.h"
#include "game/particles/particles_launcher.h"

ENGINE_DEFINE_TYPE(ShapeObstacle, "ShapeObstacle") {
    type.Field("blocs", &ShapeObstacle::blocs)
        .Field("particlesLauncher", &ShapeObstacle::particlesLauncher)
        .Field("leftScore", &ShapeObstacle::leftScore)
        .Field("rightScore", &ShapeObstacle::rightScore);
}

// Empty entries count as not hit, and an obstacle without blocks returns false.
bool ShapeObstacle::AnyBlocHit() const {
    for (const auto& bloc : blocs)
        if (bloc && bloc->HasBeenHit()) return true;
    return false;
}

void ShapeObstacle::OnFirstFrame() {
    for (const auto& launcher : particlesLauncher)
        if (auto* l = launcher.get()) l->OnObstaclePassed.Add(this, &ShapeObstacle::OnObstaclePassed);
}

// Undoes the subscriptions of OnFirstFrame, so no launcher keeps a destroyed obstacle as its
// listener.
void ShapeObstacle::OnDestroyed() {
    for (const auto& launcher : particlesLauncher)
        if (auto* l = launcher.get()) l->OnObstaclePassed.Remove(this, &ShapeObstacle::OnObstaclePassed);
}

void ShapeObstacle::OnObstaclePassed(ParticlesLauncher& launcher) {
    if (AnyBlocHit()) return;
    if (auto* particles = launcher.ParticleSystemToLaunch()) particles->Play();
}
