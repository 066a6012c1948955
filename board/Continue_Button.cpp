// The unfinished game's play time and difficulty on the continue control.
#include "board/Continue_Button.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>

#include "core/DifficultyMgr.h"
#include "core/GameData.h"
#include "core/LevelData.h"
#include "core/Tavrin.h"
#include "engine/Object.h"
#include "engine/Time.h"

std::string Continue_Button::Leading_Zero(int value) {
    return fmt::format("{0:02d}", value);
}

std::string Continue_Button::FormatPlayTime(double seconds) {
    // A damaged or absurd time shows as zero rather than as a wrapped number.
    const std::int64_t total =
        std::isfinite(seconds) && seconds > 0.0 && seconds < 1e15 ? static_cast<std::int64_t>(seconds) : 0;
    const std::int64_t h = total / 3600;  // Total hours, as the board's clock shows them.
    const int m = static_cast<int>(total / 60 % 60);
    const int s = static_cast<int>(total % 60);
    return fmt::format("{0:02d}", h) + ":" + Leading_Zero(m) + ":" + Leading_Zero(s);
}

void Continue_Button::Start() {
    // Right after a launch no game has been played yet: the unfinished game is the one Play resumes.
    GameModeMgr::Mode mode = GameData::Instance().GetGameMode();
    if (mode == GameModeMgr::Mode::ALL)
        mode = GameModeMgr::GetPlayButtonMode();
    if (!LevelData::FileExists(mode)) {
        GetObject()->SetActive(false);
        return;
    }
    if (engine::Text* t = time_text.Get()) {
        const double saved = std::max(0.0f, LevelData::ReadData_Time(mode));
        t->SetText(FormatPlayTime(saved + engine::Time::DeltaTime()));
    }
    if (engine::Text* t = level_text.Get()) {
        std::string name;
        try {
            const int stored = LevelData::ReadData_Difficulty(mode);
            if (stored >= 0 && stored <= 5)
                name =
                    DifficultyMgr::GetDifficultyTranslation(static_cast<DifficultyMgr::Difficulty>(stored));
        } catch (const std::exception& e) {
            Tavrin::HandleException(e, "Continue_Button difficulty");
        }
        t->SetText(name);
    }
}
