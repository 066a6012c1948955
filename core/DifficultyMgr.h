// Difficulty levels of a game.
#pragma once

class DifficultyMgr {
public:
    enum class Difficulty { VERY_EASY = 0, EASY = 1, NORMAL = 2, HARD = 3, VERY_HARD = 4, MASTER = 5 };
};
