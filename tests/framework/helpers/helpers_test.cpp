/*
 * Checks the static helpers for layer masks, strings, random picks, colours and camera picking,
 * mostly with tables of inputs and expected results. Tests of random helpers run two generators
 * from the same seed in step, which pins down how many values a helper draws and in which order.
 * Bad input is checked twice over, by the fallback value returned and by the report a scoped
 * capture collects. The picking tests place boxes, run one frame and only then cast from the
 * camera.
 */
#include <gtest/gtest.h>

#include <array>
#include <map>

#include "framework/debug/debug.h"
#include "framework/helpers/extension_methods.h"
#include "framework/helpers/qrvx_utils.h"

using Quorvix::Debug;
using Quorvix::Framework::ExtensionMethods;
using Quorvix::Framework::Gradient;

namespace {

const engine::Color kRed{1, 0, 0, 1}, kGreen{0, 1, 0, 1}, kBlue{0, 0, 1, 1};

TEST(ContainsLayer, TakesTheLayerModulo32) {
    struct Case {
        uint32_t mask;
        int layer;
        bool expected;
    };
    // Layer 35 is 32 + 3 and -29 is 3 - 32, so both mean bit 3; 63 means bit 31. A plain % would
    // leave -29 negative, so the negative case guards the wrap-around.
    const Case cases[] = {
        {1u << 3, 3, true},      {1u << 3, 35, true},  {1u << 3, 4, false},  {1u << 3, -29, true},
        {0xFFFFFFFFu, 31, true}, {1u << 31, 31, true}, {1u << 31, 63, true}, {0, 0, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ExtensionMethods::ContainsLayer(c.mask, c.layer), c.expected)
            << c.mask << " layer " << c.layer;
}

TEST(PopLast, DropsTheLastCharacter) {
    EXPECT_EQ(ExtensionMethods::PopLast("abc"), "ab");
    EXPECT_EQ(ExtensionMethods::PopLast("a"), "");
    Debug::ScopedCapture capture(Debug::Assertions::Expected);
    // Empty input has no last character to drop: it comes back empty, with one report.
    EXPECT_EQ(ExtensionMethods::PopLast(""), "");
    EXPECT_EQ(capture.Reports().size(), 1u);
}

TEST(RandomElement, IsUniformAndRepeatableWithTheSameSeed) {
    const std::vector<int> list = {10, 20, 30};
    engine::Random a(7), b(7);
    std::map<int, int> counts;
    for (int i = 0; i < 3000; ++i) {
        int x = ExtensionMethods::Random(list, a);
        // Draws from b once for each draw from a, so the two stay in step and any difference in
        // the sequence shows.
        EXPECT_EQ(x, ExtensionMethods::Random(list, b));
        ++counts[x];
    }
    ASSERT_EQ(counts.size(), 3u);
    // 3000 draws over three values average 1000 each with a standard deviation of about 26, so 120
    // leaves wide room, and the fixed seeds make the counts repeatable.
    for (const auto& [value, n] : counts) EXPECT_NEAR(n, 1000, 120) << value;

    const std::array<char, 2> array = {'x', 'y'};
    char c = ExtensionMethods::Random(array, a);
    EXPECT_TRUE(c == 'x' || c == 'y');
}

TEST(RandomElement, EmptyOrMissingCollectionsAreReported) {
    engine::Random g(1);
    Debug::ScopedCapture capture(Debug::Assertions::Expected);
    // The fallback is a value-initialized element, 0 for int. The last call passes both a null
    // pointer and a length of 0 and is reported as null, so the null check comes before the one
    // for emptiness.
    EXPECT_EQ(ExtensionMethods::Random(std::vector<int>{}, g), 0);
    EXPECT_EQ(ExtensionMethods::Random(static_cast<const std::vector<int>*>(nullptr), g), 0);
    EXPECT_EQ(ExtensionMethods::Random(static_cast<const int*>(nullptr), 0, g), 0);
    EXPECT_EQ(capture.Messages(Debug::Severity::Assert),
              (std::vector<std::string>{"List must not be empty", "List must not be null",
                                        "Array must not be null"}));
}

TEST(ColorAlongList, RoundsHalfToEvenWithTheRatioClamped) {
    const std::vector<engine::Color> three = {kRed, kGreen, kBlue};
    struct Case {
        float ratio;
        engine::Color expected;
    };
    // The index is the clamped ratio times the last index, here 2, rounded. 0.25 gives 0.5, which
    // goes to the even 0, while 0.26 gives 0.52 and goes to 1; 0.75 gives 1.5, which goes to the
    // even 2, while 0.74 gives 1.48 and stays at 1.
    const Case cases[] = {
        {-1, kRed},      {0, kRed},      {0.25f, kRed}, {0.26f, kGreen}, {0.5f, kGreen},
        {0.74f, kGreen}, {0.75f, kBlue}, {1, kBlue},    {7, kBlue},
    };
    for (const auto& c : cases)
        EXPECT_EQ(QRVXUtils::GetColorAlongList(three, c.ratio), c.expected) << c.ratio;

    // Five entries: 4 * 0.625 = 2.5 goes to 2, 4 * 0.875 = 3.5 goes to 4.
    const std::vector<engine::Color> five = {kRed, kGreen, kBlue, kRed * 0.5f, kGreen * 0.5f};
    EXPECT_EQ(QRVXUtils::GetColorAlongList(five, 0.625f), kBlue);
    EXPECT_EQ(QRVXUtils::GetColorAlongList(five, 0.875f), kGreen * 0.5f);

    // With a single colour the last index is 0, so every ratio leads to it.
    for (float r : {-3.0f, 0.0f, 0.4f, 1.0f, 2.0f})
        EXPECT_EQ(QRVXUtils::GetColorAlongList({kGreen}, r), kGreen);
    EXPECT_EQ(QRVXUtils::GetColorAlongArray(std::array<engine::Color, 3>{kRed, kGreen, kBlue}, 0.75f), kBlue);
}

// Lists of distinct colours where the 32-bit product lands exactly halfway while the same product
// in double does not: the float rule decides.
TEST(ColorAlongList, HalfwayCasesFollowThe32BitProduct) {
    struct Case {
        size_t count;
        float ratio;
        size_t expected;
    };
    // For six colours at 0.1f the product 5 * 0.1f is exactly 0.5 in float and goes to 0, but
    // slightly above 0.5 in double, which would go to 1. At 0.7f the float product is 3.5 and goes
    // to 4, where double falls just short and would give 3.
    const Case cases[] = {
        {6, 0.1f, 0},   {6, 0.7f, 4},    {11, 0.05f, 0}, {11, 0.85f, 8},
        {11, 0.95f, 10}, {16, 0.3f, 4}, {16, 0.9f, 14},
    };
    for (const auto& c : cases) {
        std::vector<engine::Color> list;
        // Sixteenths are exact in float, so each entry has its own red value and an equal colour
        // proves the right index.
        for (size_t i = 0; i < c.count; ++i) list.emplace_back(static_cast<float>(i) / 16.0f, 0.0f, 0.0f, 1.0f);
        EXPECT_EQ(QRVXUtils::GetColorAlongList(list, c.ratio), list[c.expected])
            << c.count << " colours at " << c.ratio;
    }
}

TEST(ColorAlongList, AnEmptyListIsReported) {
    Debug::ScopedCapture capture(Debug::Assertions::Expected);
    // White is the fallback for an empty list, as it is for a gradient without keys.
    EXPECT_EQ(QRVXUtils::GetColorAlongList({}, 0.5f), engine::Color::White());
    EXPECT_EQ(capture.Reports().size(), 1u);
}

TEST(RandomColors, DrawOnlyTheFlaggedChannelsInOrder) {
    const engine::Color base{0.1f, 0.2f, 0.3f, 0.4f};
    // The second generator predicts the first. Each value a helper draws from g must be matched by
    // one drawn here, in the same order, or all later comparisons fail.
    engine::Random g(3), expected(3);
    // Without flags only red is drawn; the other channels keep their base values.
    engine::Color c = QRVXUtils::ColorModular(base, g);
    EXPECT_EQ(c.r, expected.Value());
    EXPECT_EQ(c.g, 0.2f);
    EXPECT_EQ(c.b, 0.3f);
    EXPECT_EQ(c.a, 0.4f);
    EXPECT_EQ(g.Value(), expected.Value());  // exactly one value was drawn

    // The flags stand for red, green, blue and alpha in turn, so green takes the first value drawn
    // and alpha the second.
    c = QRVXUtils::ColorModular(base, g, false, true, false, true);
    EXPECT_EQ(c.r, 0.1f);
    EXPECT_EQ(c.g, expected.Value());
    EXPECT_EQ(c.b, 0.3f);
    EXPECT_EQ(c.a, expected.Value());

    c = QRVXUtils::RandomColorWithAlpha1(g);
    // Elements of a braced list are evaluated from left to right, so the draws fall on red, green
    // and blue in that order; the arguments of an ordinary call have no such guarantee. A hidden
    // draw for alpha would put the next comparison out of step.
    engine::Color e{expected.Value(), expected.Value(), expected.Value(), 1};
    EXPECT_EQ(c, e);
    c = QRVXUtils::RandomColorWithRandomAlpha(g);
    e = {expected.Value(), expected.Value(), expected.Value(), expected.Value()};
    EXPECT_EQ(c, e);
}

TEST(ColorAlongGradient, BlendsBetweenKeys) {
    Gradient gradient;
    // The keys are listed with the later time first, so the blend has to go by their times and not
    // by their position in the list.
    gradient.colorKeys = {{kBlue, 1.0f}, {kRed, 0.0f}};
    gradient.alphaKeys = {{1.0f, 0.0f}, {0.0f, 1.0f}};
    const engine::Color mid = QRVXUtils::GetColorAlongGradient(gradient, 0.5f);
    EXPECT_FLOAT_EQ(mid.r, 0.5f);
    EXPECT_FLOAT_EQ(mid.b, 0.5f);
    EXPECT_FLOAT_EQ(mid.a, 0.5f);
    // Ratios outside 0 to 1 hold the end keys: red with alpha 1 before the start, blue with alpha
    // 0 after the end.
    EXPECT_EQ(QRVXUtils::GetColorAlongGradient(gradient, -1), (engine::Color{1, 0, 0, 1}));
    EXPECT_EQ(QRVXUtils::GetColorAlongGradient(gradient, 2), (engine::Color{0, 0, 1, 0}));
    EXPECT_EQ(QRVXUtils::GetColorAlongGradient(Gradient{}, 0.3f), engine::Color::White());
}

}  // namespace

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/shape_colliders.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"

namespace {

// A camera at the origin looking along +z over a 540x960 screen, and boxes ahead of it.
class PickingTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.AddSubsystem<engine::PhysicsWorld>();
        world.AddSubsystem<engine::Graphics>(world, 540, 960);
        camera = world.CreateObject("Camera")->AddComponent<engine::Camera>();
    }
    // The layer is a bit index, not a mask: a box on layer 4 is selected by 1u << 4.
    engine::BoxCollider* Box(const engine::Vec3& at, int layer) {
        auto* go = world.CreateObject("Box");
        go->transform().SetPosition(at);
        go->SetLayer(layer);
        return go->AddComponent<engine::BoxCollider>();
    }
    // Half of 540x960, so the ray runs straight along the z axis.
    const engine::Vec2 centre{270, 480};
    engine::World world;
    engine::Camera* camera = nullptr;
};

TEST_F(PickingTest, RayPicksTheNearestColliderOnTheMaskWithinTheDistance) {
    auto* near = Box({0, 0, 10}, 3);
    Box({0, 0, 20}, 4);
    world.RunFrame(1 / 60.f);

    engine::RaycastHit hit;
    ASSERT_TRUE(ExtensionMethods::RayPickFirst(*camera, centre, hit));
    EXPECT_EQ(hit.collider.get(), near);
    // The box is centred at 10 and reaches 0.5 to each side, so its near face is at 9.5. That is
    // also why the limit of 5 on the next line finds nothing.
    EXPECT_NEAR(hit.point.z, 9.5f, 1e-3f);
    EXPECT_FALSE(ExtensionMethods::RayPickFirst(*camera, centre, hit, engine::kAllLayers, 5));
    ASSERT_TRUE(ExtensionMethods::RayPickFirst(*camera, centre, hit, 1u << 4));
    EXPECT_NE(hit.collider.get(), near);
    EXPECT_FALSE(
        ExtensionMethods::RayPickFirst(*camera, {0, 0}, hit));  // the bottom left corner sees nothing

    // The near faces lie at 9.5 and 19.5: a distance of 100 takes in both, 15 only the first.
    EXPECT_EQ(ExtensionMethods::RayPickAll(*camera, centre, 100, engine::kAllLayers).size(), 2u);
    EXPECT_EQ(ExtensionMethods::RayPickAll(*camera, centre, 15, engine::kAllLayers).size(), 1u);
}

TEST_F(PickingTest, SpherePickingWidensTheRay) {
    // The box spans x from 0.4 to 1.4, so the central ray misses it by 0.4. A sphere of radius 0.5
    // bridges that gap, one of 0.1 does not.
    Box({0.9f, 0, 10}, 0);
    world.RunFrame(1 / 60.f);
    engine::RaycastHit hit;
    EXPECT_FALSE(ExtensionMethods::RayPickFirst(*camera, centre, hit));
    EXPECT_TRUE(ExtensionMethods::SpherePickFirst(*camera, centre, 0.5f, hit));
    EXPECT_EQ(ExtensionMethods::SpherePickAll(*camera, centre, 0.5f).size(), 1u);
    EXPECT_TRUE(ExtensionMethods::SpherePickAll(*camera, centre, 0.1f).empty());
}

TEST(Picking, WithoutPhysicsNothingIsHitAndItIsReported) {
    engine::World world;
    auto* camera = world.CreateObject("Camera")->AddComponent<engine::Camera>();
    engine::RaycastHit hit;
    // A plain capture is enough, because the missing physics is reported as an error and not as a
    // failed assertion, once for each of the two calls.
    Debug::ScopedCapture capture;
    EXPECT_FALSE(ExtensionMethods::RayPickFirst(*camera, {1, 1}, hit));
    EXPECT_TRUE(ExtensionMethods::SpherePickAll(*camera, {1, 1}, 1).empty());
    EXPECT_EQ(capture.Messages(Debug::Severity::Error).size(), 2u);
}

}  // namespace
