#include "app/development_providers.h"

#include "engine/core/world.h"
#include "engine/data/asset_library.h"
#include "engine/data/data_error.h"

namespace app {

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
           ": the first scene has no GameInstance to hold the provider";
}

std::string LoadFirstScene(engine::World& world, const Options& options, const std::string& path) {
    if (!options.testAds && !options.testConsent) return world.LoadSceneFileNow(path);
    engine::Json scene;
    try {
        std::filesystem::path file = path;
        if (file.is_relative()) file = world.assets().Resolve(path);
        scene = engine::ParseJson(engine::ReadFileText(file), path);
    } catch (const std::exception& e) {
        return e.what();
    }
    if (std::string error = AddDevelopmentProviders(scene, options); !error.empty()) return error;
    return world.LoadSceneTextNow(scene.dump(), path);
}

}  // namespace app
