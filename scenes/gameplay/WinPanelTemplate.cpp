// The win dialog: title, three stars with their fireworks, the total (or its breakdown), the difficulty,
// time, wrong digits and booster, and the buttons: the way of play's exit slots, next level, restart and
// the breakdown.
#include <string>
#include <utility>

#include "board/GamePlayExit.h"
#include "board/Pause_Panel.h"
#include "board/WinPanel.h"
#include "engine/ui/Image.h"
#include "platform/Localization.h"
#include "scenes/gameplay/GameplayLayout.h"
#include "scenes/gameplay/GameplayTemplates.h"
#include "scenes/main_menu/PanelWidgets.h"
#include "widgets/NumberCounter.h"

namespace gameplay_templates {

namespace {

using L = platform::Localization;
namespace layout = gameplay_layout;

// Builds the win dialog as one hidden tree and hands its pieces to the WinPanel on the root, which
// holds the texts, counters, stars and buttons through its fields. The small helpers each lay out
// one button or one labelled row, and BuildWinPanel stacks their results by fixed offsets. Several
// pieces are built on the same spot as alternatives: the short score and its breakdown share a
// band, and five of the buttons share two slots. Clicks go to GamePlayExit, to WinPanel itself or,
// for the next level, to the pause panel passed in.
constexpr float kStarsTop = 300.0f;
constexpr float kScoreTop = 470.0f;
constexpr float kInfoTop = 820.0f;
constexpr float kRejectedDetailTop = 730.0f;
// Measured up from the box's bottom edge, unlike the offsets above, which run down from its top.
constexpr float kButtonsBottom = theme::kMargin;

// Places a button by its centre line x, relative to the box's middle, and by its lower edge
// fromBottom. Half the row height is added because At positions the centre: with a row height of
// 100, a fromBottom of 40 gives a centre at 90.
engine::UiNode DialogButton(engine::UiNode& box, const std::string& name, float x, float fromBottom,
                            const std::string& label, std::function<void()> onClick, bool primary) {
    engine::UiNode button = box.Child(name);
    button.Anchor({0.5f, 0.0f})
        .At(x, fromBottom + scenes::panel::kRowHeight / 2)
        .Size(layout::kDialogButtonWidth, scenes::panel::kRowHeight)
        .Image(theme::kButtonSprite, primary ? theme::kAccent : layout::kSecondaryButton)
        .Sliced()
        .Button(std::move(onClick));
    // The label covers the whole button, so it must not take raycasts, or it would catch the taps
    // meant for the button.
    button.Child("Label")
        .Stretch()
        .Text(label, theme::kFontBody, primary ? theme::kAccentText : layout::kSecondaryButtonText)
        .NoRaycast();
    return button;
}

// A label on the left of the row and its value on the right.
engine::Text* InfoRow(engine::UiNode& parent, const std::string& name, int row, const std::string& label) {
    engine::UiNode line = parent.Child(name);
    // Rows are placed by their centres, hence the half: row 0 sits 0.5 row heights below the
    // parent's top and row 3 sits 3.5. The parent therefore has to be as tall as its number of
    // rows.
    line.Anchor({0.5f, 1.0f})
        .At(0, -(static_cast<float>(row) + 0.5f) * layout::kInfoRowHeight)
        .Size(theme::kDialogWidth - 2 * theme::kMargin, layout::kInfoRowHeight);
    line.Child("Label")
        .Stretch()
        .Text(label, theme::kFontSmall, theme::kInkSoft, engine::TextAnchor::MiddleLeft)
        .NoRaycast();
    // Label and value both stretch over the full line and are kept apart only by their alignment,
    // so a long pair can run into each other. The value starts empty and the caller keeps the
    // returned text to fill it.
    return line.Child("Value")
        .Stretch()
        .Text("", theme::kFontSmall, theme::kInk, engine::TextAnchor::MiddleRight)
        .NoRaycast()
        .Get<engine::Text>();
}

// An InfoRow whose value text also gets a NumberCounter on the same object, with the counter
// pointed at that text.
NumberCounter* CounterRow(engine::UiNode& parent, const std::string& name, int row,
                          const std::string& label) {
    engine::Text* value = InfoRow(parent, name, row, label);
    auto* counter = value->GetObject()->AddComponent<NumberCounter>();
    counter->text = value;
    return counter;
}

}  // namespace

WinPanel* BuildWinPanel(engine::UiNode& dialogs, Pause_Panel* pausePanel) {
    namespace panel = scenes::panel;
    engine::UiNode root = panel::Modal(dialogs, "WinPanel", layout::kWinPanelHeight, "");
    auto* win = root.Add<WinPanel>();
    auto* exit = root.Add<GamePlayExit>();
    // The lookups of "Panel" here and "Title" below depend on the names panel::Modal gives its
    // children; the results are used without a null check, so a rename there must be followed
    // here.
    engine::UiNode box(*root.Get()->FindChild("Panel"));
    win->title = box.Get()->FindChild("Title")->GetComponent<engine::Text>();

    const float starX[3] = {0.0f, -layout::kStarSpacing, layout::kStarSpacing};  // Entry 0 is the middle.
    // The fireworks get a loop of their own so that all three come before the first star among the
    // box's children. Index i means the same place in both loops: 0 middle, 1 left, 2 right, the
    // outer two lower by kStarOuterDrop.
    for (int i = 0; i < 3; ++i) {
        const float y = -(kStarsTop + (i == 0 ? 0.0f : layout::kStarOuterDrop));
        const std::string n = std::to_string(i);
        win->fireworks[static_cast<std::size_t>(i)] = box.Child("Firework" + n)
                                                          .Anchor({0.5f, 1.0f})
                                                          .At(starX[i], y)
                                                          .Size(layout::kFireworkSide, layout::kFireworkSide)
                                                          .Image(WinPanel::STAR_SPRITE, layout::kFirework)
                                                          .PreserveAspect()
                                                          .NoRaycast()
                                                          .Get();
    }
    for (int i = 0; i < 3; ++i) {
        const float y = -(kStarsTop + (i == 0 ? 0.0f : layout::kStarOuterDrop));
        win->stars[static_cast<std::size_t>(i)] = box.Child("Star" + std::to_string(i))
                                                      .Anchor({0.5f, 1.0f})
                                                      .At(starX[i], y)
                                                      .Size(layout::kStarSide, layout::kStarSide)
                                                      .Image(WinPanel::STAR_SPRITE)
                                                      .PreserveAspect()
                                                      .NoRaycast()
                                                      .Get<engine::Image>();
    }

    // Spans 470 to 670: a 60 high label, then the 140 high total.
    engine::UiNode resume = box.Child("ScoreResume");
    resume.Top(kScoreTop, 200);
    resume.Child("Label")
        .Top(0, 60)
        .Text(L::Translate("Gameboard/GameOver/score", "Score"), theme::kFontSmall, theme::kInkSoft)
        .NoRaycast();
    engine::Text* total = resume.Child("Total")
                              .Top(60, 140)
                              .Text("0", static_cast<int>(layout::kScoreFontSize), theme::kInk)
                              .NoRaycast()
                              .Get<engine::Text>();
    auto* totalCounter = total->GetObject()->AddComponent<NumberCounter>();
    totalCounter->text = total;
    // Counter 0 is the short view's total; the breakdown below fills 1 to 5, so the array needs
    // six entries.
    win->animatedScoreCounters[0] = totalCounter;
    win->scoreResumePanel = resume.Get();
    // Starts at 670, right under the short score, and ends at 730, where the detailed rejection
    // text begins.
    win->scoreRejected = box.Child("ScoreRejected")
                             .Top(kScoreTop + 200, 60)
                             .Text(L::Translate("Gameboard/GameOver/scoreRejected", "Score not counted"),
                                   theme::kFontSmall, theme::kWarning)
                             .NoRaycast()
                             .Active(false)
                             .Get();

    // Starts at 450 and so covers the same band as ScoreResume, which is why it begins hidden; the
    // two are not meant to show together.
    engine::UiNode details = box.Child("ScoreDetails");
    details.Top(kScoreTop - 20, layout::kInfoRowHeight * 5);
    const std::pair<const char*, const char*> parts[5] = {{"Gameboard/GameOver/scoreBase", "Base"},
                                                          {"Gameboard/GameOver/scoreTime", "Time bonus"},
                                                          {"Gameboard/GameOver/scoreLives", "Lives bonus"},
                                                          {"Gameboard/GameOver/scoreBooster", "Booster"},
                                                          {"Gameboard/GameOver/scoreTotal", "Total"}};
    // The order of parts sets both the row and the counter: i = 0 gives "Part1" in row 0 and
    // counter 1, i = 4 gives the breakdown's own total in counter 5.
    for (int i = 0; i < 5; ++i)
        win->animatedScoreCounters[static_cast<std::size_t>(i + 1)] = CounterRow(
            details, "Part" + std::to_string(i + 1), i, L::Translate(parts[i].first, parts[i].second));
    details.Active(false);
    win->scoreDetailsPanel = details.Get();

    engine::UiNode info = box.Child("Info");
    // The factor 4 has to match the number of InfoRow calls below.
    info.Top(kInfoTop, layout::kInfoRowHeight * 4);
    win->difficulty =
        InfoRow(info, "Difficulty", 0, L::Translate("Gameboard/GameOver/difficulty", "Difficulty"));
    win->time = InfoRow(info, "Time", 1, L::Translate("Gameboard/GameOver/time", "Time"));
    win->errors = InfoRow(info, "Errors", 2, L::Translate("Gameboard/GameOver/errors", "Mistakes"));
    win->booster = InfoRow(info, "Booster", 3, L::Translate("Gameboard/GameOver/booster", "Booster"));

    // Centres of two columns with the gap between them: a width of 400 and a gap of 20 give -210
    // and 210, so the buttons end at -10 and start at 10.
    const float left = -(layout::kDialogButtonWidth + layout::kDialogButtonGap) / 2;
    const float right = -left;
    const float row0 = kButtonsBottom;
    const float row1 = kButtonsBottom + panel::kRowHeight + panel::kRowGap;
    const auto leave = panel::Call(exit, &GamePlayExit::Exit_OnClick);
    // The click handler outlives this call, so it keeps handles and looks both objects up again
    // when tapped.
    const engine::Handle<Pause_Panel> pause(pausePanel);
    const engine::Handle<engine::Object> self(root.Get());
    // Hides the dialog before asking the pause panel for the next game. If the pause panel is gone
    // by then, the dialog still closes and nothing else happens.
    const auto next = [pause, self] {
        if (engine::Object* o = self.Get())
            o->SetActive(false);
        if (Pause_Panel* p = pause.Get())
            p->BtnNext_OnClick(false);
    };
    // The position in this list is the index WinPanel sees, so the order must not change on its
    // own. Levels, Menu and Event share the lower left slot, Next and Why the lower right; showing
    // two from one slot would stack them.
    win->buttons = {
        DialogButton(box, "LevelsButton", left, row0, L::Translate("Gameboard/GameOver/levels", "Levels"),
                     leave, false)
            .Get(),
        DialogButton(box, "MenuButton", left, row0, L::Translate("Gameboard/GameOver/menu", "Menu"), leave,
                     false)
            .Get(),
        DialogButton(box, "NextButton", right, row0, L::Translate("Gameboard/GameOver/next", "Next"), next,
                     true)
            .Get(),
        DialogButton(box, "EventButton", left, row0, L::Translate("Gameboard/GameOver/event", "Event"), leave,
                     false)
            .Get(),
        DialogButton(box, "WhyButton", right, row0, L::Translate("Gameboard/GameOver/whyRejected", "Why?"),
                     panel::Call(win, &WinPanel::ShowScoreDetail), false)
            .Get()};
    // Restart and Details have the upper row to themselves and are not in win->buttons, so code
    // walking that list does not touch them.
    DialogButton(box, "RestartButton", left, row1, L::Translate("Gameboard/GameOver/restart", "Restart"),
                 panel::Call(win, &WinPanel::BtnRestart_OnClick), false);
    DialogButton(box, "DetailsButton", right, row1, L::Translate("Gameboard/GameOver/details", "Details"),
                 panel::Call(win, &WinPanel::ShowScoreDetail), false);
    // Runs from 730 to 810, just above the info rows at 820.
    win->scoreRejectedDetail = box.Child("ScoreRejectedDetail")
                                   .Top(kRejectedDetailTop, 80)
                                   .Text(L::Translate("Gameboard/GameOver/scoreRejectedDetail",
                                                      "This score did not pass the event's checks."),
                                         theme::kFontSmall, theme::kWarning)
                                   .NoRaycast()
                                   .Active(false)
                                   .Get();

    // Hides the whole tree through its root; the pieces keep their own active flags for when the
    // root is shown.
    root.Active(false);
    return win;
}

}  // namespace gameplay_templates
