// The cost of rebinding a level-map page to a server picture it (or another page) showed before: the map
// background is a 1080 x 1920 picture in the cache; the goal is a rebind that reads and decodes nothing.
// And the fallback root, looked up by every failed download: deciphered once, not per call.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "core/CryptoMgr.h"
#include "engine/Headless.h"
#include "engine/Object.h"
#include "engine/SceneManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextureCache.h"
#include "online/WebImageHelper.h"
#include "platform/Files.h"
#include "platform/PreferenceBackend.h"
#include "platform/Settings.h"

namespace {

constexpr int kScene = 91;

// A data folder and a passphrase of the benchmark's own, and a cache holding two map backgrounds.
void UseScratchDataFolder() {
    // Removed when the program ends: each run copies two map backgrounds into it.
    struct Scratch {
        std::filesystem::path path =
            std::filesystem::temp_directory_path() / ("pexla-bench-images-" + std::to_string(::getpid()));
        Scratch() { std::filesystem::create_directories(path); }
        ~Scratch() {
            std::error_code ec;
            std::filesystem::remove_all(path, ec);
        }
    };
    static const Scratch folder;
    platform::DataFolder::SetRoot(folder.path);
    platform::PreferenceBackend::ResetForTest();
    platform::Settings::Load();
    platform::Settings::SetForTest("encryptionKey", "00112233445566778899aabbccddeeff");
    platform::Settings::SetForTest("probeUrl", "http://127.0.0.1:9/generate_204");
    WebImageHelper::ResetForTest();
    engine::TextureCache::Clear();
    const auto map = platform::Files::ReadAll(platform::ResourceFolder::Resolve("cache/map01.png"));
    const auto other = platform::Files::ReadAll(platform::ResourceFolder::Resolve("cache/map02.png"));
    platform::Files::AtomicWrite(std::filesystem::path(WebImageHelper::FilePath()) / "map03.png",
                                 map.value_or(""));
    platform::Files::AtomicWrite(std::filesystem::path(WebImageHelper::FilePath()) / "map04.png",
                                 other.value_or(""));
}

WebImageHelper* MakePage(const std::string& name) {
    engine::Object* object = engine::Object::Create(name);
    object->SetActive(false);
    object->AddComponent<engine::RectTransform>();
    object->AddComponent<engine::Image>();
    auto* helper = object->AddComponent<WebImageHelper>();
    helper->selectedFolder = WebImageHelper::Folders::MAPS;
    object->SetActive(true);
    return helper;
}

struct Scene {
    engine::Headless app;
    Scene() {
        UseScratchDataFolder();
        static const bool registered = [] {
            engine::SceneManager::RegisterScene(kScene, "BENCH_WEB_IMAGES", [](engine::Scene&) {});
            return true;
        }();
        (void)registered;
        engine::SceneManager::LoadScene(kScene);
    }
};

// The page shows map03 and is told to show it again (a pooled page rebound to the same level range).
void BM_MapPageRebindToItsPicture(benchmark::State& state) {
    Scene scene;
    WebImageHelper* page = MakePage("Page");
    page->SetFileName("map03.png");
    for (auto _ : state) {
        page->SetFileName("map03.png");
        if (page->GetStatus() != WebImageHelper::Status::LOADED)
            state.SkipWithError("the picture did not load");
    }
    state.counters["decodes"] = static_cast<double>(engine::TextureCache::DecodeCount());
}
BENCHMARK(BM_MapPageRebindToItsPicture)->Unit(benchmark::kMicrosecond);

// Two pages show map03 and map04; a third, scrolled back and forth, swaps between the two pictures.
void BM_MapPageRebindToAPictureAnotherPageShows(benchmark::State& state) {
    Scene scene;
    MakePage("Page1")->SetFileName("map03.png");
    MakePage("Page2")->SetFileName("map04.png");
    WebImageHelper* page = MakePage("Page3");
    bool odd = false;
    for (auto _ : state) {
        page->SetFileName(odd ? "map03.png" : "map04.png");
        odd = !odd;
        if (page->GetStatus() != WebImageHelper::Status::LOADED)
            state.SkipWithError("the picture did not load");
    }
    state.counters["decodes"] = static_cast<double>(engine::TextureCache::DecodeCount());
}
BENCHMARK(BM_MapPageRebindToAPictureAnotherPageShows)->Unit(benchmark::kMicrosecond);

// The floor a rebind must stay clear of: reading and decoding the map background once.
void BM_MapPictureReadAndDecode(benchmark::State& state) {
    Scene scene;
    const std::filesystem::path file = std::filesystem::path(WebImageHelper::FilePath()) / "map03.png";
    for (auto _ : state) {
        engine::TextureCache::Clear();
        benchmark::DoNotOptimize(engine::TextureCache::Load(file));
    }
}
BENCHMARK(BM_MapPictureReadAndDecode)->Unit(benchmark::kMicrosecond);

void BM_FallbackRootLookup(benchmark::State& state) {
    UseScratchDataFolder();
    platform::Settings::SetForTest(WebImageHelper::SETTING_URL_IMAGE_ROOT_FALLBACK,
                                   CryptoMgr::Instance().Encrypt("https://img2.example/"));
    for (auto _ : state)
        benchmark::DoNotOptimize(WebImageHelper::GetURLImageFallbackRoot());
}
BENCHMARK(BM_FallbackRootLookup);

}  // namespace

BENCHMARK_MAIN();
