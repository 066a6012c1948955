// The classic mode's levels: a new random puzzle of a difficulty written as the classic board file.
#pragma once

#include "core/DifficultyMgr.h"

class ClassicLevelMgr {
  public:
    static int GetSavedLevelID();          // The classic board file's level id; -1 without one.
    static int GetSavedDifficultyIndex();  // Its difficulty; -1 without one.
    // The id of the new classic game now in the classic board file, or -1 (reported, no file left).
    static int CreateNewClassicLevel(DifficultyMgr::Difficulty difficulty);
};
