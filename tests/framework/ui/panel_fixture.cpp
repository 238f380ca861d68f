/*
 * Builds the machine and the panels that the panel tests share. Both are assembled under an
 * inactive object that is activated last, so components find their links, children and settings in
 * place when they are created.
 */
#include "framework/ui/panel_fixture.h"

#include "engine/core/game_object.h"
#include "framework/state/state_transition.h"

using namespace Quorvix::Framework;

namespace ui_testing {

namespace {
template <class S>
S* AddState(engine::World& world, engine::GameObject* root, const std::string& name) {
    return world.CreateObject(name, &root->transform())->AddComponent<S>();
}
// Puts the transition on the object of the state being left, where the machine looks for it.
void Link(State* from, State* to) {
    from->gameObject().AddComponent<StateTransition>()->targetState = to;
}
}  // namespace

PanelTest::PanelTest() {
    auto* root = world.CreateObject("Machine");
    root->SetActive(false);
    start = AddState<StartGameStateBase>(world, root, "Start");
    playing = AddState<PlayingGameStateBase>(world, root, "Playing");
    win = AddState<WinGameStateBase>(world, root, "Win");
    lose = AddState<LoseGameStateBase>(world, root, "Lose");
    Link(start, playing);
    Link(playing, win);
    Link(playing, lose);
    Link(win, start);
    // Lets a test re-enter the win state; the other states have no move to themselves.
    Link(win, win);
    Link(lose, start);
    machine = root->AddComponent<StateMachine>();
    root->SetActive(true);
}

GameStateUIPanel* PanelTest::MakePanel(std::vector<GameState*> states, bool animated,
                                       const std::string& name) {
    auto* go = world.CreateObject(name);
    // Activating earlier would create the panel before its states and animation group were
    // assigned.
    go->SetActive(false);
    auto* panel = go->AddComponent<GameStateUIPanel>();
    // A null entry is kept as an empty reference, so tests can check that the panel copes with
    // one.
    for (auto* s : states) panel->linkedGameStates.emplace_back(s);
    if (animated) {
        auto* content = world.CreateObject(name + "Content", &go->transform());
        auto* scale = content->AddComponent<UI_Scale>();
        scale->scaleVal = 2;
        scale->tweenDuration = 1;
        scale->tweenType = engine::Ease::Linear;
        auto* group = go->AddComponent<UIAnimationGroup>();
        group->animations.emplace_back(scale);
        panel->animationGroup = group;
        // Logs the group's completion under the panel's name, which is what tests pass to
        // Completed().
        Record(*group, name);
    }
    go->SetActive(true);
    return panel;
}

float PanelTest::Scale(const GameStateUIPanel& panel) const {
    // Needs a panel built with animation, since otherwise there is no child at index 0.
    return panel.transform().children()[0]->localScale().x;
}

bool PanelTest::Shown(const GameStateUIPanel& panel) const {
    // Reads the object's own flag, whatever the state of its parents.
    return panel.gameObject().activeSelf();
}

}  // namespace ui_testing
