// One row of the event leaderboard (also the player's own row): position, avatar, name, medal and score,
// with one tap action. UI state only.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/ui/Color.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "online/LeaderboardPlayer.h"
#include "progress/Avatar.h"
#include "progress/AvatarLoader.h"

class RowLeaderboardMgr : public engine::Component {
  public:
    // Set in the template.
    engine::Handle<engine::Text> positionText;
    engine::Handle<AvatarLoader> avatarLoader;
    engine::Handle<engine::Text> nameText;     // The plain name, kept hidden.
    engine::Handle<engine::Text> nameProText;  // The highlighted name text the names are shown in.
    engine::Handle<engine::Image> medalImage;
    engine::Handle<engine::Text> scoreText;
    engine::Handle<engine::Image> rowBackground;
    engine::Color playerBackgroundColor = engine::Color::White();

    // The name comes from the game server or the player: shown as typed, its markup escaped.
    void SetData(int position, Avatar::ID avatarID, const std::string& name, const engine::Sprite& medal,
                 int score, bool isPlayer);
    void SetOnRowClick(std::function<void()> callback);
    void SetOnRowClick(const LeaderboardPlayer& player,
                       std::function<void(const LeaderboardPlayer&)> callback);
    void OnRowClicked();  // The row's tap.

    static std::string PositionText(int position);  // "??" for 0 or less.

  protected:
    void Awake() override;

  private:
    std::function<void()> onRowClick;
    std::function<void(const LeaderboardPlayer&)> onRowClickPlayer;
    std::optional<LeaderboardPlayer> clickedPlayer;
    bool filled = false;  // A row filled under a hidden list wakes later and must keep its data.
};
