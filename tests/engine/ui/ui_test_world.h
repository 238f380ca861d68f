// A World with a screen and a canvas, for UI tests.
#pragma once

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/graphics.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

struct UiWorld {
    explicit UiWorld(int width = 1080, int height = 1920) {
        graphics = &world.AddSubsystem<engine::Graphics>(world, width, height);
        canvasObject = world.CreateObject("Canvas");
        canvas = canvasObject->AddComponent<engine::Canvas>();
        canvas->scaleMode = engine::CanvasScaleMode::ConstantPixelSize;
    }
    // An element under `parent` (the canvas when null) with these settings, created at once.
    engine::RectTransform* Element(const char* name, engine::Vec2 anchorMin, engine::Vec2 anchorMax,
                                   engine::Vec2 pivot, engine::Vec2 anchoredPosition, engine::Vec2 sizeDelta,
                                   engine::GameObject* parent = nullptr) {
        auto* go = world.CreateObject(name, &(parent ? parent : canvasObject)->transform());
        go->SetActive(false);  // settings first, then the creation hook
        auto* r = go->AddComponent<engine::RectTransform>();
        r->anchorMin = anchorMin;
        r->anchorMax = anchorMax;
        r->pivot = pivot;
        r->anchoredPosition = anchoredPosition;
        r->sizeDelta = sizeDelta;
        go->SetActive(true);
        return r;
    }

    engine::World world;
    engine::Graphics* graphics = nullptr;
    engine::GameObject* canvasObject = nullptr;
    engine::Canvas* canvas = nullptr;
};
