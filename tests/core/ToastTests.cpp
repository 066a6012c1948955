// Toasts: one at a time, coloured by severity, de-duplicated by severity and text, whole texts shown.
#include <gtest/gtest.h>

#include <string>

#include "core/MyScenes.h"
#include "core/ToastMgr.h"
#include "engine/Headless.h"
#include "engine/Object.h"
#include "engine/SceneManager.h"
#include "engine/ui/Text.h"

namespace {

using engine::Color;
using engine::Object;
using Severity = ToastMgr::MessageSeverity;

const Color kNormal{0.1f, 0.1f, 0.1f};
const Color kHighlight{0.2f, 0.8f, 0.2f};
const Color kWarning{0.9f, 0.7f, 0.1f};
const Color kError{0.9f, 0.1f, 0.1f};

struct ToastFixture : ::testing::Test {
    engine::Headless app;
    ToastMgr* toasts = nullptr;
    Object* panel = nullptr;
    engine::Text* text = nullptr;

    void SetUp() override {
        engine::SceneManager::LoadScene(static_cast<int>(MyScenes::SPLASH));
        Object* root = Object::Create("Toasts");
        root->SetActive(false);  // Fields are set before the service wakes, as a scene sets them.
        panel = root->CreateChild("ToastPanel");
        text = panel->CreateChild("Text")->AddComponent<engine::Text>();
        toasts = root->AddComponent<ToastMgr>();
        toasts->toastPanel = panel;
        toasts->toastText = text;
        toasts->normalColor = kNormal;
        toasts->highlightColor = kHighlight;
        toasts->warningColor = kWarning;
        toasts->errorColor = kError;
        root->SetActive(true);
    }
    // The panel's display time ends.
    void HidePanel() { panel->SetActive(false); }
};

TEST_F(ToastFixture, PanelStartsHiddenAndTheServiceIsTheLiveOne) {
    EXPECT_FALSE(panel->ActiveSelf());
    EXPECT_EQ(ToastMgr::Instance(), toasts);
    Object* second = Object::Create("SecondToasts");
    second->AddComponent<ToastMgr>();
    app.Step(1);
    EXPECT_EQ(second->GetComponent<ToastMgr>(), nullptr);  // The later service removed itself.
    EXPECT_EQ(ToastMgr::Instance(), toasts);
}

TEST_F(ToastFixture, RepeatsAreDroppedBySeverityAndText) {
    toasts->ShowMessage("Invalid data", Severity::ERROR);
    app.Step(1);
    ASSERT_TRUE(panel->ActiveSelf());
    EXPECT_EQ(text->GetText(), "Invalid data");
    EXPECT_EQ(text->GetColor(), kError);
    EXPECT_EQ(toasts->CurrentMessageKey(), "ERROR|Invalid data");

    toasts->ShowMessage("Invalid data", Severity::ERROR);  // The one on screen.
    toasts->ShowMessage("", Severity::ERROR);
    toasts->ShowMessage("Invalid data", Severity::WARNING);  // Another message.
    toasts->ShowMessage("Invalid data", Severity::WARNING);  // Already waiting.
    EXPECT_EQ(toasts->WaitingMessages().size(), 1u);

    app.Step(3);  // Nothing replaces a toast on screen.
    EXPECT_EQ(text->GetColor(), kError);
    HidePanel();
    app.Step(1);
    EXPECT_TRUE(panel->ActiveSelf());
    EXPECT_EQ(text->GetColor(), kWarning);
    EXPECT_EQ(toasts->CurrentMessageKey(), "WARNING|Invalid data");
    HidePanel();
    app.Step(1);
    EXPECT_FALSE(panel->ActiveSelf());
    EXPECT_FALSE(toasts->CurrentMessageKey().has_value());

    // Once off the screen the same message may show again.
    toasts->ShowMessage("Invalid data", Severity::ERROR);
    app.Step(1);
    EXPECT_TRUE(panel->ActiveSelf());
}

// The text is never cut at a "|", and a text that looks like a severity is only text.
TEST_F(ToastFixture, WholeTextShowsWithItsOwnSeverityColour) {
    struct Case {
        const char* message;
        Severity severity;
        Color colour;
    };
    const Case cases[] = {
        {"Level 3 | 5 stars", Severity::HIGHLIGHT, kHighlight},
        {"ERROR|not an error", Severity::NORMAL, kNormal},
        {"a||b|", Severity::WARNING, kWarning},
    };
    for (const Case& c : cases) {
        toasts->ShowMessage(c.message, c.severity);
        app.Step(1);
        EXPECT_EQ(text->GetText(), c.message);
        EXPECT_EQ(text->GetColor(), c.colour) << c.message;
        HidePanel();
    }
}

TEST_F(ToastFixture, MessagesShowInTheirOrder) {
    toasts->ShowMessage("first", Severity::NORMAL);
    toasts->ShowMessage("second", Severity::NORMAL);
    toasts->ShowMessage("third", Severity::ERROR);
    std::string seen;
    for (int i = 0; i < 3; ++i) {
        app.Step(1);
        seen += text->GetText() + ";";
        HidePanel();
    }
    EXPECT_EQ(seen, "first;second;third;");
}

}  // namespace
