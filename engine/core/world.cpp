/*
 * Runs the simulation frame by frame and owns the scenes, the subsystems and the lists of
 * components that want hooks. Built objects pass through ActivateBuilt and CreateComponents to
 * CreateComponent, which enters each component in those lists. Destroy merely queues;
 * FlushDestruction later runs the destruction hooks, unlinks everything and lets go of the memory.
 * Scene loads are queued too and advance after the flush at the end of RunFrame. Hooks may create,
 * destroy or load at almost any point, so queues are moved to locals before they are walked and
 * list lengths are taken beforehand.
 */
#include "engine/core/world.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <optional>
#include <unordered_set>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/data/asset_library.h"
#include "engine/data/loader.h"

namespace engine {

namespace {
double WallSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// The longer suffix is tried first: "levels/a.scene.json" gives "a", while trying ".json" first
// would give "a.scene". A file named just ".json" keeps its whole name.
std::string SceneNameOfPath(const std::string& path) {
    std::string file = std::filesystem::path(path).filename().string();
    for (const char* suffix : {".scene.json", ".json"}) {
        std::string s(suffix);
        if (file.size() > s.size() && file.compare(file.size() - s.size(), s.size(), s) == 0)
            return file.substr(0, file.size() - s.size());
    }
    return file;
}

// Lists a parent before its children, depth first. Hook order follows this order wherever nothing
// else sorts it.
void CollectSubtree(GameObject* root, std::vector<GameObject*>& out) {
    out.push_back(root);
    for (Transform* child : root->transform().children()) CollectSubtree(&child->gameObject(), out);
}

// Whether a component hears the per-frame, per-step and pause hooks: enabled, its object active,
// and neither it nor its object waiting to be destroyed at the end of the frame.
bool IsReady(const Component* c) {
    return c && c->IsActiveAndEnabled() && !c->IsPendingDestroy() && !c->gameObject().IsPendingDestroy();
}
std::vector<World*>& LiveWorlds() {
    static std::vector<World*> worlds;
    return worlds;
}

// The world running a frame or hooks right now; null between them.
World*& RunningWorld() {
    static World* running = nullptr;
    return running;
}

}  // namespace

// A world that is running hooks wins; between frames the most recently made live world answers.
World* World::Current() {
    if (World* running = RunningWorld()) return running;
    auto& live = LiveWorlds();
    return live.empty() ? nullptr : live.back();
}

// Remembers the world that was running, so a scope opened inside another world's hook gives
// control back to that world when it ends.
World::CurrentScope::CurrentScope(World& world) : previous_(RunningWorld()) {
    RunningWorld() = &world;
}
World::CurrentScope::~CurrentScope() {
    RunningWorld() = previous_;
}

// A load in progress. Stage 0 parses, stage 1 builds the objects staged, and the last stage swaps
// the scene in. Until then the scene is owned here and not by scenes_, so a failed load can be
// thrown away while the loaded scenes stay as they are.
struct World::PendingLoad {
    std::string name;
    std::string path;
    LoadSceneMode mode = LoadSceneMode::Single;
    std::optional<std::string> text;     // the file's text, when given instead of a path
    std::shared_ptr<AsyncOperation> op;  // null for a load finished in one frame
    int stage = 0;
    Json parsed;
    std::unique_ptr<Scene> scene;
    std::vector<GameObject*> roots;
};

World::World() : trace_(time_), routines_(time_), assets_(std::make_unique<AssetLibrary>()) {
    startRealTime_ = WallSeconds();
    // The persistent scene is left out of loadedScenes(), so a Single load does not unload it. The
    // second scene gives objects made without a parent somewhere to go before anything is loaded.
    scenes_.push_back(std::make_unique<Scene>(*this, "DontDestroyOnLoad", "", -1));
    persistent_ = scenes_.back().get();
    scenes_.push_back(std::make_unique<Scene>(*this, "Untitled", "", -1));
    activeScene_ = scenes_.back().get();
    LiveWorlds().push_back(this);
}

World::~World() {
    CurrentScope current(*this);
    // Every component hears OnDisable and OnDestroyed while subsystems still exist.
    for (auto& load : pendingLoads_)
        if (load->scene) SceneBuilder::DiscardStaged(*this, load->roots);
    pendingLoads_.clear();
    // Destruction hooks may make new objects; those are destroyed too, a bounded number of times.
    for (int round = 0; round < 8; ++round) {
        bool any = false;
        for (auto& scene : scenes_)
            for (GameObject* root : scene->GetRootGameObjects()) {
                Destroy(root);
                any = true;
            }
        if (!any) break;
        FlushDestruction();
    }
    // Destruction hooks may have queued more loads since the first clear.
    pendingLoads_.clear();
    routines_.StopAll();
    // Objects go before the subsystems, and the subsystems are popped newest first, so one
    // installed later is torn down while the earlier ones still exist.
    scenes_.clear();
    singles_.clear();
    while (!subsystems_.empty()) subsystems_.pop_back();
    std::erase(LiveWorlds(), this);
}

std::vector<Scene*> World::loadedScenes() const {
    std::vector<Scene*> out;
    for (const auto& s : scenes_)
        if (s.get() != persistent_) out.push_back(s.get());
    return out;
}

// The new scene becomes the active one, so objects created without a parent land in it from now
// on.
Scene& World::CreateScene(std::string name) {
    scenes_.push_back(std::make_unique<Scene>(*this, std::move(name), "", -1));
    activeScene_ = scenes_.back().get();
    return *activeScene_;
}

// Destroyed components leave null slots in live_ until CompactLists closes them, so the size alone
// would count too many.
size_t World::LiveComponentCount() const {
    size_t n = 0;
    for (Component* c : live_)
        if (c) ++n;
    return n;
}

void World::ReportDataError(const std::string& message) {
    log::Error(message);
    if (firstDataError_.empty()) firstDataError_ = message;
}

// --- Objects ----------------------------------------------------------------------------

GameObject* World::CreateObject(std::string name, Transform* parent) {
    Scene& scene = parent ? parent->gameObject().scene() : *activeScene_;
    return scene.CreateObject(std::move(name), parent);
}

GameObject* World::Instantiate(const Template& tmpl, Transform* parent) {
    return InstantiatePlaced(tmpl, nullptr, parent);
}

GameObject* World::Instantiate(const Template& tmpl, const Vec3& position, const Quat& rotation,
                               Transform* parent) {
    const std::pair<Vec3, Quat> placement{position, rotation};
    return InstantiatePlaced(tmpl, &placement, parent);
}

// Builds, places, then activates. The placement is in world space even under a parent, and it is
// set before ActivateBuilt so that OnCreate already sees the final position. A failed build is
// reported as a data error and gives null. Without a parent the copy goes to the active scene.
GameObject* World::InstantiatePlaced(const Template& tmpl, const std::pair<Vec3, Quat>* placement,
                                     Transform* parent) {
    Scene& scene = parent ? parent->gameObject().scene() : *activeScene_;
    SceneBuilder builder(*this);
    LoadResult result = builder.BuildTemplate(tmpl, scene, parent);
    if (!result.ok()) {
        ReportDataError(result.error);
        return nullptr;
    }
    if (placement && !result.roots.empty())
        result.roots.front()->transform().SetPositionAndRotation(placement->first, placement->second);
    ActivateBuilt(result.roots);
    return result.roots.empty() ? nullptr : result.roots.front();
}

GameObject* World::Instantiate(const GameObject& original, Transform* parent) {
    if (original.IsDestroyed()) {
        log::Error("cannot copy '" + original.name() + "': it has been destroyed");
        return nullptr;
    }
    Scene& scene = parent ? parent->gameObject().scene() : *activeScene_;
    SceneBuilder builder(*this);
    LoadResult result = builder.BuildCopy(original, scene, parent);
    if (!result.ok()) {
        ReportDataError(result.error);
        return nullptr;
    }
    ActivateBuilt(result.roots);
    return result.roots.empty() ? nullptr : result.roots.front();
}

// Marks and queues; the object stays whole until FlushDestruction. Null, a second request and an
// object already gone are ignored, so an object is queued at most once.
void World::Destroy(GameObject* object) {
    if (!object || object->destroyed_ || object->pendingDestroy_) return;
    object->pendingDestroy_ = true;
    destroyObjects_.push_back(object);
}

void World::Destroy(Component* component) {
    if (!component || component->destroyed_ || component->pendingDestroy_) return;
    // Hierarchy code uses an object's transform without checking for null, so it has to last as
    // long as the object.
    if (dynamic_cast<Transform*>(component)) {
        log::Warning("a Transform cannot be destroyed on its own; destroy its object instead");
        return;
    }
    component->pendingDestroy_ = true;
    destroyComponents_.push_back(component);
}

void World::DontDestroyOnLoad(GameObject* object) {
    if (!object || object->destroyed_) return;
    if (object->transform().parent()) {
        log::Warning("only root objects can be kept across scene loads: '" + object->name() +
                     "' has a parent");
        return;
    }
    MoveToScene(object, *persistent_);
}

// Scenes own their objects in flat lists, so each object of the subtree changes hands separately;
// moving the root alone would leave its children owned by the old scene. Parent links are not
// touched.
void World::MoveToScene(GameObject* root, Scene& scene) {
    std::vector<GameObject*> subtree;
    CollectSubtree(root, subtree);
    for (GameObject* o : subtree) {
        if (o->scene_ == &scene) continue;
        // This local pointer holds ownership between the two lists; without it the object could be
        // freed halfway through the move.
        auto owned = o->scene_->Release(o);
        if (owned) scene.Adopt(std::move(owned));
    }
}

// --- Hooks ------------------------------------------------------------------------------

void World::CreateComponent(Component* c) {
    // Safe to call repeatedly: a component is created once. One on an inactive object is passed
    // over here and gets another chance when OnHierarchyActivityChanged visits its object.
    if (c->created_ || c->destroyed_ || c->pendingDestroy_) return;
    GameObject& go = c->gameObject();
    // An object that is asked to be destroyed starts nothing new: its OnDestroyed would not run.
    if (!go.activeInHierarchy_ || go.staged_ || go.pendingDestroy_) return;
    // Set before OnCreate runs, so a hook that changes activity and leads back here does not
    // create the component twice.
    c->created_ = true;
    c->createdFrame_ = time_.frameCount;
    // Remembering the slot lets destruction blank it directly instead of searching live_.
    c->liveIndex_ = live_.size();
    live_.push_back(c);
    // Components that do not override a hook stay out of its list and cost the frame nothing.
    if (c->Overrides(kHookUpdate)) updaters_.push_back(c);
    if (c->Overrides(kHookLateUpdate)) lateUpdaters_.push_back(c);
    if (c->Overrides(kHookFixedUpdate)) fixedUpdaters_.push_back(c);
    pendingFirstFrame_.push_back(c);
    firstFrameRecheck_ = true;
    CurrentScope current(*this);
    c->OnCreate();
    // Comes after OnCreate, so OnEnable follows it, and a component that has been disabled by then
    // gets no OnEnable at all.
    UpdateLiveness(c);
}

// The components are collected before any hook runs, so hooks may add more without upsetting the
// walk. The stable sort keeps tree order among equals: A, B, C with orders 0, -5, 0 run as B, A,
// C.
void World::CreateComponents(const std::vector<GameObject*>& objects) {
    CurrentScope current(*this);
    std::vector<Component*> order;
    for (GameObject* o : objects)
        for (const auto& c : o->components_)
            if (!dynamic_cast<Transform*>(c.get())) order.push_back(c.get());
    std::stable_sort(order.begin(), order.end(), [](const Component* a, const Component* b) {
        return a->GetType().CreationOrder() < b->GetType().CreationOrder();
    });
    for (Component* c : order) CreateComponent(c);
}

// One entry per type: registering the same type again replaces the pointer.
void World::RegisterSubsystem(const std::type_info& type, Subsystem* subsystem) {
    for (SubsystemEntry& e : subsystemsByType_)
        if (*e.type == type) {
            e.subsystem = subsystem;
            return;
        }
    subsystemsByType_.push_back({&type, subsystem});
}

// Compares what the component should be with what it was last told, so OnEnable and OnDisable
// alternate and repeated calls do nothing.
void World::UpdateLiveness(Component* c) {
    bool should = c->created_ && !c->destroyed_ && c->enabled_ && c->gameObject().activeInHierarchy_;
    if (should == c->liveNotified_) return;
    // Recorded before the hook, so a change made inside the hook is compared with the new state.
    c->liveNotified_ = should;
    // A component waiting for its first frame may be ready now.
    if (should) firstFrameRecheck_ = true;
    if (should)
        c->OnEnable();
    else
        c->OnDisable();
}

void World::OnHierarchyActivityChanged(GameObject* root) {
    // UpdateLiveness and CreateComponent read the activity flags, so these must be up to date
    // before the walk.
    root->RefreshActiveInHierarchy();
    std::vector<GameObject*> subtree;
    CollectSubtree(root, subtree);
    // Components created before hear enabled/disabled first; those met for the first time are
    // then created in creation order, as a loaded file's would be.
    std::vector<GameObject*> toCreate;
    for (GameObject* o : subtree) {
        if (o->destroyed_) continue;
        bool uncreated = false;
        // Index loop: a hook may add components to the object.
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            if (dynamic_cast<Transform*>(c)) continue;
            if (c->created_)
                UpdateLiveness(c);
            else
                uncreated = true;
        }
        if (uncreated) toCreate.push_back(o);
    }
    if (!toCreate.empty()) CreateComponents(toCreate);
}

// Works in passes over the whole set: staging ends everywhere, activity is worked out, and then
// components are created. CreateComponent refuses staged or inactive objects, so neither earlier
// pass can be left out, and a hook finds the other new objects already unstaged.
void World::ActivateBuilt(const std::vector<GameObject*>& roots) {
    std::vector<GameObject*> all;
    for (GameObject* root : roots) CollectSubtree(root, all);
    for (GameObject* o : all) o->staged_ = false;
    for (GameObject* root : roots) root->RefreshActiveInHierarchy();
    CreateComponents(all);
}

void World::SetApplicationPaused(bool paused) {
    // Components that a hook creates are appended past this count and are not told. IsReady also
    // steps over null slots.
    size_t count = live_.size();
    for (size_t i = 0; i < count; ++i)
        if (IsReady(live_[i])) live_[i]->OnApplicationPause(paused);
    for (auto& s : subsystems_) s->OnApplicationPause(paused);
}

// --- Destruction ------------------------------------------------------------------------

void World::RunComponentDestroyHooks(Component* c) {
    CurrentScope current(*this);
    // A component that was never created hears neither hook, matching the OnCreate it did not get.
    // Its routines and the subsystems are dealt with either way, as they may know it regardless.
    if (c->created_) {
        if (c->liveNotified_) {
            c->liveNotified_ = false;
            c->OnDisable();
        }
        c->OnDestroyed();
    }
    routines_.StopAllOwnedBy(c);
    for (auto& s : subsystems_) s->OnComponentDestroyed(*c);
}

// Repeats until both queues are empty, because hooks may destroy more. The graveyard holds the
// owning pointers to the end, so raw pointers in the queues and hook lists remain valid meanwhile;
// touched gathers the scenes whose object lists need sweeping.
void World::FlushDestruction() {
    std::vector<std::shared_ptr<Object>> graveyard;
    std::unordered_set<Scene*> touched;
    while (!destroyObjects_.empty() || !destroyComponents_.empty()) {
        // Taken into a local, so requests made by the hooks below go into the emptied member and
        // are handled on the next round.
        auto components = std::move(destroyComponents_);
        destroyComponents_.clear();
        for (Component* c : components) {
            if (c->destroyed_) continue;
            RunComponentDestroyHooks(c);
            c->destroyed_ = true;
            // The slot is blanked and not erased: erasing would shift later components away from
            // their stored liveIndex_.
            if (c->liveIndex_ < live_.size() && live_[c->liveIndex_] == c) live_[c->liveIndex_] = nullptr;
            liveHoles_ = true;
            auto& list = c->gameObject_->components_;
            auto it = std::find_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; });
            if (it != list.end()) {
                graveyard.push_back(*it);
                list.erase(it);
                // The object's combined hook bits may still include ones that only the removed
                // component had.
                c->gameObject_->RecountComponentHooks();
                c->gameObject_->StampComponents();
            }
        }

        auto roots = std::move(destroyObjects_);
        destroyObjects_.clear();
        std::vector<GameObject*> all;
        for (GameObject* root : roots)
            if (!root->destroyed_) CollectSubtree(root, all);
        // A child destroyed together with its parent is in the batch twice; its hooks run once.
        std::unordered_set<GameObject*> seen;
        std::erase_if(all, [&seen](GameObject* o) { return !seen.insert(o).second; });
        // Hooks first, while every object of the batch still exists.
        for (GameObject* o : all)
            for (size_t i = 0; i < o->components_.size(); ++i) {
                Component* c = o->components_[i].get();
                if (!c->destroyed_ && !dynamic_cast<Transform*>(c)) RunComponentDestroyHooks(c);
            }
        for (GameObject* o : all)
            for (auto& s : subsystems_) s->OnObjectDestroyed(*o);
        // A pass of its own after the hooks, so that during them the other objects of the batch
        // are not yet marked as destroyed.
        for (GameObject* o : all) {
            o->destroyed_ = true;
            for (auto& c : o->components_) {
                c->destroyed_ = true;
                if (c->liveIndex_ < live_.size() && live_[c->liveIndex_] == c.get())
                    live_[c->liveIndex_] = nullptr;
            }
            touched.insert(o->scene_);
        }
        liveHoles_ = liveHoles_ || !all.empty();
        // Only the link to a surviving parent needs cutting; inside a destroyed subtree both ends
        // go together.
        for (GameObject* root : roots) {
            Transform* parent = root->transform().parent();
            if (parent && !parent->gameObject().destroyed_) parent->DetachChild(&root->transform());
        }
    }
    for (Scene* scene : touched) {
        auto& objects = scene->objects_;
        // The survivors keep their order, which is also the order of root objects and their
        // sibling indexes.
        auto keep = std::stable_partition(objects.begin(), objects.end(),
                                          [](const auto& o) { return !o->destroyed_; });
        for (auto it = keep; it != objects.end(); ++it) graveyard.push_back(std::move(*it));
        objects.erase(keep, objects.end());
    }
    // Must come before the graveyard is emptied, since it reads destroyed_ through raw pointers to
    // those components.
    CompactLists();
    graveyard.clear();
}

void World::CompactLists() {
    std::erase_if(pendingFirstFrame_, [](Component* c) { return c->destroyed_; });
    if (!liveHoles_) return;
    std::erase(live_, nullptr);
    // Closing holes moves components, so their stored slots are renumbered: a, null, c becomes a,
    // c, and c goes from 2 to 1.
    for (size_t i = 0; i < live_.size(); ++i) live_[i]->liveIndex_ = i;
    for (auto* list : {&updaters_, &lateUpdaters_, &fixedUpdaters_})
        std::erase_if(*list, [](const Component* c) { return c->destroyed_; });
    liveHoles_ = false;
}

// --- Scenes -----------------------------------------------------------------------------

void World::SetBuildScenes(std::vector<std::string> paths) {
    buildScenes_ = std::move(paths);
}

// The first match in the list wins; -1 means that the scene is not in the build list.
int World::BuildIndexOf(const std::string& sceneName) const {
    for (size_t i = 0; i < buildScenes_.size(); ++i)
        if (SceneNameOfPath(buildScenes_[i]) == sceneName) return static_cast<int>(i);
    return -1;
}

std::string World::ScenePath(const std::string& sceneName) const {
    int index = BuildIndexOf(sceneName);
    return index < 0 ? std::string() : buildScenes_[static_cast<size_t>(index)];
}

// Only queues the request; the work happens in ProcessSceneLoads at the end of a frame, where all
// stages run in one go. An unknown name gives an empty path, which stage 0 turns into an error.
void World::LoadScene(const std::string& sceneName, LoadSceneMode mode) {
    auto load = std::make_unique<PendingLoad>();
    load->name = sceneName;
    load->path = ScenePath(sceneName);
    load->mode = mode;
    pendingLoads_.push_back(std::move(load));
}

void World::LoadScene(int buildIndex, LoadSceneMode mode) {
    if (buildIndex < 0 || static_cast<size_t>(buildIndex) >= buildScenes_.size()) {
        log::Error("no scene with build index " + std::to_string(buildIndex));
        return;
    }
    LoadScene(SceneNameOfPath(buildScenes_[static_cast<size_t>(buildIndex)]), mode);
}

std::shared_ptr<AsyncOperation> World::LoadSceneAsync(const std::string& sceneName, LoadSceneMode mode) {
    auto load = std::make_unique<PendingLoad>();
    load->name = sceneName;
    load->path = ScenePath(sceneName);
    load->mode = mode;
    load->op = std::make_shared<AsyncOperation>();
    auto op = load->op;
    pendingLoads_.push_back(std::move(load));
    return op;
}

std::shared_ptr<AsyncOperation> World::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
    if (buildIndex < 0 || static_cast<size_t>(buildIndex) >= buildScenes_.size()) {
        // The caller gets an operation that is already done and carries the error, so code waiting
        // on it does not wait forever.
        auto op = std::make_shared<AsyncOperation>();
        op->error_ = "no scene with build index " + std::to_string(buildIndex);
        op->done_ = true;
        op->progress_ = 1;
        log::Error(op->error_);
        return op;
    }
    return LoadSceneAsync(SceneNameOfPath(buildScenes_[static_cast<size_t>(buildIndex)]), mode);
}

// Runs every stage before returning. op starts out null and is made only on failure, so an empty
// result means success. A Single load flushes destruction at once and compacts the lists that
// RunFrame walks by index, so calls belong between frames.
std::string World::LoadSceneFileNow(const std::string& path, LoadSceneMode mode) {
    PendingLoad load;
    load.path = path;
    load.name = SceneNameOfPath(path);
    load.mode = mode;
    while (!StepPendingLoad(load)) {
    }
    return load.op ? load.op->error_ : std::string();
}

std::string World::LoadSceneTextNow(std::string_view text, const std::string& fileName, LoadSceneMode mode) {
    PendingLoad load;
    load.path = fileName;
    load.name = SceneNameOfPath(fileName);
    load.mode = mode;
    load.text = std::string(text);
    while (!StepPendingLoad(load)) {
    }
    return load.op ? load.op->error_ : std::string();
}

// One step of a load; true when it has finished (or failed).
bool World::StepPendingLoad(PendingLoad& load) {
    // Makes an operation when the load has none, since that is where the error is kept. Staged
    // objects are discarded before the scene is reset, because roots holds raw pointers to objects
    // the scene owns.
    auto fail = [&](const std::string& message) {
        if (!load.op) load.op = std::make_shared<AsyncOperation>();
        load.op->error_ = message;
        load.op->done_ = true;
        load.op->progress_ = 1;
        if (load.scene) SceneBuilder::DiscardStaged(*this, load.roots);
        load.roots.clear();
        load.scene.reset();
        return true;
    };
    auto report = [&](float progress) {
        if (load.op) load.op->progress_ = progress;
    };
    switch (load.stage) {
        case 0: {  // read and parse the file
            if (load.path.empty()) return fail("no scene named '" + load.name + "' is in the build list");
            try {
                if (load.text) {
                    load.parsed = ParseJson(*load.text, load.path);
                    load.text.reset();
                } else {
                    // Paths given by the program (absolute) are read as they stand; relative ones
                    // are data and resolve only below the assets roots.
                    std::filesystem::path file = load.path;
                    if (file.is_relative()) file = assets_->Resolve(load.path);
                    // Messages name the file as it was asked for.
                    load.parsed = ParseJson(ReadFileText(file), load.path);
                }
            } catch (const std::exception& e) {
                return fail(e.what());
            }
            load.stage = 1;
            report(0.3f);
            return false;
        }
        case 1: {  // build every object, staged
            int index = BuildIndexOf(load.name);
            load.scene = std::make_unique<Scene>(*this, load.name, load.path, index);
            SceneBuilder builder(*this);
            LoadResult result = builder.BuildSceneJson(load.parsed, load.path, *load.scene);
            load.parsed = Json();
            if (!result.ok()) return fail(result.error);
            load.roots = std::move(result.roots);
            if (std::string problem = CheckOnLoad(load.roots); !problem.empty()) {
                // With loadChecksFail_ set, a problem stops the load; otherwise it is recorded and
                // the scene is loaded all the same.
                if (loadChecksFail_) return fail(problem);
                ReportDataError(problem);
            }
            load.stage = 2;
            report(0.6f);
            return false;
        }
        default: {  // replace the loaded scenes and run the creation hooks
            if (load.mode == LoadSceneMode::Single) {
                // The new scene is fully built by now, so a load that fails in an earlier stage
                // leaves the current scenes running.
                for (Scene* s : loadedScenes()) UnloadScene(*s);
                // Flushed here so that the old scenes' OnDisable and OnDestroyed run before any
                // OnCreate of the new one.
                FlushDestruction();
                // A scene in which destruction hooks made new objects is not empty and stays.
                std::erase_if(
                    scenes_, [this](const auto& s) { return s.get() != persistent_ && s->objects_.empty(); });
            }
            Scene* scene = load.scene.get();
            // The scene is listed and active before its hooks run, so objects they create without
            // a parent belong to it.
            scenes_.push_back(std::move(load.scene));
            activeScene_ = scene;
            ActivateBuilt(load.roots);
            if (load.op) {
                load.op->progress_ = 1;
                load.op->done_ = true;
            }
            trace_.Write("scene_loaded",
                         {{"scene", scene->name()},
                          {"mode", load.mode == LoadSceneMode::Single ? "single" : "additive"},
                          {"buildIndex", scene->buildIndex()}});
            sceneLoaded.Raise(*scene, load.mode);
            return true;
        }
    }
}

// Walks the trees with an explicit stack. Roots and children are pushed in reverse, so they come
// off in their own order: roots A, B are stacked as B, A and A is checked first. It stops after
// the first object with a problem and returns that object's first message.
std::string World::CheckOnLoad(const std::vector<GameObject*>& roots) {
    CurrentScope current(*this);
    std::vector<std::string> problems;
    std::vector<GameObject*> pending(roots.rbegin(), roots.rend());
    while (!pending.empty() && problems.empty()) {
        GameObject* object = pending.back();
        pending.pop_back();
        for (const auto& c : object->components()) c->CheckOnLoad(problems);
        const auto& children = object->transform().children();
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            pending.push_back(&(*it)->gameObject());
    }
    return problems.empty() ? std::string() : problems.front();
}

// Queues the objects only. The Scene itself stays in scenes_ until a Single load finds it empty.
void World::UnloadScene(Scene& scene) {
    for (GameObject* root : scene.GetRootGameObjects()) Destroy(root);
}

void World::ProcessSceneLoads() {
    if (pendingLoads_.empty()) return;
    auto loads = std::move(pendingLoads_);
    pendingLoads_.clear();
    std::vector<std::unique_ptr<PendingLoad>> unfinished;
    for (auto& load : loads) {
        bool finished;
        if (load->op) {
            finished = StepPendingLoad(*load);  // one stage per frame
        } else {
            do finished = StepPendingLoad(*load);
            while (!finished);
        }
        if (finished) {
            // This covers loads without a caller's operation too, since a failure gives them one.
            if (load->op && !load->op->error_.empty()) ReportDataError(load->op->error_);
            continue;
        }
        unfinished.push_back(std::move(load));
    }
    // Loads asked for by this frame's load hooks come after the ones already under way.
    for (auto& load : pendingLoads_) unfinished.push_back(std::move(load));
    pendingLoads_ = std::move(unfinished);
}

// --- The frame --------------------------------------------------------------------------

void World::RunPhysicsSteps() {
    const float step = time_.fixedDeltaTime;
    // Written this way round so that a step that is not a number is refused as well as zero or a
    // negative one.
    if (!(step > 0)) return;
    // Time left over carries to the next frame. With a step of 1/60, a frame of 0.04 runs two
    // steps and keeps about 0.0067.
    physicsAccumulator_ += time_.deltaTime;
    int steps = 0;
    // The small allowance lets a sum that rounding left just short of a whole step still count as
    // one.
    while (physicsAccumulator_ + 1e-7 >= step) {
        if (steps >= maxPhysicsSteps_) {
            physicsAccumulator_ = 0;  // drop the rest of a stall
            break;
        }
        physicsAccumulator_ -= step;
        ++steps;
        // During a step deltaTime reads as the step length; the frame's own value is put back
        // below for the later phases.
        float frameDelta = time_.deltaTime;
        time_.inFixedStep = true;
        time_.deltaTime = step;
        time_.fixedTime += step;
        // Components created by a hook wait for the next pass; the count is taken first.
        const size_t count = fixedUpdaters_.size();
        for (size_t i = 0; i < count && i < fixedUpdaters_.size(); ++i) {
            Component* c = fixedUpdaters_[i];
            if (IsReady(c) && c->firstFrameDone_) c->OnFixedUpdate();
        }
        // Comes after the hooks, so what they changed takes part in the same step.
        for (auto& s : subsystems_) s->Simulate(step);
        time_.deltaTime = frameDelta;
        time_.inFixedStep = false;
    }
}

void World::RunFirstFrameHooks() {
    // The waiting components are looked at again only when one may have become ready: a new one,
    // one made this frame (due at the next), or one that went live. Disabled and inactive ones can
    // wait for a long time (pooled objects, hidden screens) and cost nothing meanwhile.
    if (pendingFirstFrame_.empty() || !firstFrameRecheck_) return;
    firstFrameRecheck_ = false;
    auto pending = std::move(pendingFirstFrame_);
    pendingFirstFrame_.clear();
    std::vector<Component*> keep;
    for (Component* c : pending) {
        if (c->destroyed_ || c->firstFrameDone_) continue;
        // A component made during frame 10, even before this phase, gets its first-frame hook in
        // frame 11 at the earliest. Those not ready are kept in order, and those made this frame
        // set the recheck flag again so that the next frame looks at them.
        if (c->createdFrame_ >= time_.frameCount || !IsReady(c) || c->pendingDestroy_) {
            if (c->createdFrame_ >= time_.frameCount) firstFrameRecheck_ = true;
            keep.push_back(c);
            continue;
        }
        // The update hooks require this flag, so OnFirstFrame comes before a component's first
        // OnFixedUpdate, OnUpdate or OnLateUpdate.
        c->firstFrameDone_ = true;
        c->OnFirstFrame();
    }
    // Components created by these hooks were appended meanwhile; keep both, in order.
    keep.insert(keep.end(), pendingFirstFrame_.begin(), pendingFirstFrame_.end());
    pendingFirstFrame_ = std::move(keep);
}

void World::RunFrame(float unscaledDelta) {
    CurrentScope current(*this);
    // A delta that is negative or not finite counts as 0: the frame still runs, but no time
    // passes.
    if (!std::isfinite(unscaledDelta) || unscaledDelta < 0) unscaledDelta = 0;
    ++time_.frameCount;
    time_.unscaledDeltaTime = unscaledDelta;
    // A negative timeScale acts as 0. A delta of 0.02 at scale 0.5 gives 0.01 of game time, while
    // unscaled time advances by the full 0.02.
    time_.deltaTime = unscaledDelta * std::max(0.0f, time_.timeScale);
    time_.time += time_.deltaTime;
    time_.unscaledTime += unscaledDelta;
    time_.realtimeSinceStartup = WallSeconds() - startRealTime_;

    // 1. Read input.
    for (auto& s : subsystems_) s->ReadInput();
    // 2. The physics steps that are due.
    RunPhysicsSteps();
    // 3. First-frame hooks.
    RunFirstFrameHooks();
    // 4. Every-frame hooks.
    size_t count = updaters_.size();
    // The count is taken first, so components that a hook adds are left out of this pass; the
    // second bound guards against the list getting shorter.
    for (size_t i = 0; i < count && i < updaters_.size(); ++i) {
        Component* c = updaters_[i];
        if (IsReady(c) && c->firstFrameDone_ && !c->pendingDestroy_) c->OnUpdate();
    }
    // 5. Resumable routines.
    routines_.ResumeDue();
    // 6. Tweens and timers.
    for (auto& s : subsystems_) s->AdvanceTimers();
    // 7. After-frame hooks.
    count = lateUpdaters_.size();
    for (size_t i = 0; i < count && i < lateUpdaters_.size(); ++i) {
        Component* c = lateUpdaters_[i];
        if (IsReady(c) && c->firstFrameDone_ && !c->pendingDestroy_) c->OnLateUpdate();
    }
    // 8. Draw.
    if (drawing_)
        for (auto& s : subsystems_) s->Draw();
    // 9. Deferred destruction, then scene switches.
    FlushDestruction();
    // Loads follow the flush, so objects destroyed during the frame are gone before a new scene's
    // hooks run.
    ProcessSceneLoads();
}

}  // namespace engine
