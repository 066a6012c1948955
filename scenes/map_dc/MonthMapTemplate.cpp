// The twelve month maps: each a scrolling picture of its own colours, with a dotted path that winds up
// from day 1 at the bottom to day 31 at the top, the day buttons on it and the next-day countdown marker.
#include <array>
#include <cmath>
#include <string>

#include "challenges/NextDayCountdown.h"
#include "engine/Object.h"
#include "engine/ui/Mask.h"
#include "engine/ui/Resources.h"
#include "engine/ui/ScrollRect.h"
#include "map/MapDCController.h"
#include "map/MapDCDayButton.h"
#include "scenes/map_dc/MapDCTemplates.h"

namespace scenes {

namespace {

namespace L = map_dc_layout;

constexpr const char* kDaySprite = "Sprites/map_dc/day";
constexpr const char* kActiveSprite = "Sprites/map_dc/day_active";
constexpr const char* kStarsSprite = "Sprites/map_dc/stars";  // + 1 to 3.
constexpr const char* kLockSprite = "Sprites/General/lock";
constexpr const char* kClockSprite = "Sprites/General/clock";
// Day buttons are built up to 31 for every month, whatever its real length.
constexpr int kDays = 31;

// One month's look: sky and ground colours, the path's colour, and how it winds (half-width in the
// reference layout, turns per day, starting phase).
struct MonthStyle {
    engine::Color sky;
    engine::Color ground;
    engine::Color path;
    float amplitude;
    float frequency;
    float phase;
};

// Indexed by month minus one, so the order of the rows matters: row 0 is January.
constexpr std::array<MonthStyle, 12> kMonths = {{
    {{0.78f, 0.88f, 0.97f}, {0.93f, 0.96f, 1.00f}, {0.55f, 0.66f, 0.82f}, 300, 0.42f, 0.0f},  // January:
                                                                                              // snow.
    {{0.98f, 0.84f, 0.88f}, {1.00f, 0.93f, 0.95f}, {0.85f, 0.45f, 0.55f}, 280, 0.50f, 1.2f},  // February.
    {{0.80f, 0.93f, 0.80f}, {0.92f, 0.98f, 0.88f}, {0.40f, 0.65f, 0.40f}, 320, 0.38f, 2.0f},  // March.
    {{0.83f, 0.92f, 0.99f}, {0.88f, 0.97f, 0.86f}, {0.45f, 0.60f, 0.85f}, 260, 0.55f, 0.6f},  // April.
    {{0.98f, 0.95f, 0.78f}, {0.90f, 0.97f, 0.80f}, {0.80f, 0.65f, 0.25f}, 330, 0.45f, 3.0f},  // May.
    {{0.75f, 0.92f, 0.95f}, {0.98f, 0.93f, 0.78f}, {0.20f, 0.60f, 0.70f}, 300, 0.35f, 1.5f},  // June.
    {{0.60f, 0.85f, 0.98f}, {0.99f, 0.90f, 0.70f}, {0.15f, 0.50f, 0.80f}, 340, 0.48f, 0.3f},  // July.
    {{0.99f, 0.87f, 0.70f}, {0.98f, 0.95f, 0.80f}, {0.85f, 0.50f, 0.25f}, 290, 0.40f, 2.6f},  // August.
    {{0.93f, 0.86f, 0.74f}, {0.96f, 0.92f, 0.84f}, {0.70f, 0.45f, 0.25f}, 310, 0.52f, 1.0f},  // September.
    {{0.98f, 0.78f, 0.60f}, {0.99f, 0.90f, 0.78f}, {0.75f, 0.35f, 0.15f}, 270, 0.46f, 2.2f},  // October.
    {{0.80f, 0.76f, 0.72f}, {0.92f, 0.88f, 0.84f}, {0.50f, 0.40f, 0.35f}, 320, 0.36f, 0.8f},  // November.
    {{0.70f, 0.80f, 0.92f}, {0.95f, 0.97f, 1.00f}, {0.75f, 0.20f, 0.25f}, 300, 0.44f, 1.8f},  // December.
}};

// Gives a day's centre relative to the content's bottom centre. The day is a float so that the
// path's dots can fall between two days on the same curve. The sine takes radians, so January's
// 0.42 a day makes a full wave in about 15 days. January's day 1 lies at (0, 220), day 2 at about
// (122, 350), and day 31 is 4120 high, inside the 4300 of the content.
engine::Vector2 DayPlace(const MonthStyle& style, float day) {
    return {style.amplitude * std::sin((day - 1.0f) * style.frequency + style.phase),
            L::kFirstDayY + (day - 1.0f) * L::kDayPitch};
}

// Builds one day's node and wires its parts into the day button component. Only the face takes
// clicks; the other pictures and the number let them through to it.
void BuildDay(engine::UiNode& days, const MonthStyle& style, int day) {
    engine::UiNode node = days.Child("Day" + std::to_string(day));
    node.Anchor({0.5f, 0}).At(DayPlace(style, static_cast<float>(day))).Size(L::kDaySize, L::kDaySize);
    auto* button = node.Add<MapDCDayButton>();
    // Added before the face so that it lies behind it: at 190 against 150 units, the ring shows 20
    // units on each side.
    node.Child("Active")
        .Size(L::kActiveRingSize, L::kActiveRingSize)
        .Image(kActiveSprite)
        .NoRaycast()
        .Active(false);
    node.Child("Face").Stretch().Image(kDaySprite).Button();
    node.Child("Number").Stretch().Text("", L::kFontDay, L::kDayInk).NoRaycast();
    node.Child("Stars")
        .Anchor({0.5f, 0})
        .At(0, -8)
        .Size(L::kStarsWidth, L::kStarsHeight)
        .Image(std::string(kStarsSprite) + "3")
        .NoRaycast()
        .Active(false);
    node.Child("Lock")
        .Anchor({1, 1})
        .At(-20, -20)
        .Size(L::kLockSize, L::kLockSize)
        .Image(kLockSprite, theme::kInkSoft)
        .NoRaycast()
        .Active(false);
    engine::Object* root = node.Get();
    // The parts are looked up by the child names given above, so a renamed child must be renamed
    // here too. Active, Stars and Lock are already switched off, so the lookup has to reach
    // inactive children.
    button->activeMarker = root->FindChild("Active");
    button->button = root->FindChild("Face")->GetComponent<engine::Button>();
    button->numberText = root->FindChild("Number")->GetComponent<engine::Text>();
    button->starImage = root->FindChild("Stars")->GetComponent<engine::Image>();
    button->lockMarker = root->FindChild("Lock");
    // Sprite numbers start at 1 and the array at 0: index 0 holds the picture for one star, index
    // 2 the one for three.
    for (int n = 1; n <= 3; ++n)
        button->starSprites[static_cast<std::size_t>(n - 1)] =
            engine::Resources::LoadSprite(std::string(kStarsSprite) + std::to_string(n));
}

// Expects a month from 1 to 12, as the number indexes the table without a check. Children are
// added from back to front: ground, path, days, countdown. The controller is added first but gets
// its references at the end, when those nodes exist.
void BuildMonth(engine::Object& rootObject, int month112) {
    const MonthStyle& style = kMonths[static_cast<std::size_t>(month112 - 1)];
    engine::UiNode root(rootObject);
    root.Stretch();
    auto* controller = root.Add<MapDCController>();
    engine::UiNode viewport = root.Child("Viewport");
    // The mask's own picture stays visible because it is the sky; it fills the viewport and does
    // not scroll with the content.
    viewport.Stretch().Image(style.sky).Add<engine::Mask>()->SetShowMaskGraphic(true);
    engine::UiNode content = viewport.Child("Content");
    content.Anchors({0, 0}, {1, 0}).Pivot({0.5f, 0}).Size(0, L::kMapHeight);
    // The ground covers the lower 2365 of 4300 units, so the centres of days 1 to 17 lie over it
    // and the later ones over the sky.
    content.Child("Ground")
        .Anchors({0, 0}, {1, 0})
        .Pivot({0.5f, 0})
        .Size(0, L::kMapHeight * 0.55f)
        .Image(style.ground)
        .NoRaycast();
    // The path between the days: a dot every third of the way.
    engine::UiNode path = content.Child("Path");
    // Path and Days both stretch over the content, so their bottom centres coincide and DayPlace
    // gives the same spot in either.
    path.Stretch();
    // Makes 90 dots, from day 1 to day 30.67, so none goes beyond day 31. Step 4, for example, is
    // day 2.33 at a height of about 393. Each third dot falls on a day's centre and is covered by
    // its button.
    for (int step = 0; step < (kDays - 1) * 3; ++step) {
        const float day = 1.0f + static_cast<float>(step) / 3.0f;
        path.Child("Dot" + std::to_string(step))
            .Anchor({0.5f, 0})
            .At(DayPlace(style, day))
            .Size(L::kPathDot, L::kPathDot)
            .Image("Sprites/buttons/round", style.path)
            .NoRaycast();
    }
    engine::UiNode days = content.Child("Days");
    days.Stretch();
    for (int day = 1; day <= kDays; ++day)
        BuildDay(days, style, day);
    // The time left covers tomorrow's button (locked until then); the controller moves the marker there.
    engine::UiNode countdown = content.Child("NextDayCountdown");
    countdown.Anchor({0.5f, 0}).Size(L::kCountdownWidth, L::kCountdownHeight).Active(false);
    // The pieces are anchored to the marker's bottom edge and raised by half its height, 35 units,
    // which centres them in it.
    countdown.Child("Back")
        .Anchor({0.5f, 0})
        .At(0, L::kCountdownHeight / 2)
        .Size(L::kCountdownWidth, L::kCountdownHeight)
        .Image(theme::kButtonSprite, L::kCountdown)
        .Sliced()
        .NoRaycast();
    countdown.Child("Clock")
        .Anchor({0.5f, 0})
        .At(-L::kCountdownWidth / 2 + 40, L::kCountdownHeight / 2)
        .Size(50, 50)
        .Image(kClockSprite, L::kBarInk)
        .NoRaycast();
    engine::UiNode time = countdown.Child("Time");
    // The text box is 200 wide and shifted right by 24 to make room for the clock, so it runs from
    // -76 to 124 and ends 6 units before the background does.
    time.Anchor({0.5f, 0}).At(24, L::kCountdownHeight / 2).Size(L::kCountdownWidth - 60, L::kCountdownHeight);
    time.Text("", L::kFontSmall, L::kBarInk).NoRaycast();
    countdown.Add<NextDayCountdown>()->countdownText = time.Get<engine::Text>();

    // The scroll component sits on the viewport itself, and with horizontal movement off the
    // winding path only moves up and down.
    auto* scroll = viewport.Add<engine::ScrollRect>();
    scroll->SetContent(content.Rect());
    scroll->SetViewport(viewport.Rect());
    scroll->SetHorizontal(false);
    controller->buttonGroup = days.Get();
    controller->nextDayCountdown = countdown.Get();
    controller->sRect = scroll;
    controller->content = content.Rect();
}

}  // namespace

// The buffer holds exactly "MapDC", two digits and the terminator, which suits months 1 to 12. The
// builder captures the month by value, as it may run after this function has returned.
engine::Template MonthMapTemplate(int month112) {
    char name[8];
    std::snprintf(name, sizeof name, "MapDC%02d", month112);
    return engine::Template(name, [month112](engine::Object& root) { BuildMonth(root, month112); });
}

}  // namespace scenes
