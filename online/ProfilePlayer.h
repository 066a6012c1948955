// Another player's public profile, as "gp" answers it; the fields mirror the statistics upload "us".
#pragma once

#include <string>

struct ProfilePlayer {
    int id = 0;      // Game id.
    std::string pd;  // Shown name.
    int av = 0;      // Avatar id.
    int ml = 0;      // Highest unlocked map level.
    int sto = 0;     // Stars.
    int wc = 0;      // Won: classic, map, daily challenges, events.
    int wm = 0;
    int wd = 0;
    int we = 0;
    int tg = 0;  // Daily-challenge trophies: gold, silver, bronze.
    int ts = 0;
    int tb = 0;
    int mg = 0;  // Event medals: gold, silver, bronze.
    int ms = 0;
    int mb = 0;
    int au = 0;      // Achievements completed.
    int hs = 0;      // Best high score.
    std::string ba;  // Badges.
};
