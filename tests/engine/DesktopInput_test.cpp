// A desktop's input: a mouse press and release is a tap; a drag over a scroll view moves its content and
// flings it, without pressing what it started on; the wheel scrolls; a press on a slider sets its value
// and a drag moves it; digit and arrow keys reach the game as key events; audio sources tell the sound
// output what to play.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Headless.h"
#include "engine/Input.h"
#include "engine/Object.h"
#include "engine/anim/AudioSource.h"
#include "engine/audio/AudioOutput.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/KeyShortcut.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"

namespace {

using engine::Input;
using engine::Object;
using engine::PointerPhase;
using engine::RectTransform;
using engine::Vector2;

Object* Node(Object* parent, const std::string& name, float x, float y, float w, float h) {
    Object* o = parent->CreateChild(name);
    auto* rt = o->AddComponent<RectTransform>();
    rt->SetAnchors({0, 0}, {0, 0});
    rt->SetPivot({0, 0});
    rt->SetAnchoredPosition({x, y});
    rt->SetSizeDelta({w, h});
    o->AddComponent<engine::Image>();
    return o;
}

class ScrollList : public ::testing::Test {
  protected:
    void SetUp() override {
        Object* canvas = Object::Create("Canvas");
        canvas->AddComponent<RectTransform>();
        canvas->AddComponent<engine::CanvasScaler>();
        canvas->AddComponent<engine::Canvas>();
        Object* view = Node(canvas, "View", 100, 400, 800, 1000);
        view->AddComponent<engine::Mask>();
        scroll = view->AddComponent<engine::ScrollRect>();
        scroll->SetHorizontal(false);
        scroll->SetMovementType(engine::ScrollRect::MovementType::Clamped);
        content = Node(view, "Content", 0, -2000, 800, 3000)->GetComponent<RectTransform>();
        scroll->SetContent(content);
        auto* item = Node(content->GetObject(), "Item", 0, 2600, 800, 200)->AddComponent<engine::Button>();
        item->OnClick().Add([this] { ++clicks; });
        app.Step(1);
    }
    void Gesture(PointerPhase phase, float x, float y) {
        Input::PointerEvent(phase, x, y);
        app.Step(1);
    }
    engine::Headless app;
    engine::ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    int clicks = 0;
};

TEST_F(ScrollList, APressAndReleaseInPlaceIsATapOnRelease) {
    Gesture(PointerPhase::Down, 500, 1100);  // On the item.
    EXPECT_EQ(clicks, 0);
    Gesture(PointerPhase::Move, 503, 1102);  // A hand's tremor stays a tap.
    Gesture(PointerPhase::Up, 503, 1102);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(content->AnchoredPosition().y, -2000.0f);
}

TEST_F(ScrollList, ADragMovesTheContentWithThePointerAndFlingsItOnRelease) {
    Gesture(PointerPhase::Down, 500, 1050);  // On the item.
    for (int i = 1; i <= 10; ++i)
        Gesture(PointerPhase::Move, 500, 1050 + 30.0f * i);
    EXPECT_FLOAT_EQ(content->AnchoredPosition().y, -1700.0f);
    EXPECT_TRUE(scroll->IsDragging());
    Gesture(PointerPhase::Up, 500, 1350);
    EXPECT_EQ(clicks, 0);  // The drag started on the item but pressed nothing.
    const float released = content->AnchoredPosition().y;
    app.Step(10);
    EXPECT_GT(content->AnchoredPosition().y, released);  // It keeps going...
    app.Step(600);
    EXPECT_LE(content->AnchoredPosition().y, 0.0f);  // ...and stops at the end of its travel.
    EXPECT_EQ(scroll->Velocity(), Vector2::Zero());
}

TEST_F(ScrollList, TheWheelScrollsTheViewUnderThePointer) {
    Input::Wheel(500, 700, 0, -2);  // Two notches down: the content comes up.
    app.Step(1);
    EXPECT_FLOAT_EQ(content->AnchoredPosition().y, -2000.0f + 2 * engine::ScrollRect::kWheelStep);
    Input::Wheel(500, 700, 0, 50);  // Far up: clamped at the top.
    app.Step(1);
    EXPECT_FLOAT_EQ(content->AnchoredPosition().y, -2000.0f);
    Input::Wheel(50, 50, 0, -2);  // Outside the view: nothing.
    app.Step(1);
    EXPECT_FLOAT_EQ(content->AnchoredPosition().y, -2000.0f);
}

TEST(DesktopSlider, APressSetsTheValueUnderThePointerAndADragMovesIt) {
    engine::Headless app;
    Object* canvas = Object::Create("Canvas");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<engine::CanvasScaler>();
    canvas->AddComponent<engine::Canvas>();
    int taps = 0;
    Node(canvas, "Behind", 0, 0, 1080, 1920)->AddComponent<engine::Button>()->OnClick().Add([&taps] {
        ++taps;
    });
    Object* bar = Node(canvas, "Difficulty", 100, 800, 500, 40);  // Six whole steps, 100 px apart.
    auto* slider = bar->AddComponent<engine::Slider>();
    slider->SetMaxValue(5.0f);
    slider->SetWholeNumbers(true);
    std::vector<float> values;
    slider->OnValueChanged().Add([&values](float v) { values.push_back(v); });
    app.Step(1);

    Input::PointerEvent(PointerPhase::Down, 310, 820);  // 0.42 of the way: step 2.
    app.Step(1);
    EXPECT_EQ(slider->Value(), 2.0f);
    Input::PointerEvent(PointerPhase::Move, 480, 900);  // Dragged off the bar: the value still follows.
    Input::PointerEvent(PointerPhase::Move, 900, 900);  // Past the end: held at the maximum.
    Input::PointerEvent(PointerPhase::Up, 900, 900);
    app.Step(1);
    EXPECT_EQ(slider->Value(), 5.0f);
    EXPECT_EQ(values, (std::vector<float>{2.0f, 4.0f, 5.0f}));

    slider->SetInteractable(false);  // Not to be used: the press is an ordinary tap on what lies there.
    Input::PointerEvent(PointerPhase::Down, 110, 820);
    Input::PointerEvent(PointerPhase::Up, 110, 820);
    app.Step(1);
    EXPECT_EQ(slider->Value(), 5.0f);
    EXPECT_EQ(taps, 0);  // The bar's own graphic caught it.
}

TEST(DesktopKeys, DigitsAndArrowsRaiseKeyEventsInTheFrameTheyGoDown) {
    engine::Headless app;
    std::vector<engine::KeyCode> pressed;
    Input::KeyPressed().Add([&pressed](engine::KeyCode key) { pressed.push_back(key); });
    Input::PressKey(engine::KeyCode::Digit5);
    Input::PressKey(engine::KeyCode::Left);
    app.Step(1);
    EXPECT_TRUE(Input::GetKeyDown(engine::KeyCode::Digit5));
    app.Step(1);
    EXPECT_FALSE(Input::GetKeyDown(engine::KeyCode::Digit5));
    EXPECT_TRUE(Input::GetKey(engine::KeyCode::Digit5));  // Held until released: no second event.
    Input::ReleaseKey(engine::KeyCode::Digit5);
    Input::TapKey(engine::KeyCode::Digit5);
    app.Step(2);
    EXPECT_EQ(pressed, (std::vector<engine::KeyCode>{engine::KeyCode::Digit5, engine::KeyCode::Left,
                                                     engine::KeyCode::Digit5}));
    EXPECT_EQ(engine::DigitOf(engine::KeyCode::Digit1), 1);
    EXPECT_EQ(engine::DigitOf(engine::KeyCode::Digit9), 9);
    EXPECT_EQ(engine::DigitOf(engine::KeyCode::Up), 0);
}

// Records what the sources ask of the output.
class RecordingOutput : public engine::AudioOutput {
  public:
    void Play(const void*, const engine::AudioClip& clip, float volume, bool loop) override {
        log.push_back("play " + clip.name + " " + std::to_string(volume) + (loop ? " loop" : ""));
    }
    void PlayOneShot(const void*, const engine::AudioClip& clip, float volume) override {
        log.push_back("shot " + clip.name + " " + std::to_string(volume));
    }
    void Stop(const void*) override { log.push_back("stop"); }
    void SetVolume(const void*, float volume) override { log.push_back("volume " + std::to_string(volume)); }
    void SetPaused(bool) override {}
    std::vector<std::string> log;
};

TEST(AudioOutput, SourcesTellTheOutputWhatToPlayAtWhatVolume) {
    engine::Headless app;
    RecordingOutput out;
    engine::AudioOutput::SetCurrent(&out);
    Object* o = Object::Create("Sound");
    auto* source = o->AddComponent<engine::AudioSource>();
    source->SetPlayOnAwake(false);
    source->SetClip({"menu_music", 20.0f});
    source->SetLoop(true);
    source->SetVolume(0.5f);
    source->Play();
    source->SetMute(true);
    source->PlayOneShot({"click", 0.1f}, 0.5f);
    source->SetMute(false);
    source->Stop();
    source->Stop();  // Nothing plays any more: nothing to tell.
    engine::Destroy(o);
    engine::AudioOutput::SetCurrent(nullptr);
    EXPECT_EQ(out.log,
              (std::vector<std::string>{"volume 0.500000", "play menu_music 0.500000 loop", "volume 0.000000",
                                        "shot click 0.000000", "volume 0.500000", "stop", "stop"}));
}

}  // namespace

namespace {

TEST(KeyShortcut, AKeyPressesItsButtonUnlessSomethingCoversIt) {
    engine::Headless app;
    Object* canvas = Object::Create("Canvas");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<engine::CanvasScaler>();
    canvas->AddComponent<engine::Canvas>();
    Object* keyObject = Node(canvas, "Key5", 100, 100, 100, 150);
    auto* button = keyObject->AddComponent<engine::Button>();
    int presses = 0;
    button->OnClick().Add([&presses] { ++presses; });
    keyObject->AddComponent<engine::KeyShortcut>()->SetKey(engine::KeyCode::Digit5);
    Node(keyObject, "Label", 0, 0, 100, 150);  // Its label takes the hit and passes it up.

    Input::TapKey(engine::KeyCode::Digit5);
    Input::TapKey(engine::KeyCode::Digit4);  // Another key: not this button's.
    app.Step(2);
    EXPECT_EQ(presses, 1);

    button->SetInteractable(false);
    Input::TapKey(engine::KeyCode::Digit5);
    app.Step(2);
    button->SetInteractable(true);
    EXPECT_EQ(presses, 1);

    // A pop-up's blocker over the keypad: the key does what a tap would, nothing.
    Object* popup = Object::Create("Popup");
    popup->AddComponent<RectTransform>();
    popup->AddComponent<engine::CanvasScaler>();
    popup->AddComponent<engine::Canvas>()->SetSortingOrder(5);
    Object* blocker = Node(popup, "Blocker", 0, 0, 1080, 1920);
    Input::TapKey(engine::KeyCode::Digit5);
    app.Step(2);
    EXPECT_EQ(presses, 1);
    blocker->SetActive(false);
    Input::TapKey(engine::KeyCode::Digit5);
    app.Step(2);
    EXPECT_EQ(presses, 2);
}

}  // namespace
