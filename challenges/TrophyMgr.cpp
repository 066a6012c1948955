// Trophy pictures by month and kind.
#include "challenges/TrophyMgr.h"

#include <fmt/format.h>

#include <algorithm>
#include <string>

#include "core/TavrinTools.h"
#include "engine/ui/Resources.h"

namespace {

// Picks a trophy picture by trying sprite paths from the most specific to the most general.
// GetTrophy builds the names with KindLetter, loads the first that exists and greys it on request.
char KindLetter(TrophyMgr::TYPE type) {
    switch (type) {
        case TrophyMgr::TYPE::GOLD:
            return 'g';
        case TrophyMgr::TYPE::SILVER:
            return 's';
        case TrophyMgr::TYPE::BRONZE:
            return 'b';
    }
    // Reached only by a value outside the enum, which counts as silver.
    return 's';
}

}  // namespace

engine::Sprite TrophyMgr::GetTrophy(TYPE type, int month112, bool grayscale) {
    const int month = std::clamp(month112, 1, 12);
    const std::string mm = fmt::format("{0:02}", month);
    // GOLD in month 3 tries trophy_03g, trophy_03s, then trophy_01s.
    const std::string candidates[] = {SPRITE_PREFIX + mm + KindLetter(type), SPRITE_PREFIX + mm + "s",
                                      std::string(SPRITE_PREFIX) + "01s"};
    for (const std::string& path : candidates) {
        if (!engine::Resources::HasSprite(path))
            continue;
        const engine::Sprite picture = engine::Resources::LoadSprite(path);
        return grayscale ? TavrinTools::ConvertToBlackAndWhite(picture) : picture;
    }
    return {};
}
