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
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"

namespace engine {

namespace {
// Widgets in drawing order: parents before children, siblings in order.
void CollectWidgets(const Transform& t, std::vector<Component*>& out) {
    for (Transform* child : t.children()) {
        if (!child->gameObject().activeInHierarchy()) continue;
        for (const auto& c : child->gameObject().components())
            if ((Cast<Button>(c.get()) || Cast<Slider>(c.get())) &&
                static_cast<Component*>(c.get())->IsActiveAndEnabled())
                out.push_back(c.get());
        CollectWidgets(*child, out);
    }
}

bool Interactable(Component* c) {
    if (auto* b = Cast<Button>(c)) return b->IsInteractable();
    if (auto* s = Cast<Slider>(c)) return s->interactable;
    return false;
}

bool Contains(Component* widget, const Vec2& screen) {
    auto* r = widget->gameObject().GetComponent<RectTransform>();
    return r && r->ContainsWorldPoint(screen);
}
}  // namespace

Component* UiInput::WidgetAt(const Vec2& screen) const {
    const Graphics* g = world_.Get<Graphics>();
    if (!g) return nullptr;
    std::vector<Canvas*> canvases = g->canvases();
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](Canvas* a, Canvas* b) { return a->sortingOrder > b->sortingOrder; });
    for (Canvas* canvas : canvases) {
        canvas->UpdateLayout();
        std::vector<Component*> widgets;
        CollectWidgets(canvas->transform(), widgets);
        for (auto it = widgets.rbegin(); it != widgets.rend(); ++it)
            if (Interactable(*it) && Contains(*it, screen)) return *it;
    }
    return nullptr;
}

void UiInput::SetCaptured(bool captured) {
    if (captured_ == captured) return;
    captured_ = captured;
    captureChanged.Raise(captured);
}

void UiInput::UseInput(Input& input) {
    Input* source = &input;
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
        if (Slider* slider = draggedSlider_.get()) slider->SetFromWorldPoint(pointer.position);
        if (Button* button = pressedButton_.get()) button->SetPressed(Contains(button, pointer.position));
    }
    if (pointer.releasedThisFrame) {
        Button* button = pressedButton_.get();
        pressedButton_.Reset();
        draggedSlider_.Reset();
        if (button) {
            button->SetPressed(false);
            if (button->IsActiveAndEnabled() && button->gameObject().activeInHierarchy() &&
                button->IsInteractable() && Contains(button, pointer.position))
                button->Click();
        }
        if (captured_) releaseSeen_ = true;
    }
}

}  // namespace engine
