// Animators, audio sources, particle effects and sprites keep their state: triggers move between states,
// a clip tells its end after its length, sources and effects play, stop and end, sprites come by path.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Headless.h"
#include "engine/Object.h"
#include "engine/Time.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AudioSource.h"
#include "engine/anim/ParticleEffect.h"
#include "engine/ui/Resources.h"

namespace {

using engine::Animator;
using engine::Object;

constexpr double kFrame = 0.125;

// A panel that switches itself off at the end of its closing clip, as closing panels do.
class ClosingPanel : public engine::Component {
  public:
    std::vector<std::string> log;

  protected:
    void Awake() override {
        GetComponent<Animator>()->OnClipEnd(
            "PanelClose",
            [this] {
                log.push_back("closed at frame " + std::to_string(engine::Time::FrameCount()));
                GetObject()->SetActive(false);
            },
            this);
    }
};

TEST(AnimAnimator, TriggerPlaysTheStateAndTheClipEndCallsBackAfterItsLength) {
    engine::Headless app(kFrame);
    Object* panel = Object::Create("Panel");
    auto* animator = panel->AddComponent<Animator>();
    animator->AddState("Open", 0.25f);
    animator->AddState("Close", 0.5f, false, "PanelClose");
    animator->AddTransition("Close", "Close");
    animator->SetDefaultState("Open");
    auto* closing = panel->AddComponent<ClosingPanel>();
    EXPECT_EQ(animator->CurrentStateName(), "Open");
    std::vector<std::string> ended;
    animator->ClipEnded().Add([&](const std::string& clip) { ended.push_back(clip); });

    app.Step(2);
    EXPECT_EQ(ended, std::vector<std::string>{"Open"});
    animator->SetTrigger("Close");
    EXPECT_TRUE(animator->IsTriggerSet("Close"));
    app.Step(1);  // Frame 3: the trigger is consumed and the state entered; it counts from frame 4.
    EXPECT_EQ(animator->CurrentStateName(), "Close");
    EXPECT_FALSE(animator->IsTriggerSet("Close"));
    app.Step(3);
    EXPECT_TRUE(closing->log.empty());
    app.Step(1);  // Four frames of 0.125 s: the clip's 0.5 s.
    EXPECT_EQ(closing->log, std::vector<std::string>{"closed at frame 7"});
    EXPECT_FALSE(panel->ActiveSelf());
    EXPECT_EQ(animator->TriggerLog(), std::vector<std::string>{"Close"});

    // Opened again, the animator starts over in its default state; bools are kept.
    animator->SetBool("active", true);
    animator->SetTrigger("Close");
    panel->SetActive(true);
    EXPECT_EQ(animator->CurrentStateName(), "Open");
    EXPECT_FALSE(animator->IsTriggerSet("Close"));
    EXPECT_TRUE(animator->GetBool("active"));
    EXPECT_FALSE(animator->GetBool("never set"));

    // A state played by name with a registered clip length loops when asked, telling each loop's end.
    animator->AddState("keypadHintCall", 0.25f, true);
    animator->Play("keypadHintCall");
    ended.clear();
    app.Step(5);
    EXPECT_EQ(ended, (std::vector<std::string>{"keypadHintCall", "keypadHintCall"}));
    animator->SetEnabled(false);  // A disabled animator holds.
    app.Step(4);
    EXPECT_EQ(ended.size(), 2u);
}

TEST(AnimAudio, SourcesKeepTheirPlayStateAndLogWhatWasPlayed) {
    engine::Headless app(kFrame);
    auto* source = Object::Create("SFX")->AddComponent<engine::AudioSource>();
    source->SetClip({"music_menu", 0.5f});
    source->SetVolume(0.8f);
    source->Play();
    EXPECT_TRUE(source->IsPlaying());
    engine::Time::SetTimeScale(0.0f);  // Sound runs on whatever the game's time scale.
    app.Step(4);
    EXPECT_FALSE(source->IsPlaying());

    source->SetLoop(true);
    source->Play();
    app.Step(10);
    EXPECT_TRUE(source->IsPlaying());
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());

    source->SetMute(true);
    source->PlayOneShot({"click", 0.25f}, 0.5f);
    EXPECT_TRUE(source->IsPlaying());
    app.Step(2);
    EXPECT_FALSE(source->IsPlaying());
    source->SetVolume(3.0f);
    EXPECT_EQ(source->Volume(), 1.0f);

    ASSERT_EQ(source->PlayLog().size(), 3u);
    EXPECT_EQ(source->PlayLog()[0].clip, "music_menu");
    EXPECT_FLOAT_EQ(source->PlayLog()[0].volume, 0.8f);
    EXPECT_EQ(source->PlayLog()[2].clip, "click");
    EXPECT_TRUE(source->PlayLog()[2].oneShot);
    EXPECT_EQ(source->PlayLog()[2].volume, 0.0f);  // Muted.

    source->GetObject()->SetActive(false);
    source->Play();  // A source that is not active plays nothing.
    EXPECT_FALSE(source->IsPlaying());
}

TEST(AnimParticles, EffectsPlayStopClearAndEndAfterTheirDuration) {
    engine::Headless app(kFrame);
    Object* root = Object::Create("HintEffect");
    auto* effect = root->AddComponent<engine::ParticleEffect>();
    auto* sparks = root->CreateChild("Sparks")->AddComponent<engine::ParticleEffect>();
    EXPECT_TRUE(effect->IsPlaying());  // Plays when it wakes.
    effect->Stop();
    EXPECT_FALSE(sparks->IsPlaying());
    EXPECT_TRUE(sparks->HasParticles());
    effect->Clear();
    EXPECT_FALSE(sparks->HasParticles());

    effect->SetLoop(false);
    effect->SetDuration(0.5f);
    effect->Play(false);
    EXPECT_FALSE(sparks->IsPlaying());
    app.Step(3);
    EXPECT_TRUE(effect->IsPlaying());
    app.Step(1);
    EXPECT_FALSE(effect->IsPlaying());
    EXPECT_FALSE(effect->HasParticles());
}

TEST(AnimSprites, ResourcesAnswerRegisteredSpritesAndAnEmptyOneOtherwise) {
    engine::Resources::Clear();
    const engine::Sprite star = engine::Resources::RegisterSprite("Sprites/General/star", 64, 60);
    EXPECT_EQ(star.Name(), "star");
    EXPECT_EQ(engine::Resources::LoadSprite("Sprites/General/star"), star);
    EXPECT_EQ(engine::Resources::LoadSprite("Sprites/General/star").Size(), engine::Vector2(64, 60));
    const engine::Sprite missing = engine::Resources::LoadSprite("Sprites/avatar/avatar99");
    EXPECT_TRUE(missing.IsEmpty());
    EXPECT_FALSE(missing);
    EXPECT_EQ(missing.Name(), "");
}

}  // namespace
