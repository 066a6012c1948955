// The classic mode's levels: a new random puzzle of a difficulty written as the classic board file.
#pragma once

#include "core/DifficultyMgr.h"

class ClassicLevelMgr {
  public:
    // The classic board file's level id and difficulty; -1 without one. A file that does not read is
    // reported, deleted (a folder in its place moved aside) and read as none.
    static int GetSavedLevelID();
    static int GetSavedDifficultyIndex();
    // The id of the new classic game now in the classic board file, or -1 (reported, no file left).
    static int CreateNewClassicLevel(DifficultyMgr::Difficulty difficulty);
};
