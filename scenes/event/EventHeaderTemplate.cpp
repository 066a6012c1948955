// The event scene's top bar (back, the event's title and time left, info) in the event's title colours,
// and the player's stats under it: the score, the stars with the bar towards the next medal, the medal.
#include "challenges/EventScene.h"
#include "engine/Handle.h"
#include "engine/anim/Animator.h"
#include "platform/Localization.h"
#include "scenes/common/CommonTemplates.h"
#include "scenes/event/EventTemplates.h"
#include "widgets/NumberCounter.h"

namespace scenes {

namespace L = event_layout;

namespace {

// Builds the two strips at the top of the event screen and registers their parts with the scene.
// Texts, icons and backgrounds go into the scene's themed lists, through which the event's colours
// can reach them, while parts that change during play also get a field of their own. The medal and
// its effects are built switched off, so nothing is celebrated when the scene opens.
// BuildEventHeader is the entry point and runs both builders on the same canvas.
constexpr const char* kMedalState = "Celebrate";
constexpr float kMedalSeconds = 1.2f;

// A part missing from the themed lists would keep the colour given here, so a new icon or text in
// the bar has to be pushed as well.
void BuildTopBar(engine::UiNode& canvas, EventScene& scene) {
    const engine::Handle<EventScene> handle(&scene);
    canvas.Child("TopBar", [&](engine::UiNode& bar) {
        bar.Anchors({0, 1}, {1, 1}).Pivot({0.5f, 1}).Size(0, L::kTopBarHeight);
        scene.themedTitleBackgrounds.push_back(bar.Image(theme::kInk).Get<engine::Image>());
        engine::UiNode back = bar.Child("BackButton");
        // Half the size plus 40 leaves 40 units to the screen edge; the info button mirrors this
        // on the right.
        back.Anchor({0, 0.5f}).At(L::kBackSize / 2 + 40, 0).Size(L::kBackSize, L::kBackSize);
        scene.themedIcons.push_back(back.Image("Sprites/General/back").Get<engine::Image>());
        back.Button([handle] {
            if (EventScene* s = handle.Get())
                s->ButtonBack_OnClick();
        });
        engine::UiNode title = bar.Child("Title");
        // Fractions of the bar, so the title follows its width. At 1080 it runs from about 194 to
        // 886, between the back button, which ends at 160, and the info button, which starts at
        // 930.
        title.Anchors({0.18f, 0.42f}, {0.82f, 1}).Size(0, 0).Text("", L::kFontTitle, engine::Color::White());
        scene.titleText = title.NoRaycast().Get<engine::Text>();
        scene.themedTexts.push_back(scene.titleText);
        engine::UiNode clock = bar.Child("Clock");
        // The clock covers -178 to -122 around the middle and the time text starts at -120, so the
        // pair reads as one line.
        clock.Anchor({0.5f, 0}).At(-150, 70).Size(56, 56);
        scene.themedIcons.push_back(clock.Image("Sprites/General/clock").NoRaycast().Get<engine::Image>());
        engine::UiNode left = bar.Child("TimeLeft");
        left.Anchor({0.5f, 0}).At(30, 70).Size(300, 70);
        left.Text("", L::kFontBody, engine::Color::White()).NoRaycast();
        scene.timeLeftText = left.Get<engine::Text>();
        scene.themedTexts.push_back(scene.timeLeftText);
        engine::UiNode info = bar.Child("InfoButton");
        info.Anchor({1, 0.5f}).At(-L::kInfoSize / 2 - 40, 0).Size(L::kInfoSize, L::kInfoSize);
        scene.themedIcons.push_back(info.Image("Sprites/General/gift").Get<engine::Image>());
        info.Button([handle] {
            if (EventScene* s = handle.Get())
                s->ButtonInfo_OnClick();
        });
    });
}

// Shifted down by the top bar's height, the strip starts right where the bar ends. Both heights
// also enter kBoardTop, so changing either moves the board too.
void BuildStats(engine::UiNode& canvas, EventScene& scene) {
    canvas.Child("Stats", [&](engine::UiNode& stats) {
        stats.Anchors({0, 1}, {1, 1}).Pivot({0.5f, 1}).At(0, -L::kTopBarHeight).Size(0, L::kStatsHeight);
        scene.themedBackgrounds.push_back(stats.Image(theme::kBackground).NoRaycast().Get<engine::Image>());
        scene.statsContainer = stats.Get();
        // The score, on the left.
        engine::UiNode score = stats.Child("Score");
        score.Anchor({0.2f, 0.5f}).Size(340, 200);
        score.Child("Label")
            .Top(10, 60)
            .Text(platform::Localization::Translate("Events/score", "Score"), L::kFontSmall, theme::kInkSoft)
            .NoRaycast();
        engine::UiNode scoreValue = score.Child("Value");
        scoreValue.Bottom(20, 100).Text("0", L::kFontScore, theme::kInk).NoRaycast();
        // The counter is added to the node that already carries the text, here and for the star
        // count; the "0" is what shows until a value is set.
        scene.scoreNC = scoreValue.Add<NumberCounter>();
        // The stars, in the middle: the star of the current medal over the one of the next, the count
        // and the bar towards the next medal.
        engine::UiNode stars = stats.Child("Stars");
        // The group is 380 + 60 = 440 wide. The stars take 0 to 80 and 360 to 440, and the count,
        // 200 wide in the middle, takes 120 to 320, so the three don't touch.
        stars.Anchor({0.55f, 0.5f}).Size(L::kBarWidth + 60, 200);
        engine::UiNode starEmpty = stars.Child("StarEmpty");
        starEmpty.Anchor({0, 1})
            .At(L::kStarSize / 2, -L::kStarSize / 2 - 10)
            .Size(L::kStarSize, L::kStarSize);
        scene.starsEmptyImage =
            starEmpty.Image("Sprites/General/star_empty").PreserveAspect().NoRaycast().Get<engine::Image>();
        engine::UiNode starNext = stars.Child("StarCompleted");
        starNext.Anchor({1, 1})
            .At(-L::kStarSize / 2, -L::kStarSize / 2 - 10)
            .Size(L::kStarSize, L::kStarSize);
        scene.starsCompletedImage =
            starNext.Image("Sprites/General/star").PreserveAspect().NoRaycast().Get<engine::Image>();
        engine::UiNode count = stars.Child("Count");
        count.Anchor({0.5f, 1})
            .At(0, -L::kStarSize / 2 - 10)
            .Size(200, 80)
            .Text("0", L::kFontScore, theme::kInk)
            .NoRaycast();
        scene.starsNC = count.Add<NumberCounter>();
        engine::UiNode bar = stars.Child("Bar");
        bar.Anchor({0.5f, 0}).At(0, 50).Size(L::kBarWidth, L::kBarHeight);
        // BuildProgressBar adds a child of its own, so the slider sits on "Fill" inside "Bar", and
        // the coloured part is another "Fill" inside that one.
        scene.starsSlider = BuildProgressBar(bar, "Fill", L::kBarWidth, L::kBarHeight);
        // The medal, on the right, with its celebration.
        engine::UiNode medal = stats.Child("Medal");
        medal.Anchor({0.88f, 0.5f}).Size(L::kMedalSize, L::kMedalSize);
        medal.Child("VictoryEffects")
            .Size(L::kMedalSize * 1.5f, L::kMedalSize * 1.5f)
            .Image("Sprites/General/star", L::kStarFill.WithAlpha(0.6f))
            .NoRaycast()
            .Active(false);
        // Found by name, so this string must stay the same as the one given to Child above. The
        // effects come before the picture among the children and are therefore drawn behind it, at
        // 1.5 times its size.
        scene.victoryEffects = medal.Get()->FindChild("VictoryEffects");
        engine::UiNode medalPicture = medal.Child("MedalImage");
        medalPicture.Stretch().Image(engine::Color::White()).PreserveAspect().NoRaycast();
        // The image is disabled, not the object: without a medal picture it would show as a plain
        // white square.
        medalPicture.Get<engine::Image>()->SetEnabled(false);
        auto* animator = medalPicture.Add<engine::Animator>();
        animator->AddState(kMedalState, kMedalSeconds);
        animator->SetDefaultState(kMedalState);
        // The celebration is the default state, so the animator stays disabled until there is a
        // medal to celebrate.
        animator->SetEnabled(false);
        scene.medal = medalPicture.Get();
    });
}

}  // namespace

// Neither builder uses what the other made; they are tied together by the shared height constants
// alone.
void BuildEventHeader(engine::UiNode& canvas, EventScene& scene) {
    BuildTopBar(canvas, scene);
    BuildStats(canvas, scene);
}

}  // namespace scenes
