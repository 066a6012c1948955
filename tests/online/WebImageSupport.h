// Test support for the server pictures: the two image roots on the tests' own server (enciphered as the
// settings hold them), connectivity through that server's probe, a bare scene with picture components,
// and reading what the server was asked for pictures.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "ads/FirebaseMgr.h"
#include "core/CryptoMgr.h"
#include "core/InternetChecker.h"
#include "core/ToastMgr.h"
#include "engine/Headless.h"
#include "engine/Object.h"
#include "engine/SceneManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextureCache.h"
#include "online/WebImage.h"
#include "online/WebImageHelper.h"
#include "platform/Files.h"
#include "platform/HttpClient.h"
#include "platform/RemoteConfigService.h"
#include "platform/Settings.h"
#include "tests/fixtures/LoopbackServer.h"
#include "tests/fixtures/TestEnvironment.h"
#include "tests/fixtures/TestPictures.h"

namespace pexla_test {

inline constexpr int kWebImageScene = 91;  // A bare scene of these tests' own.

inline void ResetWebImageState() {
    WebImageHelper::ResetForTest();
    WebImage::ResetForTest();
    engine::TextureCache::Clear();
    InternetChecker::ResetForTest();
    FirebaseMgr::ResetForTest();
    platform::RemoteConfigService::ResetForTest();
}

struct WebImageFixture : ::testing::Test {
    engine::Headless app;
    LoopbackServer server;
    std::atomic<int> probeStatus{200};

    void SetUp() override {
        ResetWebImageState();
        static const bool registered = [] {
            engine::SceneManager::RegisterScene(kWebImageScene, "WEB_IMAGE_TEST", [](engine::Scene&) {});
            return true;
        }();
        (void)registered;
        engine::SceneManager::LoadScene(kWebImageScene);
        server.Get("/probe",
                   [this](const httplib::Request&, httplib::Response& res) { res.status = probeStatus; });
        platform::Settings::SetForTest("probeUrl", server.Url("/probe"));
        platform::Settings::SetForTest(WebImageHelper::SETTING_URL_IMAGE_ROOT, Encipher(Root()));
        platform::Settings::SetForTest(WebImageHelper::SETTING_URL_IMAGE_ROOT_FALLBACK,
                                       Encipher(FallbackRoot()));
    }
    void TearDown() override { platform::HttpClient::Instance().CancelAll(); }

    static std::string Encipher(const std::string& text) { return CryptoMgr::Instance().Encrypt(text); }
    std::string Root() const { return server.Url("/"); }
    std::string FallbackRoot() const { return server.Url("/fb/"); }
    // The server path of a map background on either root.
    static std::string MapPath(const std::string& name) { return "/G12/maps/v2/" + name; }
    static std::string FallbackMapPath(const std::string& name) { return "/fb/G12/maps/v2/" + name; }

    // Transfers wait on the server in real time while frames are cheap: bounded in real time.
    bool StepUntil(const std::function<bool()>& done, std::chrono::seconds limit = std::chrono::seconds(20)) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            app.Step(1);
        }
        return true;
    }
    void GoOnline() {
        InternetChecker::Instance();
        ASSERT_TRUE(StepUntil([] { return InternetChecker::IsConnected(); }));
    }
    // What the server was asked for, probes left out.
    std::vector<std::string> PictureRequests() const {
        std::vector<std::string> paths;
        for (const auto& r : server.Requests()) {
            if (r.path != "/probe")
                paths.push_back(r.path);
        }
        return paths;
    }

    // An object with a rectangle, an image and a picture component of the folder (set before it wakes).
    WebImageHelper* MakeHelper(WebImageHelper::Folders folder, const std::string& name = "Picture") {
        engine::Object* object = engine::Object::Create(name);
        object->SetActive(false);
        object->AddComponent<engine::RectTransform>();
        object->AddComponent<engine::Image>();
        auto* helper = object->AddComponent<WebImageHelper>();
        helper->selectedFolder = folder;
        object->SetActive(true);
        return helper;
    }
    static engine::Image* ImageOf(const WebImageHelper* helper) {
        return helper->GetComponent<engine::Image>();
    }

    static std::filesystem::path CacheFile(const std::string& name) {
        return std::filesystem::path(WebImageHelper::FilePath()) / name;
    }
    static void PutInCache(const std::string& name, const std::string& bytes) {
        ASSERT_TRUE(platform::Files::AtomicWrite(CacheFile(name), bytes));
    }
    // A route that serves a picture (or anything) with a content type.
    void Serve(const std::string& path, std::string bytes, std::string type = "image/png", int status = 200) {
        server.Get(path, [bytes, type, status](const httplib::Request&, httplib::Response& res) {
            res.status = status;
            res.set_content(bytes, type);
        });
    }
    static bool ToastWanted(const std::string& text) {
        ToastMgr* toasts = ToastMgr::Instance();
        if (toasts == nullptr)
            return false;
        const ToastMgr::Message message{ToastMgr::MessageSeverity::ERROR, text};
        if (toasts->CurrentMessageKey() == ToastMgr::MessageKey(message))
            return true;
        for (const auto& waiting : toasts->WaitingMessages()) {
            if (waiting == message)
                return true;
        }
        return false;
    }
};

}  // namespace pexla_test
