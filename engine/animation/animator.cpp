/*
 * Drives per-layer states and boolean parameters through arrays that run parallel to the public
 * lists: one value per parameter, one state index and one clock per layer. OnCreate fills them
 * from the defaults without raising events. After that SetBool and Play make the changes and
 * announce them, while OnUpdate only advances the clocks, so a state stays current until Play
 * enters one.
 */
#include "engine/animation/animator.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/type_builder.h"

namespace engine {

ENGINE_DEFINE_TYPE(AnimatorParameter, "AnimatorParameter") {
    type.Field("name", &AnimatorParameter::name).Field("defaultValue", &AnimatorParameter::defaultValue);
}

ENGINE_DEFINE_TYPE(AnimatorLayer, "AnimatorLayer") {
    type.Field("name", &AnimatorLayer::name)
        .Field("states", &AnimatorLayer::states)
        .Field("defaultState", &AnimatorLayer::defaultState);
}

ENGINE_DEFINE_TYPE(Animator, "Animator") {
    type.Field("parameters", &Animator::parameters).Field("layers", &Animator::layers);
}

// The loop reads bytes as unsigned char because a signed one would sign-extend above 127 and alter
// the upper bits of the hash. Results with the top bit set come back negative.
int Animator::StringToHash(const std::string& name) {
    uint32_t h = 2166136261u;
    for (unsigned char c : name) {
        h ^= c;
        h *= 16777619u;
    }
    return static_cast<int>(h);
}

// Repeats are recognised by the whole message text, so each distinct name or hash gets its own
// single warning per component. The list is mutable so that const readers such as GetBool can
// warn.
void Animator::Warn(const std::string& message) const {
    if (std::find(warned_.begin(), warned_.end(), message) != warned_.end()) return;
    warned_.push_back(message);
    log::Warning("Animator on '" + gameObject().name() + "': " + message);
}

void Animator::OnCreate() {
    values_.clear();
    for (const AnimatorParameter& p : parameters) values_.push_back(p.defaultValue);
    current_.assign(layers.size(), -1);
    stateTime_.assign(layers.size(), 0);
    for (size_t l = 0; l < layers.size(); ++l) {
        const auto& states = layers[l].states;
        // A layer without states keeps index -1, which GetCurrentState reports as an empty name.
        if (states.empty()) continue;
        auto it = std::find(states.begin(), states.end(), layers[l].defaultState);
        // With states Idle and Walk, a default of Walk gives index 1, while an unlisted Run falls
        // back to 0.
        current_[l] = it == states.end() ? 0 : static_cast<int>(it - states.begin());
    }
}

void Animator::OnUpdate() {
    for (float& t : stateTime_) t += time().deltaTime;
}

bool Animator::HasParameter(const std::string& name) const {
    return std::any_of(parameters.begin(), parameters.end(), [&](const auto& p) { return p.name == name; });
}

void Animator::SetBool(const std::string& name, bool value) {
    for (size_t i = 0; i < parameters.size(); ++i) {
        if (parameters[i].name != name) continue;
        if (values_.size() < parameters.size()) values_.resize(parameters.size(), false);
        // Setting the value it already has raises no event. Otherwise the value is stored before
        // the event, so a listener calling GetBool reads the new one.
        if (values_[i] == value) return;
        values_[i] = value;
        parameterChanged.Raise(name, value);
        return;
    }
    Warn("no parameter named '" + name + "'");
}

bool Animator::GetBool(const std::string& name) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == name) return i < values_.size() ? values_[i] : parameters[i].defaultValue;
    Warn("no parameter named '" + name + "'");
    return false;
}

void Animator::Enter(int layer, int stateIndex) {
    // Play can be called before OnCreate has sized these arrays, so they grow here, with -1 for
    // layers not yet entered.
    if (current_.size() < layers.size()) {
        current_.resize(layers.size(), -1);
        stateTime_.resize(layers.size(), 0);
    }
    current_[static_cast<size_t>(layer)] = stateIndex;
    stateTime_[static_cast<size_t>(layer)] = 0;
    // Raised last, so a listener that asks for the current state sees the new one with its time at
    // 0.
    stateEntered.Raise(layer, layers[static_cast<size_t>(layer)].states[static_cast<size_t>(stateIndex)]);
}

void Animator::Play(const std::string& stateName, int layer) {
    Play(StringToHash(stateName), layer);
}

void Animator::Play(int stateHash, int layer) {
    if (layer >= static_cast<int>(layers.size())) {
        Warn("no layer " + std::to_string(layer));
        return;
    }
    // For three layers, -1 searches 0 to 2 and 1 searches only 1. With no layers, -1 gives an
    // empty range and ends in the warning below.
    const int first = layer < 0 ? 0 : layer, last = layer < 0 ? static_cast<int>(layers.size()) - 1 : layer;
    for (int l = first; l <= last; ++l) {
        const auto& states = layers[static_cast<size_t>(l)].states;
        for (size_t s = 0; s < states.size(); ++s)
            if (StringToHash(states[s]) == stateHash) {
                Enter(l, static_cast<int>(s));
                return;
            }
    }
    Warn("no state with hash " + std::to_string(stateHash) +
         (layer < 0 ? std::string(" on any layer") : " on layer " + std::to_string(layer)));
}

AnimatorStateInfo Animator::GetCurrentState(int layer) const {
    AnimatorStateInfo info;
    info.layer = layer;
    // The early result still carries the requested layer number, with hash and time 0.
    if (layer < 0 || static_cast<size_t>(layer) >= current_.size() ||
        current_[static_cast<size_t>(layer)] < 0)
        return info;
    const size_t l = static_cast<size_t>(layer);
    // The state list is public and may have shrunk since the index was stored.
    if (static_cast<size_t>(current_[l]) >= layers[l].states.size()) return info;
    info.name = layers[l].states[static_cast<size_t>(current_[l])];
    info.nameHash = StringToHash(info.name);
    info.time = stateTime_[l];
    return info;
}

bool Animator::IsInState(int layer, const std::string& stateName) const {
    // A layer with no current state reports an empty name, so without the second test an empty
    // stateName would match it.
    return GetCurrentState(layer).name == stateName && !stateName.empty();
}

void Animator::Validate(ValidationReport& report) const {
    // Each pair is compared once, so a name declared three times is reported three times. Lookups
    // use the first declaration.
    for (size_t i = 0; i < parameters.size(); ++i)
        for (size_t j = 0; j < i; ++j)
            if (parameters[i].name == parameters[j].name)
                report.Problem(*this, "parameter '" + parameters[i].name + "' is declared twice");
    // An empty default is valid because OnCreate then takes the first state.
    for (const AnimatorLayer& l : layers)
        if (!l.defaultState.empty() &&
            std::find(l.states.begin(), l.states.end(), l.defaultState) == l.states.end())
            report.Problem(*this, "layer '" + l.name + "': default state '" + l.defaultState +
                                      "' is not one of its states");
}

}  // namespace engine
