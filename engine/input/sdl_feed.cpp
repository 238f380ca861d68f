// Translating SDL's events into the input facade's platform-neutral pushes.
#include <SDL.h>

#include "engine/input/input.h"

namespace engine {

void Input::ApplySdlTouchHints() {
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
}

void Input::FeedSdlEvent(const SDL_Event& event) {
    // SDL window coordinates have their origin at the top left; ours at the bottom left.
    auto fromWindow = [this](int x, int y) {
        return Vec2(static_cast<float>(x), static_cast<float>(screenHeight_ - y));
    };
    // Finger coordinates are fractions of the window, also from the top left.
    auto fromFinger = [this](float x, float y) {
        return Vec2(x * static_cast<float>(screenWidth_), (1.0f - y) * static_cast<float>(screenHeight_));
    };
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Touches also arrive as synthesised mouse events; the finger events already count them.
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) return;
            PushContact(event.type == SDL_MOUSEBUTTONDOWN ? ContactAction::Down : ContactAction::Up,
                        ContactSource::Mouse(), fromWindow(event.button.x, event.button.y));
            return;
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID) return;
            PushContact(ContactAction::Move, ContactSource::Mouse(),
                        fromWindow(event.motion.x, event.motion.y));
            return;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) return;  // the mouse already counts
            ContactAction action = event.type == SDL_FINGERDOWN ? ContactAction::Down
                                   : event.type == SDL_FINGERUP ? ContactAction::Up
                                                                : ContactAction::Move;
            PushContact(action, ContactSource::Finger(static_cast<int64_t>(event.tfinger.fingerId)),
                        fromFinger(event.tfinger.x, event.tfinger.y));
            return;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (event.key.repeat) return;
            PushKey(SDL_GetKeyName(event.key.keysym.sym), event.type == SDL_KEYDOWN);
            return;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                SetScreenSize(event.window.data1, event.window.data2);
            return;
        case SDL_CONTROLLERDEVICEREMOVED:
            PushDeviceLost("gamepad");
            return;
        case SDL_CONTROLLERDEVICEADDED:
            PushDeviceRegained("gamepad");
            return;
        case SDL_QUIT:
            PushQuit();
            return;
        default:
            return;
    }
}

}  // namespace engine
