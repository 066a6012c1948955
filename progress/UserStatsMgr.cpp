// The player's statistics: the played counters.
#include "progress/UserStatsMgr.h"

#include "core/TavrinPrefs.h"

namespace {

const char* PlayedKey(GameModeMgr::Mode gameMode) {
    return gameMode == GameModeMgr::Mode::CLASSIC ? UserStatsMgr::SP_PLAYED_CLASSIC
                                                  : UserStatsMgr::SP_PLAYED_OTHER;
}

}  // namespace

void UserStatsMgr::SetNewPlayed(GameModeMgr::Mode gameMode) {
    const char* key = PlayedKey(gameMode);
    TavrinPrefs::SetInt(key, TavrinPrefs::GetInt(key, 0) + 1, true);
}

int UserStatsMgr::GetPlayed(GameModeMgr::Mode gameMode) {
    return TavrinPrefs::GetInt(PlayedKey(gameMode), 0);
}

int UserStatsMgr::GetClassicMaxDifficultyUnlocked() {
    try {
        return TavrinPrefs::GetInt(SP_CLASSIC_MAX_DIFFICULTY, 1);
    } catch (...) {
        TavrinPrefs::DeleteKey(SP_CLASSIC_MAX_DIFFICULTY);
        return 1;
    }
}
