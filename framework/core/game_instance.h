// The application's root object: exactly one lives while the application runs, it outlives every
// scene, owns the persistent managers and is the door through which other code finds the current
// scene's gameflow manager, controllers and managers. It also changes scenes through the loading
// screen.
//
// The first GameInstance created becomes the single instance; a later copy (for example in a scene
// loaded again) destroys its whole object, children included, on creation.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/core/scene.h"
#include "engine/core/single_instance.h"
#include "framework/core/manager.h"
#include "framework/core/scenes_info.h"
#include "framework/core/type_match.h"
#include "framework/debug/debug.h"
#include "framework/gameflow/gameflow_manager.h"
#include "framework/loading/loading_screen_manager.h"

namespace Quorvix::Framework {

class GameInstance : public engine::Component {
    ENGINE_OBJECT(GameInstance, engine::Component)

    // Before the gameflow managers (-1000), so that a scene holding both registers its gameflow
    // manager with an instance that already exists.
    static constexpr int kCreationOrder = -2000;

    // --- Class-wide access ------------------------------------------------------------------
    // The live instance, or null.
    static GameInstance* Instance() { return engine::SingleInstance<GameInstance>::Get(); }
    static GameflowManager* GameflowMgr() {
        GameInstance* instance = Instance();
        return instance ? instance->gameflowMgr.get() : nullptr;
    }
    // Written by each gameflow manager on its creation; ignored when there is no instance.
    static void SetGameflowMgr(GameflowManager* manager);
    // The instance's private copy of the scene list, or null.
    static ScenesInfo* GetScenesInfo() {
        GameInstance* instance = Instance();
        return instance ? instance->scenesInfo.get() : nullptr;
    }
    // The instance's scene object, or null.
    static engine::GameObject* InstanceGameObject();

    // --- Typed lookups (null rather than failure) -------------------------------------------
    template <class T>
    static T* GetGameflowManager() {
        return engine::Cast<T>(GameflowMgr());
    }
    template <class T = PlayerController>
    static T* GetPlayerController() {
        auto* gm = GameflowMgr();
        return gm ? gm->GetPlayerController<T>() : nullptr;
    }
    template <class T = CameraController>
    static T* GetCameraController() {
        auto* gm = GameflowMgr();
        return gm ? gm->GetCameraController<T>() : nullptr;
    }
    template <class T = UIManager>
    static T* GetUIManager() {
        auto* gm = GameflowMgr();
        return gm ? gm->GetUIManager<T>() : nullptr;
    }
    template <class T = Character>
    static T* GetCharacter() {
        auto* pc = GetPlayerController<PlayerController>();
        return pc ? pc->GetControlledCharacter<T>() : nullptr;
    }
    template <class T>
    static T* GetManager(bool considerSubclass = true) {
        Debug::Assert(Instance() != nullptr, "There is no GameInstance.");
        auto* gm = GameflowMgr();
        return gm ? gm->GetManager<T>(considerSubclass) : nullptr;
    }
    template <class T>
    static T* GetPersistentManager(bool considerSubclass = true) {
        return static_cast<T*>(GetPersistentManager(T::StaticType(), considerSubclass));
    }
    // The first entry of `managers`, in order, whose class is `managerType` or, with
    // `considerSubclass`, derives from it; null when there is no instance or no match.
    static PersistentManager* GetPersistentManager(const engine::TypeInfo& managerType,
                                                   bool considerSubclass = true);

    // --- Scene changes ----------------------------------------------------------------------
    // Loading screen shown, OnSceneExit to every persistent manager, asynchronous load, one more
    // frame, progress 1, loading screen hidden. A change asked for during another runs beside it.
    static void LoadScene(const std::string& sceneName);
    static void LoadScene(int sceneBuildIndex);

    const std::vector<engine::Ref<PersistentManager>>& Managers() const { return managers; }
    LoadingScreenManager* LoadingScreenMgr() const { return loadingScreenMgr.get(); }
    bool IsLoadingScene() const { return static_cast<bool>(sceneLoading); }
    const std::string& ToLoadSceneName() const { return toLoadSceneName; }

    // The build list: every scene's name and build index.
    std::shared_ptr<ScenesInfo> scenesInfo;
    std::vector<engine::Ref<PersistentManager>> managers;

protected:
    void OnCreate() override;
    void OnDestroyed() override;

private:
    void Initialize();
    void CleanPersistentManagersList();
    void AddMissingPersistentManagersFromChildren();
    void LoadSceneInternal(const std::string& sceneName);
    void OnLoadingScreenDisplayed();
    void OnNewSceneReady();
    engine::Routine SceneLoadingRoutine(std::string sceneName);
    void OnSceneExit();
    void OnSceneLoaded(engine::Scene& scene, engine::LoadSceneMode loadSceneMode);

    engine::Ref<GameflowManager> gameflowMgr;
    engine::Ref<LoadingScreenManager> loadingScreenMgr;
    engine::RoutineHandle sceneLoading;
    std::string toLoadSceneName;
    // Scene changes asked for so far: a load overtaken by a later change leaves the loading
    // screen up for it instead of hiding it.
    unsigned sceneChangesAsked = 0;
};

}  // namespace Quorvix::Framework
