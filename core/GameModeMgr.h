// The ways of play.
#pragma once

class GameModeMgr {
public:
    enum class Mode { ALL = 0, MAP = 1, CLASSIC = 2, DAILY_CHALLENGE = 3, EVENT = 4 };
};
