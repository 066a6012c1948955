// The cross-fade: a cached picture fades in from the frame it is asked for, a second quick request takes
// over from the first, the layers swap only after a whole fade, and a picture that does not load in time
// leaves the old one in place.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "engine/Time.h"
#include "engine/ui/LayoutElement.h"
#include "online/WebImageCrossFade.h"
#include "online/WebImageHelper.h"
#include "tests/online/WebImageSupport.h"

namespace {

using Folders = WebImageHelper::Folders;
using Status = WebImageHelper::Status;
using namespace std::chrono_literals;
using pexla_test::WebImageFixture;

struct CrossFadeFixture : WebImageFixture {
    WebImageCrossFade* fade = nullptr;
    engine::Object* object = nullptr;

    void SetUp() override {
        WebImageFixture::SetUp();
        PutInCache("ev_a.png", pexla_test::PictureBytes(pexla_test::kPng));
        PutInCache("ev_b.png", pexla_test::PictureBytes(pexla_test::kWebp));
        object = engine::Object::Create("Postcard");
        object->SetActive(false);
        object->AddComponent<engine::RectTransform>();
        object->AddComponent<engine::Image>();
        object->AddComponent<WebImageHelper>()->selectedFolder = Folders::EVENTS;
        fade = object->AddComponent<WebImageCrossFade>();
        object->SetActive(true);
    }
    void TearDown() override {
        engine::Time::SetTimeScale(1.0f);
        WebImageFixture::TearDown();
    }
    engine::Image* A() const { return fade->imageA.Get(); }
    engine::Image* B() const { return fade->imageB.Get(); }
};

TEST_F(CrossFadeFixture, TheOverlayLayerLiesOverTheWholeImage) {
    engine::Object* overlay = object->FindChild(WebImageCrossFade::OVERLAY_NAME);
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->SiblingIndex(), object->ChildCount() - 1);
    auto* rect = overlay->GetComponent<engine::RectTransform>();
    EXPECT_EQ(rect->AnchorMin().x, 0.0f);
    EXPECT_EQ(rect->AnchorMax().y, 1.0f);
    EXPECT_TRUE(overlay->GetComponent<engine::LayoutElement>()->IgnoreLayout());
    EXPECT_FALSE(B()->IsRaycastTarget());
    EXPECT_EQ(A()->Alpha(), 1.0f);
    EXPECT_EQ(B()->Alpha(), 0.0f);
    EXPECT_EQ(fade->helperB->selectedFolder, Folders::EVENTS);
    EXPECT_TRUE(fade->IsShowingA());
}

// Two quick requests: the first fade is dropped, only the second picture is blended in, and the layers
// swap once that fade has run its 0.22 seconds.
TEST_F(CrossFadeFixture, TwoQuickRequestsFadeIntoTheSecondOnly) {
    fade->SetFileNameWithFallback("ev_a.png", "");
    EXPECT_TRUE(fade->IsTransitionRunning());
    app.Step(3);
    EXPECT_GT(B()->Alpha(), 0.0f);  // The first fade had begun.
    fade->SetFileNameWithFallback("ev_b.png", "");
    EXPECT_EQ(fade->helperB->fileName, "ev_b.png");
    EXPECT_EQ(fade->helperB->GetStatus(), Status::LOADED);
    EXPECT_EQ(B()->Alpha(), 0.0f);  // Started again from nothing, in the frame it was asked for.
    app.Step(12);                   // 0.2 s.
    EXPECT_TRUE(fade->IsShowingA());
    EXPECT_GT(B()->Alpha(), 0.8f);
    EXPECT_LT(B()->Alpha(), 1.0f);
    app.Step(3);  // Past 0.22 s.
    EXPECT_FALSE(fade->IsShowingA());
    EXPECT_FALSE(fade->IsTransitionRunning());
    EXPECT_EQ(B()->Alpha(), 1.0f);
    EXPECT_EQ(A()->Alpha(), 0.0f);
    EXPECT_EQ(B()->GetSprite().Width(), 4.0f);
    EXPECT_EQ(fade->helperA->fileName, "");  // The first picture never reached the other layer.

    // The next request goes to the layer now hidden.
    fade->SetFileNameWithFallback("ev_a.png", "");
    EXPECT_EQ(fade->helperA->fileName, "ev_a.png");
    app.Step(20);
    EXPECT_TRUE(fade->IsShowingA());
    EXPECT_EQ(A()->Alpha(), 1.0f);
    EXPECT_EQ(B()->Alpha(), 0.0f);
}

// A picture that has not loaded within 8 seconds of unscaled time leaves the old one, even while the
// game's time stands still.
TEST_F(CrossFadeFixture, AnUnloadedPictureKeepsTheOldOneAfterTheTimeout) {
    server.RouteDelayed(
        "GET", "/G12/events/ev_slow.png", 15s,
        [](const httplib::Request&, httplib::Response& res) { res.set_content("x", "image/png"); });
    GoOnline();
    fade->SetFileNameWithFallback("ev_a.png", "");
    app.Step(20);
    ASSERT_FALSE(fade->IsShowingA());
    engine::Time::SetTimeScale(0.0f);
    fade->SetFileNameWithFallback("ev_slow.png", "");
    EXPECT_EQ(fade->helperA->GetStatus(), Status::DOWNLOADING);
    app.StepSeconds(7.5);
    EXPECT_TRUE(fade->IsTransitionRunning());
    app.StepSeconds(1.0);
    EXPECT_FALSE(fade->IsTransitionRunning());
    EXPECT_EQ(fade->helperA->GetStatus(), Status::DOWNLOADING);
    EXPECT_FALSE(fade->IsShowingA());
    EXPECT_EQ(B()->Alpha(), 1.0f);
    EXPECT_EQ(A()->Alpha(), 0.0f);
}

TEST_F(CrossFadeFixture, AFailedPictureKeepsTheOldOne) {
    fade->SetFileNameWithFallback("ev_a.png", "");
    app.Step(20);
    fade->SetFileNameWithFallback("ev_missing.png", "");  // Offline and not cached.
    EXPECT_EQ(fade->helperA->GetStatus(), Status::FAILED);
    app.Step(1);
    EXPECT_FALSE(fade->IsTransitionRunning());
    EXPECT_FALSE(fade->IsShowingA());
    EXPECT_EQ(B()->Alpha(), 1.0f);
}

// Requests made while the component is inactive: the last one is carried out when it is enabled again.
TEST_F(CrossFadeFixture, TheLastRequestWhileInactiveIsCarriedOutOnEnable) {
    fade->SetEnabled(false);
    fade->SetFileNameWithFallback("ev_a.png", "");
    fade->SetFileNameWithFallback("ev_b.png", "");
    EXPECT_EQ(fade->helperB->fileName, "");
    fade->SetEnabled(true);
    EXPECT_EQ(fade->helperB->fileName, "ev_b.png");
    app.Step(20);
    EXPECT_FALSE(fade->IsShowingA());
    EXPECT_EQ(fade->helperA->fileName, "");
}

// Without an image beside it the component passes requests straight to its object's picture component.
TEST_F(WebImageFixture, ACrossFadeWithoutAnImagePassesRequestsOn) {
    PutInCache("ev_a.png", pexla_test::PictureBytes(pexla_test::kPng));
    engine::Object* bare = engine::Object::Create("Bare");
    auto* helper = bare->AddComponent<WebImageHelper>();
    helper->selectedFolder = Folders::EVENTS;
    auto* fade = bare->AddComponent<WebImageCrossFade>();
    fade->SetFileNameWithFallback("ev_a.png", "");
    EXPECT_EQ(helper->fileName, "ev_a.png");
    EXPECT_EQ(bare->ChildCount(), 0u);
}

}  // namespace
