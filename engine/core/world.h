// The running game world: scenes, the frame loop, time, randomness, routines and subsystems.
//
// One frame, always in this order:
//   1. read input                                 (subsystems' ReadInput)
//   2. the physics steps that are due             (OnFixedUpdate hooks, then subsystems' Simulate)
//   3. first-frame hooks not yet run              (OnFirstFrame)
//   4. every-frame hooks                          (OnUpdate)
//   5. resumable routines that are due
//   6. tweens and timers                          (subsystems' AdvanceTimers)
//   7. after-frame hooks                          (OnLateUpdate)
//   8. draw                                       (subsystems' Draw, when drawing is on)
//   9. deferred destruction, then scene switches
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/core/random.h"
#include "engine/core/routine.h"
#include "engine/core/scene.h"
#include "engine/core/subsystem.h"
#include "engine/core/time.h"
#include "engine/core/trace.h"

namespace engine {

class GameObject;
class Component;
class Transform;
class Template;
class AssetLibrary;

// Progress of an asynchronous scene load, polled once per frame.
class AsyncOperation {
public:
    bool isDone() const { return done_; }
    // 0..1: the share of the load's work that is finished.
    float progress() const { return progress_; }
    // Empty unless the load failed; the previous scenes then stay loaded.
    const std::string& error() const { return error_; }

private:
    friend class World;
    bool done_ = false;
    float progress_ = 0;
    std::string error_;
};

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Random& random() { return random_; }
    Trace& trace() { return trace_; }
    RoutineRunner& routines() { return routines_; }
    AssetLibrary& assets() { return *assets_; }

    // --- Scenes -------------------------------------------------------------------------
    // The scene new objects go to: the most recently loaded one.
    Scene& activeScene() { return *activeScene_; }
    // Objects kept across scene loads live here.
    Scene& persistentScene() { return *persistent_; }
    std::vector<Scene*> loadedScenes() const;
    Scene& CreateScene(std::string name);

    // The scene files that can be loaded by name (file name without ".scene.json") or index.
    // Absolute paths are read as they stand; relative ones resolve below the assets roots.
    void SetBuildScenes(std::vector<std::string> paths);
    const std::vector<std::string>& buildScenes() const { return buildScenes_; }
    int BuildIndexOf(const std::string& sceneName) const;

    // Loads at the end of this frame. Errors are logged and leave the loaded scenes as they were.
    void LoadScene(const std::string& sceneName, LoadSceneMode mode = LoadSceneMode::Single);
    void LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    // Loads over the next frames, reporting progress; done when the new scene's hooks have run.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& sceneName,
                                                   LoadSceneMode mode = LoadSceneMode::Single);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex,
                                                   LoadSceneMode mode = LoadSceneMode::Single);
    // Loads a scene file now (for the executable, tools and tests); the error text, or "".
    std::string LoadSceneFileNow(const std::string& path, LoadSceneMode mode = LoadSceneMode::Single);
    // The same from the file's text; `fileName` names the scene and appears in errors.
    std::string LoadSceneTextNow(std::string_view text, const std::string& fileName,
                                 LoadSceneMode mode = LoadSceneMode::Single);

    // Raised after a scene has been loaded and its creation hooks have run.
    Event<Scene&, LoadSceneMode> sceneLoaded;

    // --- Objects ------------------------------------------------------------------------
    GameObject* CreateObject(std::string name = "GameObject", Transform* parent = nullptr);
    // Copies of templates and of live objects; references inside the copy point into the copy.
    // Null (with a logged error) when the template cannot be built.
    GameObject* Instantiate(const Template& tmpl, Transform* parent = nullptr);
    // The same with the copy's root put at a world position and rotation before any of its
    // creation hooks runs.
    GameObject* Instantiate(const Template& tmpl, const Vec3& position, const Quat& rotation,
                            Transform* parent = nullptr);
    GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);
    // Destruction happens at the end of the frame.
    void Destroy(GameObject* object);
    void Destroy(Component* component);
    // Keeps a root object (and its children) alive across scene loads.
    void DontDestroyOnLoad(GameObject* object);

    // --- Single instances ---------------------------------------------------------------
    // The one T this world owns, made on first use and destroyed with the world. This is where
    // the few class-wide instances of the design live (the game instance, the bar manager, the
    // colour palette), so that nothing of one world is left over for the next.
    template <class T>
    T& Single() {
        auto& slot = singles_[std::type_index(typeid(T))];
        if (!slot) slot = std::make_shared<T>();
        return *static_cast<T*>(slot.get());
    }
    // The same, or null when nothing has made it yet.
    template <class T>
    T* FindSingle() const {
        auto it = singles_.find(std::type_index(typeid(T)));
        return it == singles_.end() ? nullptr : static_cast<T*>(it->second.get());
    }
    // The world that class-wide lookups resolve through: the one running a frame or a creation or
    // destruction hook, or else the most recently made world still alive; null when there is none.
    static World* Current();

    // --- Subsystems ---------------------------------------------------------------------
    template <class T, class... Args>
    T& AddSubsystem(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        RegisterSubsystem(typeid(T), owned.get());
        subsystems_.push_back(std::move(owned));
        return ref;
    }
    // Components ask for subsystems many times a frame, and a world has a handful of them: a
    // scan comparing the type's identity beats hashing its name. Equal types can have distinct
    // type_info objects (across shared libraries), hence the second scan.
    template <class T>
    T* Get() const {
        const std::type_info& type = typeid(T);
        for (const SubsystemEntry& e : subsystemsByType_)
            if (e.type == &type) return static_cast<T*>(e.subsystem);
        for (const SubsystemEntry& e : subsystemsByType_)
            if (*e.type == type) return static_cast<T*>(e.subsystem);
        return nullptr;
    }

    // --- The frame ----------------------------------------------------------------------
    // Runs one frame that took `unscaledDelta` seconds of real time.
    void RunFrame(float unscaledDelta);
    // Whether phase 8 runs (windowed runs and screenshots).
    void SetDrawing(bool drawing) { drawing_ = drawing; }
    // At most this many physics steps per frame; the rest of a stall is dropped.
    void SetMaxPhysicsStepsPerFrame(int steps) { maxPhysicsSteps_ = steps; }
    // Tells every component and subsystem that the application lost (true) or regained focus.
    void SetApplicationPaused(bool paused);
    // Asks the run loop to stop after this frame.
    void Quit() { quitRequested_ = true; }
    bool QuitRequested() const { return quitRequested_; }

    // Data that failed to load or build during play (a template, a scene): logged, and the first
    // one kept so that a headless run can end with an error instead of a success.
    void ReportDataError(const std::string& message);
    const std::string& firstDataError() const { return firstDataError_; }
    // Whether a problem found by the components' load-time checks (Component::CheckOnLoad) fails
    // the scene's load (true, the default: a headless run stops with its error) or is reported as
    // a data error while the scene loads and runs (false: a window shows the scene, and the
    // components that found the problem keep the game from using what is broken).
    void SetLoadChecksFail(bool fail) { loadChecksFail_ = fail; }
    bool loadChecksFail() const { return loadChecksFail_; }

    // Makes objects built by a SceneBuilder live and runs their creation hooks.
    void ActivateBuilt(const std::vector<GameObject*>& roots);

    // Components whose creation hook ran and that are not destroyed, in creation order.
    size_t LiveComponentCount() const;

private:
    friend class GameObject;
    friend class Component;
    friend class Transform;
    friend class Scene;
    friend class SceneBuilder;

    struct PendingLoad;

    // Builds a copy of a template, puts its root at `placement` (world) when given, runs its hooks.
    GameObject* InstantiatePlaced(const Template& tmpl, const std::pair<Vec3, Quat>* placement,
                                  Transform* parent);

    // Runs creation hooks for the components of `objects` (sorted by creation order, then in order).
    void CreateComponents(const std::vector<GameObject*>& objects);
    void CreateComponent(Component* component);
    void UpdateLiveness(Component* component);
    void RegisterSubsystem(const std::type_info& type, Subsystem* subsystem);
    void OnHierarchyActivityChanged(GameObject* root);
    void FlushDestruction();
    void DestroyNow(std::vector<GameObject*>& objects, std::vector<std::shared_ptr<Object>>& graveyard);
    void CompactLists();
    void ProcessSceneLoads();
    void RunPhysicsSteps();
    void RunFirstFrameHooks();
    void UnloadScene(Scene& scene);
    // The file of a build-list scene, or "" when no scene of that name is listed.
    std::string ScenePath(const std::string& sceneName) const;
    void MoveToScene(GameObject* root, Scene& scene);
    void RunComponentDestroyHooks(Component* component);
    bool StepPendingLoad(PendingLoad& load);
    // The first problem the load-time checks of the built objects report, or "".
    std::string CheckOnLoad(const std::vector<GameObject*>& roots);

    // Makes a world current while it runs a frame or hooks; restores the previous one after.
    class CurrentScope {
    public:
        explicit CurrentScope(World& world);
        ~CurrentScope();
        CurrentScope(const CurrentScope&) = delete;
        CurrentScope& operator=(const CurrentScope&) = delete;

    private:
        World* previous_;
    };

    Time time_;
    Random random_;
    Trace trace_;
    RoutineRunner routines_;
    std::unique_ptr<AssetLibrary> assets_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    Scene* activeScene_ = nullptr;
    Scene* persistent_ = nullptr;
    std::vector<std::string> buildScenes_;

    std::vector<Component*> live_;
    // The live components whose classes override OnUpdate, OnLateUpdate and OnFixedUpdate, in
    // creation order: each pass visits only these.
    std::vector<Component*> updaters_;
    std::vector<Component*> lateUpdaters_;
    std::vector<Component*> fixedUpdaters_;
    std::vector<Component*> pendingFirstFrame_;
    bool firstFrameRecheck_ = false;  // whether a waiting component may have become ready
    std::vector<GameObject*> destroyObjects_;
    std::vector<Component*> destroyComponents_;
    std::vector<std::unique_ptr<PendingLoad>> pendingLoads_;
    bool liveHoles_ = false;
    uint64_t componentsStamps_ = 0;  // the last stamp given to an object's list of components

    // Cleared after the scenes and before the subsystems (the palette's materials may need them).
    std::unordered_map<std::type_index, std::shared_ptr<void>> singles_;
    std::vector<std::unique_ptr<Subsystem>> subsystems_;
    struct SubsystemEntry {
        const std::type_info* type;
        Subsystem* subsystem;
    };
    std::vector<SubsystemEntry> subsystemsByType_;  // one entry a type: the last one added
    double physicsAccumulator_ = 0;
    int maxPhysicsSteps_ = 8;
    bool drawing_ = false;
    bool quitRequested_ = false;
    std::string firstDataError_;
    bool loadChecksFail_ = true;
    double startRealTime_ = 0;
};

}  // namespace engine
