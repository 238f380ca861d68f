/*
 * Moves a small sphere through a trigger sphere under different ignored layer pairs and compares
 * the trigger's log with an enter and an exit, or with nothing. The plain tests below use no scene
 * and no step: they read the same ignore table as bit masks, one per layer, and check the mask
 * helper on its own.
 */
#include "engine/core/log.h"
#include "physics_test_support.h"

namespace {

using namespace engine;
using physics_test::ContactLog;

// A mover on one layer passing a trigger on another, with the pair kept apart or not.
struct LayerCase {
    int moverLayer;
    int triggerLayer;
    std::vector<std::pair<int, int>> ignored;
    bool expectEnter;
};

class LayerFiltering : public physics_test::PhysicsFixture,
                       public ::testing::WithParamInterface<LayerCase> {};

TEST_P(LayerFiltering, TheCollisionMatrixDecidesWhichTriggersFire) {
    const LayerCase& row = GetParam();
    for (auto [a, b] : row.ignored) physics.IgnoreLayerCollision(a, b);
    auto* trigger = Object("Trigger", {0, 0, 0}, row.triggerLayer);
    Sphere(trigger, 1, true);
    auto* log = trigger->AddComponent<ContactLog>();
    auto* mover = Object("Mover", {0, 0, -5}, row.moverLayer);
    Sphere(mover, 0.2f);
    // This step sees the spheres 5 units apart, well beyond the 1.2 at which radii 1 and 0.2
    // touch, so nothing is logged before the move.
    Step();
    mover->transform().SetPosition({0, 0, 0});
    Step();
    // Only one step ends with the spheres touching and it gives the enter. This move gives the
    // exit, so no stay is expected.
    mover->transform().SetPosition({0, 0, 5});
    Step();
    std::vector<std::string> expected;
    if (row.expectEnter) expected = {"enter:Mover", "exit:Mover"};
    EXPECT_EQ(log->Collapsed(), expected);
}

// The pair {8, 6} must work like {6, 8}. Ignoring 6 with 7 and 5 with 8 names both layers but not
// their pair, so the trigger still fires, and layer 6 still meets itself when only 6 with 8 is
// ignored.
INSTANTIATE_TEST_SUITE_P(Rows, LayerFiltering,
                         ::testing::Values(LayerCase{0, 0, {}, true}, LayerCase{6, 8, {}, true},
                                           LayerCase{6, 8, {{6, 8}}, false}, LayerCase{6, 8, {{8, 6}}, false},
                                           LayerCase{6, 8, {{6, 7}, {5, 8}}, true},
                                           LayerCase{31, 31, {{31, 31}}, false},
                                           LayerCase{6, 6, {{6, 8}}, true}));

TEST(LayerMatrix, MasksFollowTheIgnoredPairsAndRefuseLayersOutOfRange) {
    PhysicsWorld physics;
    EXPECT_EQ(physics.LayerCollisionMask(4), kAllLayers);
    physics.IgnoreLayerCollision(4, 9);
    EXPECT_EQ(physics.LayerCollisionMask(4), kAllLayers & ~(1u << 9));
    EXPECT_EQ(physics.LayerCollisionMask(9), kAllLayers & ~(1u << 4));
    // Passing false lifts the ignore, and naming the pair the other way round shows that its order
    // does not matter.
    physics.IgnoreLayerCollision(9, 4, false);
    EXPECT_EQ(physics.LayerCollisionMask(4), kAllLayers);

    std::vector<std::string> warnings;
    log::ScopedSink sink([&](log::Severity, std::string_view m) { warnings.emplace_back(m); });
    // If indexes wrapped, 32 would become layer 0 and -1 layer 31, and each would clear a bit in
    // the mask of layer 1. The full mask checked below shows that both calls changed nothing.
    physics.IgnoreLayerCollision(32, 1);
    physics.IgnoreLayerCollision(-1, 1);
    EXPECT_EQ(warnings.size(), 2u);
    EXPECT_EQ(physics.LayerCollisionMask(1), kAllLayers);
}

TEST(LayerMatrix, ContainsLayerTakesTheLayerModulo32) {
    EXPECT_TRUE(ContainsLayer(1u << 3, 3));
    // 35 modulo 32 is 3, the bit that is set.
    EXPECT_TRUE(ContainsLayer(1u << 3, 35));
    EXPECT_FALSE(ContainsLayer(1u << 3, 4));
    EXPECT_FALSE(ContainsLayer(0, 0));
}

}  // namespace
