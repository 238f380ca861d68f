#include "app/development_providers.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/core/world.h"
#include "engine/data/asset_library.h"
#include "engine/data/data_error.h"

namespace app {

namespace fs = std::filesystem;

namespace {
engine::Json TestAdsProvider() {
    return {{"name", "TestAdsManager"},
            {"components",
             {{{"type", "TestAdsManager"},
               {"settings", "data/sdk/ad_mediation.asset.json"},
               {"fullScreenAdTemplate", "templates/dev/test_fullscreen_ad.template.json"},
               {"bannerTemplate", "templates/dev/test_banner.template.json"}}}}};
}

engine::Json TestConsentProvider() {
    return {{"name", "TestConsentManager"},
            {"components",
             {{{"type", "TestConsentManager"},
               {"dialogTemplate", "templates/dev/test_consent_dialog.template.json"}}}}};
}

bool HoldsGameInstance(const engine::Json& object) {
    auto components = object.find("components");
    if (components == object.end() || !components->is_array()) return false;
    for (const auto& c : *components)
        if (c.is_object() && c.value("type", "") == "GameInstance") return true;
    return false;
}

// Copies of scene files with the providers added, kept in a private temporary folder for the run
// (a scene can be loaded by name long after the start) and removed when the program ends.
class PatchedScenes {
public:
    ~PatchedScenes() {
        std::error_code ec;
        if (!folder_.empty()) fs::remove_all(folder_, ec);
    }
    // The copy's path, or "" when the file holds no game instance; `error` says why it failed.
    std::string Patch(engine::World& world, const std::string& path, const Options& options,
                      std::string& error) {
        engine::Json scene;
        try {
            fs::path file = path;
            if (file.is_relative()) file = world.assets().Resolve(path);
            scene = engine::ParseJson(engine::ReadFileText(file), path);
        } catch (const std::exception& e) {
            error = e.what();
            return {};
        }
        if (!AddDevelopmentProviders(scene, options).empty()) return {};
        if (folder_.empty()) {
            std::string pattern = (fs::temp_directory_path() / "balance-runner-dev-XXXXXX").string();
            std::vector<char> name(pattern.begin(), pattern.end());
            name.push_back('\0');
            if (!mkdtemp(name.data())) {
                error = "cannot create a temporary folder for the development providers' scenes";
                return {};
            }
            folder_ = name.data();
        }
        // The same file name in a folder of its own, so that the scene keeps its name.
        fs::path copy = folder_ / std::to_string(count_++) / fs::path(path).filename();
        std::error_code ec;
        fs::create_directories(copy.parent_path(), ec);
        std::ofstream out(copy);
        out << scene.dump();
        if (!out.flush()) {
            error = "cannot write " + copy.string();
            return {};
        }
        return copy.string();
    }

private:
    fs::path folder_;
    int count_ = 0;
};
}  // namespace

std::string AddDevelopmentProviders(engine::Json& scene, const Options& options) {
    if (!options.testAds && !options.testConsent) return {};
    auto objects = scene.find("objects");
    if (objects != scene.end() && objects->is_array()) {
        for (auto& object : *objects) {
            if (!object.is_object() || !HoldsGameInstance(object)) continue;
            engine::Json& children = object["children"];
            if (!children.is_array()) children = engine::Json::array();
            if (options.testConsent) children.push_back(TestConsentProvider());
            if (options.testAds) children.push_back(TestAdsProvider());
            return {};
        }
    }
    return std::string(options.testAds ? "--test-ads" : "--test-consent") +
           ": the scene has no GameInstance to hold the provider";
}

std::string LoadFirstScene(engine::World& world, const Options& options, const std::string& path) {
    if (!options.testAds && !options.testConsent) return world.LoadSceneFileNow(path);
    // Every scene that can bring the game instance gets the providers: the first scene, and the
    // build scenes it may load (the boot scene loads the game scene, which holds the instance).
    static PatchedScenes patched;
    std::string error;
    std::string start = path;
    bool found = false;
    std::vector<std::string> scenes = world.buildScenes();
    for (std::string& scene : scenes) {
        std::string copy = patched.Patch(world, scene, options, error);
        if (!error.empty()) return error;
        if (copy.empty()) continue;
        if (scene == path) start = copy;
        scene = copy;
        found = true;
    }
    if (start == path) {
        std::string copy = patched.Patch(world, path, options, error);
        if (!error.empty()) return error;
        if (!copy.empty()) {
            start = copy;
            found = true;
        }
    }
    if (!found)
        return std::string(options.testAds ? "--test-ads" : "--test-consent") +
               ": no scene of the run has a GameInstance to hold the provider";
    world.SetBuildScenes(scenes);
    return world.LoadSceneFileNow(start);
}

}  // namespace app
