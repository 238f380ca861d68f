// The shipped descriptor assets: the bundle lists every descriptor once, each loads as its own
// type, and no key, token or id is filled in.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "engine/data/asset_library.h"
#include "services/third_party/third_party_sdk.h"

using namespace Quorvix::ThirdParty;

namespace {

// Null when the asset is not an SDKBundle, or not found. The library is local, so the returned
// shared pointer is what keeps the bundle alive for the caller.
std::shared_ptr<SDKBundle> LoadShippedBundle() {
    engine::AssetLibrary assets;
    assets.AddRoot(std::filesystem::path(BR_SOURCE_DIR) / "assets");
    return std::dynamic_pointer_cast<SDKBundle>(assets.LoadAsset("data/sdk/game.bundle.asset.json"));
}

// Finds the descriptor of type T by dynamic_cast, so a class derived from T would match as well.
// Returns null when there is none; a second match fails the test without stopping it, and the last
// one is returned. The pointer is valid only as long as the bundle.
template <class T>
const T* Only(const SDKBundle& bundle) {
    const T* found = nullptr;
    for (const auto& sdk : bundle.sdks) {
        if (auto* t = dynamic_cast<const T*>(sdk.get())) {
            EXPECT_EQ(found, nullptr) << "listed twice: " << t->Name();
            found = t;
        }
    }
    return found;
}

TEST(ShippedDescriptors, TheBundleListsEveryDescriptorOnceWithEmptyKeysAndIds) {
    auto bundle = LoadShippedBundle();
    ASSERT_TRUE(bundle);
    EXPECT_EQ(bundle->Name(), "SDK Bundle");
    // Nine matches the nine types looked up below, so a new descriptor needs both a new count and
    // a lookup of its own.
    ASSERT_EQ(bundle->sdks.size(), 9u);
    std::set<std::string> names;
    for (const auto& sdk : bundle->sdks) {
        // Stops at a null entry before its name is read.
        ASSERT_TRUE(sdk);
        EXPECT_FALSE(sdk->Name().empty());
        // insert reports false in `second` when the name is already in the set, which exposes two
        // descriptors sharing a name even if their types differ.
        EXPECT_TRUE(names.insert(sdk->Name()).second) << "two descriptors named " << sdk->Name();
    }

    const auto* ads = Only<AdMediationSDK>(*bundle);
    ASSERT_TRUE(ads);
    EXPECT_FALSE(ads->EnableMediationDebugger());
    EXPECT_EQ(ads->SDKKey(), "");
    EXPECT_EQ(ads->CurrentPlatformInterstitialAdUnitId(), "");
    EXPECT_EQ(ads->CurrentPlatformRewardedAdUnitId(), "");
    EXPECT_EQ(ads->CurrentPlatformBannerAdUnitId(), "");
    EXPECT_TRUE(ads->AutoLoadInterstitial() && ads->AutoLoadRewardedAd() && ads->AutoLoadBanner());
    // Opaque white: all four components, alpha included, are 1.
    const engine::Color white{1, 1, 1, 1};
    EXPECT_EQ(ads->BannerBackgroundColor(), white);

    const auto* attribution = Only<AttributionSDK>(*bundle);
    ASSERT_TRUE(attribution);
    EXPECT_EQ(attribution->AppDevKey(), "");
    EXPECT_EQ(attribution->ITunesAppId(), "");
    EXPECT_FALSE(attribution->IsDebug());

    const auto* social = Only<SocialSDK>(*bundle);
    ASSERT_TRUE(social);
    EXPECT_EQ(social->socialAppId, "");

    const auto* progression = Only<ProgressionAnalyticsSDK>(*bundle);
    ASSERT_TRUE(progression);
    // Pointers to the members let one loop check all four keys without copying them.
    for (const std::string* key : {&progression->androidGameKey, &progression->androidSecretKey,
                                   &progression->iOSGameKey, &progression->iOSSecretKey})
        EXPECT_EQ(*key, "");

    // The content packs name scenes that exist.
    const auto* base = Only<QRVXBasePack>(*bundle);
    const auto* runner = Only<QRVXRunnerPack>(*bundle);
    ASSERT_TRUE(base && runner);
    // The packs hold scene paths relative to the assets folder, the same root the bundle was
    // loaded from. A directory at that path would fail the check too.
    const auto root = std::filesystem::path(BR_SOURCE_DIR) / "assets";
    EXPECT_TRUE(std::filesystem::is_regular_file(root / base->ScenePath)) << base->ScenePath;
    EXPECT_TRUE(std::filesystem::is_regular_file(root / runner->runnerScenePath)) << runner->runnerScenePath;

    const auto* publisher = Only<PublisherSDK>(*bundle);
    ASSERT_TRUE(publisher);
    // Unlike the keys above, this field holds the word "Empty" rather than an empty string.
    EXPECT_EQ(publisher->appToken, "Empty") << "the placeholder token, not a real one";
    // For these last two only their presence in the bundle is checked, not their contents.
    EXPECT_TRUE(Only<PublisherAnalyticsSDK>(*bundle));
    EXPECT_TRUE(Only<PublisherMediationSDK>(*bundle));
}

}  // namespace
