// The month map scene's set-up, its server request and its breadcrumbs.
#include "map/MapLevelsDCScene.h"

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "ads/FirebaseMgr.h"
#include "board/DifficultySelectorMgr.h"
#include "challenges/DailyChallengeMgr.h"
#include "challenges/FortunePanel.h"
#include "challenges/TrophyMgr.h"
#include "challenges/UserDCMgr.h"
#include "core/Tavrin.h"
#include "core/TavrinTools.h"
#include "engine/ui/RectTransform.h"
#include "map/MapDCController.h"
#include "online/WSEvents.h"
#include "online/WSManager.h"
#include "online/WebImageHelper.h"
#include "platform/AsciiText.h"
#include "platform/Localization.h"
#include "widgets/ProgressBar.h"

namespace {

const char* TrueFalse(bool value) {
    return value ? "True" : "False";
}

}  // namespace

// Month 3 looks for "dcmap03.png". A file system error counts as not cached, because the
// error_code overload does not throw.
bool MapLevelsDCScene::IsDCMapFileCached(int month112) {
    std::error_code error;
    return std::filesystem::exists(
        std::filesystem::path(WebImageHelper::FilePath()) / fmt::format("dcmap{0:02d}.png", month112), error);
}

int MapLevelsDCScene::GetMonthTemplateIndex(int month112) {
    // Months count from 1 and templates from 0, so December, 12, gives 11. The clamp holds the
    // result within the twelve templates.
    if (IsDCMapFileCached(month112))
        return std::clamp(month112 - 1, 0, 11);
    Tavrin::LogW(TAG,
                 fmt::format("DC map file for month {0:02d} not found. Using MapDC01 fallback.", month112));
    return 0;
}

std::string MapLevelsDCScene::MonthTitle(int month112, int year, bool currentMonth) {
    std::string title =
        platform::Localization::Translate("Common/Month/month" + std::to_string(month112), "???");
    if (!currentMonth)
        title += "\n" + std::to_string(year);
    return title;
}

void MapLevelsDCScene::LogLifecycleBreadcrumb(const std::string& stage, const std::string& details) {
    // Building the text already calls the challenge objects, so that part sits inside the try
    // along with the logging itself.
    try {
        const auto custom = DailyChallengeMgr::GetCustomInstance();
        std::string text =
            fmt::format("dc_map stage:{0} year_month:{1} current:{2}", stage, custom->GetYearMonth112(),
                        DailyChallengeMgr::Instance().GetYearMonth112());
        if (!details.empty())
            text += " " + details;
        FirebaseMgr::Instance().LogCrashlyticsBreadcrumb(text);
    } catch (...) {
        // A breadcrumb never stops the map from opening.
    }
}

void MapLevelsDCScene::Start() {
    LogLifecycleBreadcrumb("start_enter", "");
    const auto custom = DailyChallengeMgr::GetCustomInstance();
    const int year = custom->GetYear();
    const int month = custom->GetMonth112();
    const bool current = custom->GetYearMonth112() == DailyChallengeMgr::Instance().GetYearMonth112();
    // Done before the star count is read below, so the bar and text start from the progress this
    // call ensures.
    UserDCMgr::EnsureProgressFromTrophy(year, month);

    // A day gives at most three stars, so a month of 30 days has a maximum of 90.
    const int maximum = custom->GetDaysInMonth() * 3;
    const int stars = UserDCMgr::GetDailyChallengeTrophyData(year, month)[1];
    if (ProgressBar* bar = starViewer.Get()) {
        bar->maximum = maximum;
        bar->current = stars;
    }
    if (engine::Text* text = starText.Get())
        text->SetText(fmt::format("{0}/{1}", stars, maximum));
    if (engine::Text* title = monthName.Get())
        title->SetText(MonthTitle(month, year, current));

    int index = GetMonthTemplateIndex(month);
    // Catches a template list shorter than the index and an unfilled entry. Template 0 is then
    // tested on its own, because it may be the one that is empty.
    if (mapsDC.empty() || index < 0 || static_cast<std::size_t>(index) >= mapsDC.size() ||
        mapsDC[static_cast<std::size_t>(index)].IsEmpty()) {
        Tavrin::LogE(TAG, fmt::format("No month-map template at index {0}; using index 0.", index));
        index = 0;
        if (mapsDC.empty() || mapsDC[0].IsEmpty()) {
            Tavrin::LogE(TAG, "No month-map template is available.");
            // Title and stars are already set by now, but no map is made, the controller handle
            // stays empty and no sync is requested.
            return;
        }
    }
    engine::Object* map = mapsDC[static_cast<std::size_t>(index)].Instantiate(content.Get());
    if (auto* rect = map->GetComponent<engine::RectTransform>())
        rect->SetLocalScale({1.0f, 1.0f, 1.0f});
    mapDCController = map->GetComponentInChildren<MapDCController>(true);
    // The map is made from a template at run time, so the scene's own panels are handed to its
    // controller here.
    if (MapDCController* controller = mapDCController.Get())
        controller->SetExternalGameObjects(fortunePanel.Get(), difficultySelectorContent.Get(),
                                           winPanel.Get(), winTrophy.Get());
    if (engine::Image* trophy = trophyImage.Get())
        trophy->SetSprite(TrophyMgr::GetTrophy(TrophyMgr::TYPE::GOLD, month, false));

    LogLifecycleBreadcrumb("start_before_udc_sync", "");
    try {
        // Asked for last, once the map exists and its controller is held, so that the answer finds
        // something to redraw. An exception is only logged: the map stays up with the progress
        // already at hand.
        WSManager::Instance().DoDailyChallengeSync();
    } catch (const std::exception& e) {
        Tavrin::HandleException(e);
    }
    LogLifecycleBreadcrumb("start_after_udc_sync_call", "");
    LogLifecycleBreadcrumb("start_complete",
                           fmt::format("map_controller_null:{0}", TrueFalse(!mapDCController)));
}

void MapLevelsDCScene::OnEnable() {
    LogLifecycleBreadcrumb("enable", "");
    // Clears an earlier registration of this owner, so that one answer does not redraw the map
    // twice.
    WSEvents::On_WebserviceCallbackFinished.RemoveOwner(this);
    WSEvents::On_WebserviceCallbackFinished.Add(
        [this](const std::string& name, int code) { On_WebserviceCallbackFinished(name, code); }, this);
}

void MapLevelsDCScene::OnDisable() {
    LogLifecycleBreadcrumb("disable", "");
    // The handler captures this, so it must not outlive the time the scene is enabled.
    WSEvents::On_WebserviceCallbackFinished.RemoveOwner(this);
}

void MapLevelsDCScene::OnDestroy() {
    LogLifecycleBreadcrumb("destroy", "");
}

void MapLevelsDCScene::OnApplicationPause(bool paused) {
    LogLifecycleBreadcrumb("app_pause", fmt::format("paused:{0}", TrueFalse(paused)));
}

void MapLevelsDCScene::OnApplicationFocus(bool focused) {
    LogLifecycleBreadcrumb("app_focus", fmt::format("focused:{0}", TrueFalse(focused)));
}

void MapLevelsDCScene::On_WebserviceCallbackFinished(const std::string& wsName, int callbackCode) {
    // Answers of other services come through the same event; the name is compared without regard
    // to case, so "UDC" matches as well.
    if (platform::AsciiText::ToLower(wsName) != "udc")
        return;
    LogLifecycleBreadcrumb("udc_callback", fmt::format("code:{0} map_controller_null:{1}", callbackCode,
                                                       TrueFalse(!mapDCController)));
    // The redraw does not depend on the callback code, which goes only into the breadcrumb. With
    // an empty handle, as before Start has made the map, nothing is redrawn.
    if (MapDCController* controller = mapDCController.Get())
        controller->LoadUI();
}
