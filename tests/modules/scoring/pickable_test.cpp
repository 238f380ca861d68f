/*
 * Moves a picker through or into a pickable box and counts the picks that come out of onPicked.
 * PickScene holds the world, the two objects and the names of the pickers in order. Most tests
 * walk the picker by its transform through a trigger box, one lets a rigid body hit a solid box,
 * and one calls Pick directly. The pickable's mask and flags are set after the scene is built and
 * before the first frame runs.
 */
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/shape_colliders.h"
#include "modules/scoring/pickable.h"

using Quorvix::Modules::Pickable;

namespace {

// A pickable box at z = 3 and a picker sphere at the origin, in a world with real physics.
struct PickScene {
    PickScene(bool solidPickable = false) {
        // Without gravity a picker with a rigid body flies straight along z and does not drop
        // below the box.
        world.AddSubsystem<engine::PhysicsWorld>().SetGravity({0, 0, 0});
        auto* target = world.CreateObject("Target");
        target->transform().SetPosition({0, 0, 3});
        pickable = target->AddComponent<Pickable>();
        target->AddComponent<engine::BoxCollider>()->SetTrigger(!solidPickable);
        // The lambda keeps the address of this scene, so a PickScene must stay where it was built
        // and not be copied or moved.
        pickable->onPicked.Add([this](Pickable& p, engine::GameObject* by) {
            EXPECT_EQ(&p, pickable);
            pickers.push_back(by ? by->name() : "none");
        });
        picker = world.CreateObject("Picker");
        picker->AddComponent<engine::SphereCollider>()->SetRadius(0.25f);
    }
    // Thirty frames of 0.2 cover 6 units, from z = 0 past the box at z = 3. The step is shorter
    // than the sphere's diameter of 0.5, so the sphere cannot jump over the box between two
    // frames. A negative step walks back.
    void WalkPicker(int frames, float step = 0.2f) {
        for (int i = 0; i < frames; ++i) {
            picker->transform().Translate({0, 0, step});
            world.RunFrame(1 / 60.f);
        }
    }

    engine::World world;
    Pickable* pickable;
    engine::GameObject* picker;
    std::vector<std::string> pickers;
};

struct MaskCase {
    const char* name;
    engine::LayerMask pickableBy;
    bool byTrigger;
    // This is a layer index, while pickableBy holds one bit for each layer: layer 6 matches the
    // mask 1u << 6.
    int pickerLayer;
    int expectedPicks;
};
void PrintTo(const MaskCase& c, std::ostream* os) {
    *os << c.name;
}

}  // namespace

class PickableMask : public testing::TestWithParam<MaskCase> {};

TEST_P(PickableMask, PicksOnlyForLayersInItsMask) {
    const auto& c = GetParam();
    PickScene s;
    s.pickable->pickableBy = c.pickableBy;
    s.pickable->pickableByTrigger = c.byTrigger;
    s.picker->SetLayer(c.pickerLayer);
    s.WalkPicker(30);
    EXPECT_EQ(static_cast<int>(s.pickers.size()), c.expectedPicks);
}

// Layer 31 uses the top bit of the mask, which is why the shifts are unsigned. The last case
// accepts all layers and still expects no pick, so it is the flag alone that blocks it.
INSTANTIATE_TEST_SUITE_P(Cases, PickableMask,
                         testing::Values(MaskCase{"LayerInMask", 1u << 6, true, 6, 1},
                                         MaskCase{"LayerOutsideMask", 1u << 6, true, 5, 0},
                                         MaskCase{"EmptyMaskPicksNothing", 0, true, 0, 0},
                                         MaskCase{"Layer31", 1u << 31, true, 31, 1},
                                         MaskCase{"TriggerPickingOff", engine::kAllLayers, false, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Pickable, ReEnteringPicksAgainAndTwoCollidersPickTwice) {
    PickScene s;
    s.pickable->pickableBy = 1u << 0;
    s.WalkPicker(30);
    ASSERT_EQ(s.pickers.size(), 1u);
    EXPECT_EQ(s.pickers[0], "Picker");
    // The picker goes from z = 6 back to z = 0 and enters the box from the far side.
    s.WalkPicker(30, -0.2f);
    EXPECT_EQ(s.pickers.size(), 2u) << "walking back through enters again";

    // A second collider of the same picker, a little behind the first: two picks on one pass.
    auto* tail = s.world.CreateObject("Tail", &s.picker->transform());
    // The picker is at z = 0 again, so the tail starts at -1.5. Forty steps bring the picker to 8
    // and the tail to 6.5, both past the box. The tail enters later and is reported under its own
    // object's name, not its parent's.
    tail->transform().SetLocalPosition({0, 0, -1.5f});
    tail->AddComponent<engine::SphereCollider>()->SetRadius(0.25f);
    s.pickers.clear();
    s.WalkPicker(40);
    EXPECT_EQ(s.pickers, (std::vector<std::string>{"Picker", "Tail"}));
}

TEST(Pickable, CollisionPickingNeedsItsFlag) {
    for (bool byCollision : {false, true}) {
        PickScene s(/*solidPickable=*/true);
        s.pickable->pickableBy = engine::kAllLayers;
        s.pickable->pickableByCollision = byCollision;
        auto* body = s.picker->AddComponent<engine::RigidBody>();
        // At 6 units a second the body reaches the box at z = 3 in under half a second, so 60
        // frames leave ample time for the contact. The speed is set once, and one contact gives at
        // most one pick.
        body->SetVelocity({0, 0, 6});
        for (int i = 0; i < 60; ++i) s.world.RunFrame(1 / 60.f);
        EXPECT_EQ(s.pickers.size(), byCollision ? 1u : 0u) << "pickableByCollision " << byCollision;
    }
}

TEST(Pickable, PickLeavesItInPlaceUnlessTheSceneWiresItsDestruction) {
    PickScene s;
    engine::Ref<engine::GameObject> target(&s.pickable->gameObject());
    // Calling Pick directly needs no mask and no contact. Two calls give two picks, so a pickable
    // is not used up by the first one.
    s.pickable->Pick(s.picker);
    s.pickable->Pick(s.picker);
    s.world.RunFrame(1 / 60.f);
    EXPECT_EQ(s.pickers.size(), 2u);
    ASSERT_TRUE(target) << "picking alone neither disables nor destroys";

    // The scene event calls the method by its name, which is how a scene chooses destruction
    // without code.
    s.pickable->onPickedEvent.AddListener(s.pickable, "DestroyPickable");
    s.pickable->Pick(s.picker);
    EXPECT_TRUE(target) << "destruction waits for the end of the frame";
    s.world.RunFrame(1 / 60.f);
    EXPECT_FALSE(target);
}
