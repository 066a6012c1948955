// The player's badges. What stands so far: the beta badge's grant, which only a beta build makes.
#pragma once

class BadgeMgr {
  public:
    BadgeMgr() = delete;

    // On a beta build sets the beta cell of the badge record; the shipped build is never a beta build.
    static void GrantBetaBadgeIfNeeded();
};
