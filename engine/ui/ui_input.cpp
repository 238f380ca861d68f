/*
 * Turns one pointer sample per frame into button presses, clicks and slider drags. WidgetAt finds
 * what a point hits; Process remembers the widget taken at the press and steers later frames to
 * it, wherever the pointer has moved by then. UseInput ties both to an Input, as the source of
 * samples and as a claimer that answers through WidgetAt whether a press is taken.
 */
#include "engine/ui/ui_input.h"

#include <algorithm>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/render/graphics.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"

namespace engine {

namespace {
bool IsWidget(const Component* c) {
    return Cast<Button>(c) || Cast<Slider>(c);
}

bool Interactable(Component* c) {
    if (auto* b = Cast<Button>(c)) return b->IsInteractable();
    if (auto* s = Cast<Slider>(c)) return s->interactable;
    return false;
}

// Widgets and graphics that presses can land on, in drawing order (parents before children).
void CollectTargets(const Transform& t, std::vector<Component*>& out) {
    for (Transform* child : t.children()) {
        // Skipping an inactive child skips its whole subtree.
        if (!child->gameObject().activeInHierarchy()) continue;
        for (const auto& c : child->gameObject().components()) {
            Component* component = c.get();
            if (!component->IsActiveAndEnabled()) continue;
            auto* graphic = Cast<Graphic>(component);
            if (IsWidget(component) || (graphic && graphic->raycastTarget)) out.push_back(component);
        }
        CollectTargets(*child, out);
    }
}

bool Contains(Component* target, const Vec2& screen) {
    auto* r = target->gameObject().GetComponent<RectTransform>();
    return r && r->ContainsWorldPoint(screen);
}

// The widget a graphic belongs to: on its object or an ancestor's.
Component* OwningWidget(Component* graphic) {
    // Starts at the graphic's own object and climbs to the root; a disabled widget is passed over,
    // so an enabled one further up can still own the graphic.
    for (Transform* t = &graphic->transform(); t; t = t->parent())
        for (const auto& c : t->gameObject().components())
            if (IsWidget(c.get()) && static_cast<Component*>(c.get())->IsActiveAndEnabled()) return c.get();
    return nullptr;
}
}  // namespace

Component* UiInput::WidgetAt(const Vec2& screen) const {
    const Graphics* g = world_.Get<Graphics>();
    if (!g) return nullptr;
    std::vector<Canvas*> canvases = g->canvases();
    // Highest sorting order first; the stable sort keeps canvases of equal order as Graphics lists
    // them.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](Canvas* a, Canvas* b) { return a->sortingOrder > b->sortingOrder; });
    for (Canvas* canvas : canvases) {
        // Layout comes first so that Contains tests up-to-date rectangles.
        canvas->UpdateLayout();
        std::vector<Component*> targets;
        CollectTargets(canvas->transform(), targets);
        // Targets are in drawing order, so walking backwards meets the topmost one first.
        for (auto it = targets.rbegin(); it != targets.rend(); ++it) {
            if (!Contains(*it, screen)) continue;
            if (IsWidget(*it)) {
                // A widget that cannot be used lets the press through to what lies beneath.
                if (Interactable(*it)) return *it;
                continue;
            }
            // The topmost graphic decides: its own widget takes the press, anything else hides
            // the widgets beneath it (the press is then the game's).
            Component* widget = OwningWidget(*it);
            // Null here ends the whole search, so canvases further down are not tried either.
            return widget && Interactable(widget) ? widget : nullptr;
        }
    }
    return nullptr;
}

void UiInput::SetCaptured(bool captured) {
    // Listeners hear real changes only, not repeats of the same state.
    if (captured_ == captured) return;
    captured_ = captured;
    captureChanged.Raise(captured);
}

void UiInput::UseInput(Input& input) {
    Input* source = &input;
    // The source keeps a plain pointer to input and the claimer below keeps `this`, so both
    // objects must stay alive while either can be called.
    source_ = [source] {
        const PointerState& p = source->rawPointer();
        return PointerSample{p.wentDown, p.held, p.released, p.position};
    };
    input.AddPressClaimer(nullptr, [this](Vec2 position) { return WidgetAt(position) != nullptr; });
}

void UiInput::ReadInput() {
    if (source_) Process(source_());
}

void UiInput::Process(const PointerSample& pointer) {
    // The frame after a captured release, the pointer is free again.
    if (releaseSeen_) {
        releaseSeen_ = false;
        SetCaptured(false);
    }
    if (pointer.pressedThisFrame) {
        pressedButton_.Reset();
        draggedSlider_.Reset();
        Component* widget = WidgetAt(pointer.position);
        if (auto* button = Cast<Button>(widget)) {
            pressedButton_.Reset(button);
            button->SetPressed(true);
        } else if (auto* slider = Cast<Slider>(widget)) {
            draggedSlider_.Reset(slider);
            slider->SetFromWorldPoint(pointer.position);
        }
        SetCaptured(widget != nullptr);
    } else if (pointer.held) {
        // A drag goes on outside the slider's rectangle, where the value stops at the nearer end.
        if (Slider* slider = draggedSlider_.get()) slider->SetFromWorldPoint(pointer.position);
        // The pressed look follows the pointer in and out of the button; only the release decides
        // on a click.
        if (Button* button = pressedButton_.get()) button->SetPressed(Contains(button, pointer.position));
    }
    // Not an else branch, so a press and release arriving in one sample still click.
    if (pointer.releasedThisFrame) {
        Button* button = pressedButton_.get();
        // Both refs are cleared before Click, so the press is already forgotten whatever Click
        // sets off.
        pressedButton_.Reset();
        draggedSlider_.Reset();
        if (button) {
            button->SetPressed(false);
            // Checked again because the button may have been disabled, hidden or left since the
            // press.
            if (button->IsActiveAndEnabled() && button->gameObject().activeInHierarchy() &&
                button->IsInteractable() && Contains(button, pointer.position))
                button->Click();
        }
        if (captured_) releaseSeen_ = true;
    }
}

}  // namespace engine
