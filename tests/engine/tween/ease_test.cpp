/*
 * Checks the easing curves against a table of values at the start, middle and end of a pass. A
 * second test proves the table complete, so a curve added to the enum without a row fails there
 * rather than going untested. Others sweep the enum or a chosen list of curves to check that time
 * is clamped and that steady curves never turn back. The last reads curves by name through the
 * codec, as data files do, and expects an error for an unknown name.
 */
#include "engine/tween/ease.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using engine::Ease;

struct EaseCase {
    Ease ease;
    // The end value is stored because it is not 1 for every curve: Shake and Punch finish at 0,
    // back where they began.
    float at0, atHalf, at1;
};

// Values at 0.5 worked out by hand from each curve's closed form.
const EaseCase kCases[] = {
    {Ease::Linear, 0, 0.5f, 1},          {Ease::InQuad, 0, 0.25f, 1},
    {Ease::OutQuad, 0, 0.75f, 1},        {Ease::InOutQuad, 0, 0.5f, 1},
    {Ease::InCubic, 0, 0.125f, 1},       {Ease::OutCubic, 0, 0.875f, 1},
    {Ease::InOutCubic, 0, 0.5f, 1},      {Ease::InQuart, 0, 0.0625f, 1},
    {Ease::OutQuart, 0, 0.9375f, 1},     {Ease::InOutQuart, 0, 0.5f, 1},
    {Ease::InQuint, 0, 0.03125f, 1},     {Ease::OutQuint, 0, 0.96875f, 1},
    {Ease::InOutQuint, 0, 0.5f, 1},      {Ease::InSine, 0, 0.2928932f, 1},  // 1 - cos(pi/4)
    {Ease::OutSine, 0, 0.7071068f, 1},                                      // sin(pi/4)
    {Ease::InOutSine, 0, 0.5f, 1},       {Ease::InExpo, 0, 0.03125f, 1},    // 2^-5
    {Ease::OutExpo, 0, 0.96875f, 1},     {Ease::InOutExpo, 0, 0.5f, 1},
    {Ease::InCirc, 0, 0.1339746f, 1},  // 1 - sqrt(3/4)
    {Ease::OutCirc, 0, 0.8660254f, 1},   {Ease::InOutCirc, 0, 0.5f, 1},
    {Ease::InBounce, 0, 0.234375f, 1},   {Ease::OutBounce, 0, 0.765625f, 1},
    {Ease::InOutBounce, 0, 0.5f, 1},     {Ease::InBack, 0, -0.0876975f, 1},  // dips below the start
    {Ease::OutBack, 0, 1.0876975f, 1},                                       // overshoots the target
    {Ease::InOutBack, 0, 0.5f, 1},       {Ease::InElastic, 0, -0.015625f, 1},
    {Ease::OutElastic, 0, 1.015625f, 1}, {Ease::InOutElastic, 0, 0.5f, 1},
    {Ease::Spring, 0, 1.0510158f, 1},  // already past the target half-way
    {Ease::Shake, 0, 0.5f, 0},         // (1 - t) sin(9 pi t): back at rest at the end
    {Ease::Punch, 0, -0.0135316f, 0},  // (1 - t) 2^(-10 t) sin(2 pi t / 0.3)
};

TEST(Ease, ValuesAtStartMiddleAndEnd) {
    for (const EaseCase& c : kCases) {
        SCOPED_TRACE(std::string(engine::EaseName(c.ease)));
        EXPECT_NEAR(engine::Evaluate(c.ease, 0), c.at0, 1e-6);
        // Looser than the two ends, since many of the middle values are irrational and stand in
        // the table as rounded decimals.
        EXPECT_NEAR(engine::Evaluate(c.ease, 0.5f), c.atHalf, 1e-5);
        EXPECT_NEAR(engine::Evaluate(c.ease, 1), c.at1, 1e-6);
    }
}

TEST(Ease, TheTableCoversEveryCurveOnce) {
    std::set<int> seen;
    // The insert reports false for a value already present, so a repeated row fails here. With no
    // repeats, a set as large as the enum's count means that no curve is missing.
    for (const EaseCase& c : kCases) EXPECT_TRUE(seen.insert(static_cast<int>(c.ease)).second);
    EXPECT_EQ(seen.size(), static_cast<size_t>(engine::kEaseCount));
}

TEST(Ease, TimeOutsideThePassIsClamped) {
    for (int i = 0; i < engine::kEaseCount; ++i) {
        auto ease = static_cast<Ease>(i);
        SCOPED_TRACE(std::string(engine::EaseName(ease)));
        EXPECT_EQ(engine::Evaluate(ease, -3), engine::Evaluate(ease, 0));
        EXPECT_EQ(engine::Evaluate(ease, 7), engine::Evaluate(ease, 1));
        // NaN fails every ordered comparison, so an ordinary clamp can let it through. It has to
        // give the start value, as any time before the pass does.
        EXPECT_EQ(engine::Evaluate(ease, std::numeric_limits<float>::quiet_NaN()), engine::Evaluate(ease, 0));
    }
}

// The curves that neither overshoot nor oscillate never go back.
TEST(Ease, MonotonicCurvesNeverGoBack) {
    // Back, Elastic, Bounce, Spring, Shake and Punch are left out because they turn back by
    // design.
    const Ease monotonic[] = {Ease::Linear,  Ease::InQuad,    Ease::OutQuad,    Ease::InOutQuad,
                              Ease::InCubic, Ease::OutCubic,  Ease::InOutQuart, Ease::OutQuint,
                              Ease::InSine,  Ease::InOutSine, Ease::InExpo,     Ease::InOutExpo,
                              Ease::InCirc,  Ease::InOutCirc};
    for (Ease e : monotonic) {
        float previous = 0;
        for (int i = 1; i <= 200; ++i) {
            float v = engine::Evaluate(e, static_cast<float>(i) / 200);
            // The slack of one millionth allows for float rounding between neighbouring steps. The
            // assertion stops at the first drop, so one bad curve does not print up to 200
            // failures.
            ASSERT_GE(v, previous - 1e-6f) << engine::EaseName(e) << " at " << i;
            previous = v;
        }
    }
}

TEST(Ease, DataFilesNameTheCurves) {
    // Reading a curve needs only its name, so the context's object, asset and template hooks are
    // empty and exist just to make the class complete.
    struct NoContext : engine::ReadContext {
        void DeferReference(const engine::Json&, const engine::TypeInfo&,
                            std::function<void(engine::Object*)>) override {}
        std::shared_ptr<engine::Asset> LoadAsset(const engine::Json&, const engine::TypeInfo&) override {
            return {};
        }
        std::shared_ptr<const engine::Template> LoadTemplate(const engine::Json&) override { return {}; }
    } ctx;
    Ease e = Ease::Linear;
    engine::Codec<Ease>::Read(engine::Json("easeOutSine"), e, ctx);
    EXPECT_EQ(e, Ease::OutSine);
    engine::Codec<Ease>::Read(engine::Json("spring"), e, ctx);
    EXPECT_EQ(e, Ease::Spring);
    // An unknown name is an error for the loader to report, not a silent fall back to Linear.
    EXPECT_THROW(engine::Codec<Ease>::Read(engine::Json("wobbly"), e, ctx), engine::DataError);
}

}  // namespace
