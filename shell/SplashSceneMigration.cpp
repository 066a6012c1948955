// The version-step migration of the start-up scene: what a fresh install needs of it (the current version
// stored, nothing to repair). The steps of the previous app's import are added here.
#include "core/Tavrin.h"
#include "core/TavrinPrefs.h"
#include "shell/SplashScene.h"

namespace {
constexpr const char* SP_MAP_DIFFICULTY_REPAIR_V1 = "kvx.zore_SS_mdr001";
}  // namespace

int SplashScene::ReadLegacyVersionCode() {
    return 0;  // No previous app's preferences are read yet.
}

void SplashScene::CheckVersionChange() {
    int version = TavrinPrefs::GetInt(SP_VERSION_CODE, 0);
    if (version >= 1000000 || version <= 0) {
        // A build code in place of a version, or a fresh install: nothing to migrate.
        TavrinPrefs::SetInt(SP_VERSION_CODE, Tavrin::TVR_VERSION_CODE, true);
        return;
    }
    if (version >= Tavrin::TVR_VERSION_CODE)
        return;
    Tavrin::LogD(TAG, "Upgrading game version from " + std::to_string(version));
    TavrinPrefs::SetInt(SP_VERSION_CODE, Tavrin::TVR_VERSION_CODE, true);
}

void SplashScene::RepairMapDifficultyIfNeeded() {
    try {
        if (TavrinPrefs::GetBool(SP_MAP_DIFFICULTY_REPAIR_V1, false))
            return;
        TavrinPrefs::SetBool(SP_MAP_DIFFICULTY_REPAIR_V1, true, true);
    } catch (...) {
        Tavrin::HandleException(std::current_exception(), "RepairMapDifficultyIfNeeded");
    }
}
