// Animation parameters and states for figures posed in code (no skeletons): named boolean
// parameters, and layers of named states of which one per layer is current. Components read the
// parameters and the current state to pose their figure; others set them (SetBool, Play).
//
// States can be played by name or by the hash of their name (StringToHash), which is what data
// files store when they list states to pick from.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/math.h"

namespace engine {

struct AnimatorParameter {
    ENGINE_RECORD(AnimatorParameter)
    std::string name;
    bool defaultValue = false;
};

struct AnimatorLayer {
    ENGINE_RECORD(AnimatorLayer)
    std::string name = "Base Layer";
    std::vector<std::string> states;
    // The state entered on creation; the first state when empty.
    std::string defaultState;
};

struct AnimatorStateInfo {
    int layer = 0;
    int nameHash = 0;
    std::string name;
    // Seconds since the state was entered (scaled time).
    float time = 0;
};

class Animator : public Component {
    ENGINE_OBJECT(Animator, Component)

    // The hash used for states and parameters: 32-bit FNV-1a of the UTF-8 name, as a signed int.
    static int StringToHash(const std::string& name);

    // Unknown parameters warn once by name; GetBool then returns false.
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    bool HasParameter(const std::string& name) const;

    // Makes a state current on a layer (-1: the first layer that has it); unknown names or hashes
    // warn and change nothing. Playing the current state again restarts its time.
    void Play(const std::string& stateName, int layer = -1);
    void Play(int stateHash, int layer = -1);

    int layerCount() const { return static_cast<int>(layers.size()); }
    // The current state of a layer (name empty when the layer has no states or does not exist).
    AnimatorStateInfo GetCurrentState(int layer) const;
    bool IsInState(int layer, const std::string& stateName) const;

    // Raised after a parameter changed value: its name and the new value.
    Event<const std::string&, bool> parameterChanged;
    // Raised after a state was entered: the layer and the state's name.
    Event<int, const std::string&> stateEntered;

    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorLayer> layers{AnimatorLayer{}};

protected:
    void OnCreate() override;
    void OnUpdate() override;
    void Validate(ValidationReport& report) const override;

private:
    void Enter(int layer, int stateIndex);
    void Warn(const std::string& message) const;

    std::vector<bool> values_;
    std::vector<int> current_;  // state index per layer, -1 for none
    std::vector<float> stateTime_;
    mutable std::vector<std::string> warned_;
};

}  // namespace engine
