// What the autoplay bot sees: the runner, its buckets, the phase of the game, and the things on the
// track ahead in track coordinates (distance ahead along the track, sideways offset from its middle).
//
// Everything is read from the live scene each frame; nothing here changes the game.
#pragma once

#include <optional>
#include <vector>

#include "engine/core/math.h"
#include "game/config/colors.h"

namespace engine {
class World;
class GameObject;
}  // namespace engine

namespace app {

enum class GamePhase { None, Start, Playing, Win, Lose };

struct RunnerView {
    float offset = 0;  // sideways offset from the track's middle
    float minOffset = -2;
    float maxOffset = 2;
    float sideSpeed = 5;  // offset change per pixel of drag per second of frame time
    float speed = 7;      // current follow speed
    bool onRope = false;
    float tilt = 0;            // degrees, positive when the right bucket pulls
    float ropeAttraction = 0;  // fixed on entering the rope
    float attractScale = 10;   // degrees per second per unit of attraction
    float userForce = 10;      // degrees one drag step adds or removes
    float maxTilt = 50;
    float maxWeightDiff = 20;
    int leftWeight = 0;
    int rightWeight = 0;
    Colors leftColor = Colors::Yellow;
    Colors rightColor = Colors::Yellow;
    float leftBucketSide = -1.5f;  // buckets' sideways places relative to the runner
    float rightBucketSide = 1.5f;
    float poleHalfLength = 1.5f;
    float bodyRadius = 0.3f;
    float bodyHeight = 0.5f;  // world height of the picking sphere's centre
    float score = 0;
};

struct TrackItem {
    enum class Kind { Pickup, Gate, Plot, Block, Rope };
    Kind kind = Kind::Pickup;
    float ahead = 0;      // world units along the track from the runner
    float side = 0;       // sideways offset from the track's middle
    float halfWidth = 0;  // half its sideways extent (a sphere's radius)
    float height = 0;     // world height of its collider's centre
    Colors color = Colors::Yellow;
    float scoreGain = 0;        // an adding scorable's gain (pickups, blocks)
    float scoreMultiplier = 1;  // a multiplying scorable's factor (blocks)
};

struct TrackView {
    GamePhase phase = GamePhase::None;
    std::optional<RunnerView> runner;
    std::vector<TrackItem> items;  // sorted by `ahead`
    // Screen centres, in pixels from the bottom left, of the interactable buttons on screen.
    std::vector<std::pair<std::string, engine::Vec2>> buttons;
};

// Reads the active scene; items up to `horizon` units ahead (and a little behind) are listed.
TrackView ReadTrackView(engine::World& world, float horizon);

}  // namespace app
