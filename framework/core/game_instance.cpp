/*
 * Keeps one instance per world alive across scene changes, tells its persistent managers about
 * scene exits and loads, and runs each scene change as a coroutine. A request stores the scene
 * name and shows the loading screen, whose displayed event starts the routine; without a screen
 * the routine starts at once. The routine notifies the managers, loads the scene and hides the
 * screen again. A request counter tells a routine whether a later request has overtaken it.
 */
#include "framework/core/game_instance.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/type_builder.h"
#include "engine/core/world.h"

namespace Quorvix::Framework {

ENGINE_DEFINE_TYPE(GameInstance, "GameInstance") {
    type.Field("scenesInfo", &GameInstance::scenesInfo)
        .Field("managers", &GameInstance::managers)
        .CreationOrder(kCreationOrder);
}

void GameInstance::SetGameflowMgr(GameflowManager* manager) {
    if (GameInstance* instance = Instance()) instance->gameflowMgr.Reset(manager);
}

engine::GameObject* GameInstance::InstanceGameObject() {
    GameInstance* instance = Instance();
    return instance ? &instance->gameObject() : nullptr;
}

PersistentManager* GameInstance::GetPersistentManager(const engine::TypeInfo& managerType,
                                                      bool considerSubclass) {
    GameInstance* instance = Instance();
    return instance ? FirstOfType(instance->managers, managerType, considerSubclass) : nullptr;
}

void GameInstance::OnCreate() {
    // A second GameInstance, such as one in a newly loaded scene, removes itself and returns
    // before Initialize, so it never subscribes to anything or replaces the first.
    GameInstance* instance = engine::SingleInstance<GameInstance>::In(world());
    if (instance && instance != this) {
        // Deactivated first, so that the copy's children are never created before they go.
        gameObject().SetActive(false);
        world().Destroy(&gameObject());
        return;
    }
    Initialize();
}

void GameInstance::OnDestroyed() {
    // A discarded copy is destroyed too, and must not clear the entry of the instance that stays.
    if (engine::SingleInstance<GameInstance>::In(world()) == this)
        engine::SingleInstance<GameInstance>::Set(world(), nullptr);
}

void GameInstance::Initialize() {
    // Comes first because the lookup of the loading screen below goes through Instance().
    engine::SingleInstance<GameInstance>::Set(world(), this);
    if (scenesInfo) {
        // From here on this instance uses its own copy, so changes made to it stay out of the
        // shared asset. If copying fails, the shared one remains in use.
        auto copy = engine::CloneAsset(*scenesInfo);
        if (copy)
            scenesInfo = std::move(copy);
        else
            Debug::LogError("Could not copy the scenes info asset; the shared asset is used.", this);
    }
    // The list is completed before the loading screen is looked up, so a screen that is only a
    // child object and not listed in the scene data is found as well.
    CleanPersistentManagersList();
    AddMissingPersistentManagersFromChildren();
    world().sceneLoaded.Add(this, &GameInstance::OnSceneLoaded);
    loadingScreenMgr.Reset(GetPersistentManager<LoadingScreenManager>(true));
    if (loadingScreenMgr) {
        loadingScreenMgr->onDisplayed.Add(this, &GameInstance::OnLoadingScreenDisplayed);
        loadingScreenMgr->onHidden.Add(this, &GameInstance::OnNewSceneReady);
    }
    // Becomes a root object before being kept across loads, so it is no longer tied to a parent.
    transform().SetParent(nullptr, true);
    world().DontDestroyOnLoad(&gameObject());
}

void GameInstance::CleanPersistentManagersList() {
    std::erase_if(managers, [](const engine::Ref<PersistentManager>& m) { return !m; });
}

void GameInstance::AddMissingPersistentManagersFromChildren() {
    for (auto* found : gameObject().GetComponentsInChildren<PersistentManager>(false)) {
        bool listed =
            std::any_of(managers.begin(), managers.end(),
                        [found](const engine::Ref<PersistentManager>& m) { return m.get() == found; });
        // Managers found among the children go after those already listed, and the list order is
        // the order in which they are notified.
        if (!listed) managers.emplace_back(found);
    }
}

void GameInstance::LoadScene(const std::string& sceneName) {
    Debug::Assert(Instance() != nullptr, "There is no GameInstance to load the scene " + sceneName + ".");
    if (auto* gi = Instance()) gi->LoadSceneInternal(sceneName);
}

void GameInstance::LoadScene(int sceneBuildIndex) {
    Debug::Assert(Instance() != nullptr, "There is no GameInstance to load a scene.");
    auto* gi = Instance();
    // The asserts only report; these checks are what stop the call when the instance or its scenes
    // info is absent.
    if (!gi) return;
    Debug::Assert(gi->scenesInfo != nullptr, "The GameInstance has no scenes info.", gi);
    if (!gi->scenesInfo) return;
    std::string name = gi->scenesInfo->GetSceneName(sceneBuildIndex);
    // An index outside the list names no scene; GetSceneName has reported it.
    if (sceneBuildIndex < 0 || static_cast<size_t>(sceneBuildIndex) >= gi->scenesInfo->sceneNames.size())
        return;
    LoadScene(name);
}

void GameInstance::LoadSceneInternal(const std::string& sceneName) {
    // Counted before the screen is shown, so a routine still running sees at its end that it has
    // been overtaken.
    ++sceneChangesAsked;
    toLoadSceneName = sceneName;
    if (loadingScreenMgr) {
        loadingScreenMgr->Show();
        return;
    }
    OnLoadingScreenDisplayed();
}

void GameInstance::OnLoadingScreenDisplayed() {
    // The name is read only now: if A and then B are asked for before the screen is displayed, B
    // is loaded. The routine takes it by value, so a later request cannot change it midway.
    sceneLoading = StartRoutine(SceneLoadingRoutine(toLoadSceneName));
}

void GameInstance::OnNewSceneReady() {
    sceneLoading = {};
}

engine::Routine GameInstance::SceneLoadingRoutine(std::string sceneName) {
    // If this routine starts at count 1 and another request raises the count to 2, the comparison
    // after the load fails and the screen is left to the newer routine.
    const unsigned change = sceneChangesAsked;
    // The managers hear of the exit before the load begins, while the old scene is still there.
    OnSceneExit();
    auto load = world().LoadSceneAsync(sceneName, engine::LoadSceneMode::Single);
    while (!load->isDone()) {
        if (loadingScreenMgr) loadingScreenMgr->SetProgress(load->progress());
        co_await engine::NextFrame{};
    }
    // A failed load is reported but does not end the routine, so the loading screen is still
    // hidden.
    if (!load->error().empty()) Debug::LogError("The scene " + sceneName + " could not be loaded.", this);
    co_await engine::NextFrame{};
    // A later change has shown the screen again and will hide it once its own load is done.
    if (change != sceneChangesAsked) co_return;
    if (loadingScreenMgr) {
        loadingScreenMgr->SetProgress(1);
        // Read again: SetProgress may have led to the screen's destruction.
        if (loadingScreenMgr) loadingScreenMgr->Hide();
    }
}

void GameInstance::OnSceneExit() {
    // A copy: a manager's notification may change the list.
    auto snapshot = managers;
    // Each reference is tested just before its call, since an earlier manager's notification may
    // have destroyed a later one.
    for (const auto& m : snapshot)
        if (m) m->OnSceneExit();
}

void GameInstance::OnSceneLoaded(engine::Scene& scene, engine::LoadSceneMode loadSceneMode) {
    // Copied for the same reason as in OnSceneExit; a manager added during the walk is not told of
    // this load.
    auto snapshot = managers;
    for (const auto& m : snapshot)
        if (m) m->OnSceneLoaded(scene, loadSceneMode);
}

}  // namespace Quorvix::Framework
