// Animated effects: the typing text, the sliding switch, the random pop and the spinners.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Tavrin.h"
#include "core/TavrinPrefs.h"
#include "engine/Headless.h"
#include "engine/Template.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilder.h"
#include "tests/core/LogTestSupport.h"
#include "widgets/AnimSpinAndScale.h"
#include "widgets/AnimatorHelper.h"
#include "widgets/HaloAnimator.h"
#include "widgets/LoadingCircle.h"
#include "widgets/ToggleHandler.h"
#include "widgets/TypewriterEffect.h"

namespace {

using engine::UiNode;

// Some checks sit 0.01 s from a boundary, such as 0.14 s and 0.16 s around the second character at
// 0.15 s, so a coarser step would blur them.
constexpr double kStep = 0.01;

struct EffectsFixture : ::testing::Test {
    engine::Headless app{kStep};
    pexla_test::LogCapture log;

    // The label and its rich-text flag are set before the effect is added, because the effect
    // looks for its Text, and warns about it, while it is being added.
    TypewriterEffect* MakeTypewriter(bool richText = true) {
        UiNode node(nullptr, "Typed");
        node.Text("", 40);
        node.Get<engine::Text>()->SetSupportRichText(richText);
        return node.Add<TypewriterEffect>();
    }
    static std::string Shown(TypewriterEffect* t) { return t->GetComponent<engine::Text>()->GetText(); }
    bool Warned(const std::string& text) const { return log.Has(platform::LogLevel::Warning, text); }
};

TEST_F(EffectsFixture, TypingShowsOneMoreCharacterEveryShareOfTheDuration) {
    TypewriterEffect* typed = MakeTypewriter();
    int completed = 0;
    typed->OnComplete.Add([&] { ++completed; });
    typed->SetText("0123456789");  // 10 characters in 1.5 s: one every 0.15 s.
    typed->Play();
    // Play shows the first character itself, before another frame has run.
    EXPECT_EQ(Shown(typed), "0");
    app.StepSeconds(0.14);
    EXPECT_EQ(Shown(typed), "0");
    app.StepSeconds(0.02);
    EXPECT_EQ(Shown(typed), "01");
    // 0.76 s have passed after this; 0.76 / 0.15 is just over 5, so five characters have joined
    // the first.
    app.StepSeconds(0.60);
    EXPECT_EQ(Shown(typed), "012345");
    app.StepSeconds(1.0);
    EXPECT_EQ(Shown(typed), "0123456789");
    EXPECT_EQ(completed, 1);
}

TEST_F(EffectsFixture, BoldAndColouredPassagesGrowInsideTheirTags) {
    // The label starts with rich text off, so the effect has to warn and switch it on itself.
    TypewriterEffect* typed = MakeTypewriter(false);
    EXPECT_TRUE(Warned("Lo habilitamos para el typewriter."));
    EXPECT_TRUE(typed->GetComponent<engine::Text>()->SupportRichText());
    typed->totalDuration = 0.6f;  // 6 visible characters: 0.1 s each.
    typed->SetText("a<b>bc</b><color=#f00>d</color>ef");
    std::vector<std::string> seen;
    typed->Play();
    seen.push_back(Shown(typed));
    // Five characters follow the first, so six steps leave one to spare. Only changes are
    // recorded: a step that adds nothing leaves no entry, while one that added two characters
    // would leave a gap in the list.
    for (int i = 0; i < 6; ++i) {
        app.StepSeconds(0.1);
        if (seen.back() != Shown(typed))
            seen.push_back(Shown(typed));
    }
    // Each partial text already carries its closing tag, so it is valid markup at every stage. A
    // pair of tags appears only together with its first character.
    const std::vector<std::string> expected = {"a",
                                               "a<b>b</b>",
                                               "a<b>bc</b>",
                                               "a<b>bc</b><color=#f00>d</color>",
                                               "a<b>bc</b><color=#f00>d</color>e",
                                               "a<b>bc</b><color=#f00>d</color>ef"};
    EXPECT_EQ(seen, expected);
}

TEST_F(EffectsFixture, MalformedTagsShowTheWholeTextAtOnce) {
    struct Case {
        const char* text;
        const char* warning;
    };
    // The messages all differ, so a warning logged by an earlier case cannot satisfy a later one.
    const Case cases[] = {
        {"ab<b>cd", "Malformed <b> tag, no closing </b> found."},
        {"ab<color=#fff cd", "Malformed <color> tag, no closing '>' found."},
        {"ab<color=#fff>cd", "Malformed <color> tag, no closing </color> found."},
    };
    for (const Case& c : cases) {
        TypewriterEffect* typed = MakeTypewriter();
        int completed = 0;
        typed->OnComplete.Add([&] { ++completed; });
        typed->SetText(c.text);
        typed->Play();
        app.StepSeconds(1.0);  // Two plain characters first, then the broken tag.
        // One second is less than the default run of 1.5 s, so the full text comes from giving up
        // on typing, not from reaching the end.
        EXPECT_EQ(Shown(typed), c.text);
        EXPECT_TRUE(Warned(c.warning)) << c.text;
        // Giving up still counts as finishing: a listener waiting on OnComplete is told, and told
        // once.
        EXPECT_EQ(completed, 1);
    }
}

TEST_F(EffectsFixture, OtherTagsAreTypedLikePlainTextAndEmptyInputIsRefused) {
    TypewriterEffect* typed = MakeTypewriter();
    typed->totalDuration = 0.2f;  // 2 visible characters, but 9 typed steps.
    typed->SetText("<i>ab</i>");
    typed->Play();
    // Only a and b share out the duration, 0.2 / 2 = 0.1 s a step, yet tag characters take steps
    // too. The ninth character comes at about 0.8 s, so typing is still on at 0.45 s and over at
    // 0.95 s.
    app.StepSeconds(0.45);
    EXPECT_TRUE(typed->IsTyping());
    app.StepSeconds(0.5);
    EXPECT_FALSE(typed->IsTyping());
    EXPECT_EQ(Shown(typed), "<i>ab</i>");

    typed->SetText("");
    EXPECT_TRUE(Warned("SetText() called with empty or null text"));
    // A refused text leaves the previous one in place instead of clearing it.
    EXPECT_EQ(typed->FullText(), "<i>ab</i>");
    TypewriterEffect* fresh = MakeTypewriter();
    fresh->Play();
    EXPECT_TRUE(Warned("Play() called but fullText is empty"));
    UiNode bare(nullptr, "Bare");
    auto* orphan = bare.Add<TypewriterEffect>();
    EXPECT_TRUE(Warned("No Text component found on Bare"));
    // With a text set, the missing label is the only thing left to stop Play.
    orphan->SetText("x");
    orphan->Play();
    EXPECT_TRUE(Warned("Play() called but uiText is null"));
}

// A switch of the given width whose lever is its first child.
ToggleHandler* MakeSwitch(const std::string& name, const std::string& key, float speed) {
    // The scope stays open until the function returns, so the fields assigned after Add are all
    // filled in by the time it closes.
    engine::BuildScope build;
    ToggleHandler* handler = nullptr;
    UiNode(nullptr, name).Size(200, 80).Image(engine::Color::White()).Children([&](UiNode& sw) {
        sw.Child("Lever").Size(80, 80);
        handler = sw.Add<ToggleHandler>();
        handler->prefKeyName = key;
        handler->speed = speed;
        handler->leverOffset = 10.0f;
        handler->backgroundColorOn = engine::Color(0, 1, 0);
        handler->backgroundColorOff = engine::Color(0.5f, 0.5f, 0.5f);
    });
    return handler;
}

TEST_F(EffectsFixture, SwitchSlidesInAQuarterSecondAtSpeedTwoEachOnItsOwnProgress) {
    // B finds a stored true and starts on; A has nothing stored and starts off.
    TavrinPrefs::SetBool("sw_b", true, false);
    ToggleHandler* a = MakeSwitch("A", "sw_a", 2.0f);
    ToggleHandler* b = MakeSwitch("B", "sw_b", 2.0f);
    app.Step(1);
    EXPECT_FALSE(a->IsOn());
    EXPECT_TRUE(b->IsOn());
    EXPECT_FLOAT_EQ(a->OnPosX(), 50.0f);  // 200 / 2 - 80 / 2 - 10.
    EXPECT_FLOAT_EQ(a->OffPosX(), -50.0f);
    auto* leverA = a->GetObject()->Child(0)->GetComponent<engine::RectTransform>();
    EXPECT_FLOAT_EQ(leverA->AnchoredPosition().x, -50.0f);
    EXPECT_EQ(b->GetComponent<engine::Image>()->GetColor(), engine::Color(0, 1, 0));

    a->DoSwitching();
    // A full slide takes 0.25 s, so 0.1 s brings A to about 0.4, above the bound of 0.35.
    app.StepSeconds(0.1);
    b->DoSwitching();  // Starts while the other is half way: its own progress starts at 0.
    EXPECT_GT(a->Progress(), 0.35f);
    EXPECT_FLOAT_EQ(b->Progress(), 0.0f);
    // A has now run 0.26 s and is done, while B has run only 0.16 s. The next 0.12 s bring B to
    // 0.28 s, past its own end.
    app.StepSeconds(0.16);
    EXPECT_FALSE(a->IsSwitching());
    EXPECT_TRUE(a->IsOn());
    EXPECT_TRUE(b->IsSwitching());
    EXPECT_FLOAT_EQ(leverA->AnchoredPosition().x, 50.0f);
    app.StepSeconds(0.12);
    EXPECT_FALSE(b->IsSwitching());
    EXPECT_FALSE(b->IsOn());
    EXPECT_FALSE(TavrinPrefs::GetBool("sw_a", false));  // The owner of the preference writes it.
}

TEST_F(EffectsFixture, SwitchWithoutPreferenceKeyIsReported) {
    // The flag is static and outlives the test, so it is put back below. EXPECT rather than ASSERT
    // keeps that line reachable when the check fails.
    Tavrin::TEST_MODE = true;
    MakeSwitch("C", "", 1.0f);
    EXPECT_TRUE(log.Has(platform::LogLevel::Error, "Player Pref Name Undefined!"));
    Tavrin::TEST_MODE = false;
}

TEST_F(EffectsFixture, PopTurnsOnceWhileItGrowsAndShrinksBack) {
    AnimSpinAndScale* pop = nullptr;
    {
        engine::BuildScope build;
        UiNode node(nullptr, "Pop");
        pop = node.Add<AnimSpinAndScale>();
        // Equal minimum and maximum leave the random ranges a single value, which makes the curve
        // predictable.
        pop->minDelay = pop->maxDelay = 0.0f;
        pop->minDuration = pop->maxDuration = 1.0f;
        pop->minScale = pop->maxScale = 1.0f;
    }
    auto* rect = pop->GetComponent<engine::RectTransform>();
    // Over the 1 s turn the angle is 360 times the time, and the scale climbs to 1 at half time
    // and falls back: 0.25 s gives 90 degrees and 0.5.
    app.StepSeconds(0.25);
    EXPECT_NEAR(rect->LocalScale().x, 0.5f, 0.05f);
    EXPECT_NEAR(rect->LocalRotationZ(), 90.0f, 8.0f);
    app.StepSeconds(0.25);
    EXPECT_NEAR(rect->LocalScale().x, 1.0f, 0.05f);
    EXPECT_NEAR(rect->LocalRotationZ(), 180.0f, 8.0f);
    // 0.95 s stops just short of the end, since with no delay the next turn could start right
    // after 1 s.
    app.StepSeconds(0.45);
    EXPECT_NEAR(rect->LocalScale().x, 0.1f, 0.05f);
    EXPECT_NEAR(rect->LocalRotationZ(), 342.0f, 8.0f);

    pop->StopAnimationLoop(true);
    EXPECT_FALSE(pop->IsLooping());
    EXPECT_FLOAT_EQ(rect->LocalScale().x, 1.0f);
    // Disabling hides the object by scaling it to 0, and enabling starts the loop again even after
    // an explicit stop.
    pop->SetEnabled(false);
    EXPECT_FLOAT_EQ(rect->LocalScale().x, 0.0f);
    pop->SetEnabled(true);
    EXPECT_TRUE(pop->IsLooping());
}

TEST_F(EffectsFixture, SpinnerHaloAndAnimatorSwitch) {
    UiNode spinner(nullptr, "Spinner");
    spinner.Image(engine::Color::White());
    spinner.Add<LoadingCircle>();
    UiNode halo(nullptr, "Halo");
    halo.Scale(2.0f);
    halo.Add<HaloAnimator>();
    auto* animator = halo.Add<engine::Animator>();
    auto* helper = halo.Add<AnimatorHelper>();
    app.StepSeconds(0.5);
    // The spinner turns by -200 degrees a second; the angle is read back between 0 and 360, so
    // -100 shows as 260.
    EXPECT_NEAR(spinner.Rect()->LocalRotationZ(), 360.0f - 100.0f, 1.0f);
    EXPECT_NEAR(halo.Rect()->LocalRotationZ(), 10.0f, 0.5f);
    const float s = halo.Rect()->LocalScale().x;
    // The pulse stays within a tenth of the node's own scale of 2, not of 1; the small slack
    // absorbs float rounding.
    EXPECT_GE(s, 1.8f - 1e-4);
    EXPECT_LE(s, 2.2f + 1e-4);
    helper->DisableAnimator();
    EXPECT_FALSE(animator->IsEnabled());
}

}  // namespace
