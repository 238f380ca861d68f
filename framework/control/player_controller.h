// A controller that drives a Character.
#pragma once

#include "engine/core/ref.h"
#include "framework/control/character.h"
#include "framework/control/controller.h"

namespace Quorvix::Framework {

class PlayerController : public Controller {
    ENGINE_OBJECT(PlayerController, Controller)

    Character* ControlledCharacter() const { return controlledCharacter.get(); }
    void SetControlledCharacter(Character* character) { controlledCharacter.Reset(character); }
    // The controlled character if it is a T (or derives from T), else null.
    template <class T>
    T* GetControlledCharacter() const {
        return engine::Cast<T>(controlledCharacter.get());
    }

    // The character this controller drives from the start; may be left empty.
    engine::Ref<Character> controlledCharacter;

protected:
    PlayerController() = default;
};

}  // namespace Quorvix::Framework
