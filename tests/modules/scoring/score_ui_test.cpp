/*
 * Checks what a score label shows and when its animation plays as the score changes. LabelScene
 * wires a score manager, a text, and an animation group made of one half-second wait, and counts
 * how often the group completes. A change of the score writes the text at once and starts the
 * group, so the text can be read without running a frame, while the end of the animation needs
 * frames.
 */
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/text.h"
#include "framework/debug/debug.h"
#include "framework/ui_animation/ui_animation_group.h"
#include "framework/ui_animation/ui_delayed_call.h"
#include "modules/scoring/score_manager.h"
#include "modules/scoring/score_ui.h"
#include "modules/support/scene_fixture.h"

using Quorvix::Framework::UI_DelayedCall;
using Quorvix::Framework::UIAnimationGroup;
using Quorvix::Modules::ScoreManager;
using Quorvix::Modules::ScoreUI;

namespace {

// A score manager and a score label with a half-second "gained" animation.
struct LabelScene {
    explicit LabelScene(bool withLabel = true, bool withAnimation = true) {
        fixture.world.AddSubsystem<engine::TweenSystem>(fixture.world);
        score = fixture.AddManager<ScoreManager>();
        fixture.StartGameflow();
        auto* go = fixture.world.CreateObject("ScoreLabel");
        // The object stays off until the label's fields are filled in, so that ScoreUI finds its
        // text and animation when it is created.
        go->SetActive(false);
        if (withLabel) label = go->AddComponent<engine::Text>();
        if (withAnimation) {
            group = go->AddComponent<UIAnimationGroup>();
            auto* wait = go->AddComponent<UI_DelayedCall>();
            wait->delay = 0.5f;
            group->animations.emplace_back(wait);
            group->AddOnComplete(UIAnimationGroup::PlainCallback([this] { ++completions; }));
        }
        ui = go->AddComponent<ScoreUI>();
        ui->text = label;
        ui->onGainedScoreAnimation = group;
        go->SetActive(true);
    }
    // Adding 0.5 before the cast rounds to the nearest frame: 0.25 s gives 15.5, cut to 15 frames.
    void Seconds(float s) { fixture.Frames(static_cast<int>(s * 60 + 0.5f)); }

    modules_testing::SceneFixture fixture;
    ScoreManager* score = nullptr;
    engine::Text* label = nullptr;
    UIAnimationGroup* group = nullptr;
    ScoreUI* ui = nullptr;
    int completions = 0;
};

struct RoundCase {
    float score;
    const char* shown;
};
void PrintTo(const RoundCase& c, std::ostream* os) {
    *os << c.score << " -> " << c.shown;
}

}  // namespace

class ScoreUILabel : public testing::TestWithParam<RoundCase> {};

TEST_P(ScoreUILabel, ShowsTheNearestWholeNumberHalvesToEven) {
    LabelScene s;
    s.score->SetCurrentScore(GetParam().score);
    EXPECT_EQ(s.label->GetText(), GetParam().shown) << "score " << GetParam().score;
}

INSTANTIATE_TEST_SUITE_P(Cases, ScoreUILabel,
                         testing::Values(RoundCase{0.4f, "0"}, RoundCase{0.6f, "1"}, RoundCase{0.5f, "0"},
                                         RoundCase{1.5f, "2"}, RoundCase{2.5f, "2"}, RoundCase{3.5f, "4"},
                                         RoundCase{-2.5f, "-2"}, RoundCase{-3.6f, "-4"},
                                         RoundCase{-0.4f, "0"}, RoundCase{1234567.0f, "1234567"}));

TEST(ScoreUI, TheLabelIsFirstWrittenAtTheFirstChange) {
    LabelScene s;
    // The marker text would be overwritten if the label wrote the starting score by itself. It is
    // still there after two frames, so only a change writes it.
    s.label->SetText("untouched");
    s.fixture.Frames(2);
    EXPECT_EQ(s.label->GetText(), "untouched");
    s.score->AddScore(2);
    EXPECT_EQ(s.label->GetText(), "2");
}

TEST(ScoreUI, EveryChangePlaysTheAnimationButAChangeWhilePlayingDoesNotRestartIt) {
    LabelScene s;
    s.score->AddScore(1);
    EXPECT_TRUE(s.group->IsPlayingAnimation());
    s.Seconds(0.25f);
    s.score->MultiplyScore(1);  // a change, even without a new value
    // The total is now 0.6 s, past the half second counted from the first change. A restart at
    // 0.25 s would have moved the end to 0.75 s, leaving the group still playing with no
    // completion.
    s.Seconds(0.35f);
    EXPECT_EQ(s.completions, 1) << "the animation ran once, from the first change";
    EXPECT_FALSE(s.group->IsPlayingAnimation());

    s.score->SetCurrentScore(0);  // as a reset does
    EXPECT_TRUE(s.group->IsPlayingAnimation()) << "a later change plays it again";
    EXPECT_EQ(s.label->GetText(), "0");
}

TEST(ScoreUI, WithoutAScoreManagerReports) {
    modules_testing::SceneFixture fixture;
    fixture.StartGameflow();
    // The capture has to be in place before AddComponent, because the missing manager is reported
    // when the component is created.
    Quorvix::Debug::ScopedCapture capture;
    fixture.world.CreateObject("Label")->AddComponent<ScoreUI>();
    EXPECT_FALSE(capture.Messages(Quorvix::Debug::Severity::Error).empty());
}
