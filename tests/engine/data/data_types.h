// Component, asset and record types with a setting of every kind, for the data-file tests.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/data/asset.h"
#include "engine/data/codec.h"
#include "engine/data/scene_event.h"
#include "engine/data/template.h"

namespace datatest {

// The names for these values are given at the end of the header; a new value needs its pair there
// too.
enum class Mood { Calm, Angry };

class Tuning : public engine::Asset {
    ENGINE_OBJECT(Tuning, engine::Asset)
    float speed = 1;
    std::vector<std::string> names;
};

// A plain record that Settings holds by value, so each component has its own, unlike the shared
// Tuning asset.
struct Span {
    ENGINE_RECORD(Span)
    float min = 0;
    float max = 1;
};

class Settings : public engine::Component {
    ENGINE_OBJECT(Settings, engine::Component)
    void Bump() { ++count; }
    void Fire() { onFire.Invoke(); }

    float speed = 2.5f;
    int count = 3;
    bool flag = false;
    std::string label = "none";
    engine::Vec3 offset{0, 0, 0};
    // The real part comes first, so this is the rotation that turns nothing.
    engine::Quat turn{1, 0, 0, 0};
    engine::Color tint = engine::Color::White();
    Mood mood = Mood::Calm;
    Span span;
    engine::Ref<engine::GameObject> target;
    // Refers to the component's own type. A reference to an object without such a component is an
    // error, which the loader tests check through this field.
    engine::Ref<Settings> peer;
    engine::Ref<engine::Transform> anchor;
    std::vector<engine::Ref<engine::Transform>> points;
    // Null until a file or a test sets it; several components may share one asset.
    std::shared_ptr<Tuning> tuning;
    engine::TemplateRef spawn;
    engine::SceneEvent onFire;
};

}  // namespace datatest

// Stands outside the namespace, so the type and its values are written with their full names.
ENGINE_ENUM_NAMES(datatest::Mood, {{datatest::Mood::Calm, "Calm"}, {datatest::Mood::Angry, "Angry"}});
