// Filling and tapping a leaderboard row.
#include "challenges/RowLeaderboardMgr.h"

#include "core/Tavrin.h"
#include "engine/Object.h"
#include "platform/Culture.h"
#include "widgets/RichText.h"

namespace {

// Fills a leaderboard row's widgets and runs its tap action. SetData writes the parts that are
// present and marks the row as filled, which turns a later Awake into a no-op; without it Awake
// blanks the texts and hides the medal. The two SetOnRowClick overloads replace each other's
// callback, so OnRowClicked has at most one action to run.
void SetShown(engine::Component* part, bool shown) {
    if (part != nullptr)
        part->GetObject()->SetActive(shown);
}

}  // namespace

void RowLeaderboardMgr::Awake() {
    if (filled)
        return;
    for (engine::Text* text : {positionText.Get(), nameText.Get(), nameProText.Get(), scoreText.Get()}) {
        if (text != nullptr)
            text->SetText("");
    }
    SetShown(medalImage.Get(), false);
}

std::string RowLeaderboardMgr::PositionText(int position) {
    return position <= 0 ? "??" : std::to_string(position);
}

void RowLeaderboardMgr::SetData(int position, Avatar::ID avatarID, const std::string& name,
                                const engine::Sprite& medal, int score, bool isPlayer) {
    filled = true;
    if (engine::Text* text = positionText.Get())
        text->SetText(PositionText(position));
    if (AvatarLoader* avatar = avatarLoader.Get())
        avatar->SetAvatar(avatarID, false, true, false);
    if (engine::Text* pro = nameProText.Get()) {
        // Other players' names arrive from the server: a name must never open a tag of its own.
        pro->SetText(pro->SupportRichText() ? RichText::Escape(name) : name);
        pro->GetObject()->SetActive(true);
    }
    SetShown(nameText.Get(), false);
    if (engine::Text* text = scoreText.Get())
        text->SetText(platform::Culture::Current().FormatN0(static_cast<double>(score)));
    if (engine::Image* image = medalImage.Get()) {
        const bool hasMedal = static_cast<bool>(medal);
        if (hasMedal)
            image->SetSprite(medal);
        // An empty medal hides the image, so a refilled row does not keep the medal of its former
        // entry.
        image->GetObject()->SetActive(hasMedal);
    }
    if (isPlayer) {
        if (engine::Image* background = rowBackground.Get())
            background->SetColor(playerBackgroundColor);
    }
}

void RowLeaderboardMgr::SetOnRowClick(std::function<void()> callback) {
    onRowClick = std::move(callback);
    // Clearing the other form matters, since OnRowClicked tries the player callback first.
    onRowClickPlayer = nullptr;
    clickedPlayer.reset();
}

void RowLeaderboardMgr::SetOnRowClick(const LeaderboardPlayer& player,
                                      std::function<void(const LeaderboardPlayer&)> callback) {
    onRowClickPlayer = std::move(callback);
    clickedPlayer = player;
    onRowClick = nullptr;
}

void RowLeaderboardMgr::OnRowClicked() {
    if (onRowClickPlayer && clickedPlayer) {
        const LeaderboardPlayer player = *clickedPlayer;  // The callback may rebuild the leaderboard.
        // Called through a copy: the callback may set a new tap action, which would destroy the
        // stored function while it runs.
        auto callback = onRowClickPlayer;
        callback(player);
    } else if (onRowClick) {
        auto callback = onRowClick;
        callback();
    }
}
