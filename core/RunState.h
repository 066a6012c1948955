// What the game keeps for the whole run outside any scene: caches of stored values, the live record
// objects, this launch's flags. Each class that keeps such state registers how to forget it here, so one
// call brings the process back to a fresh launch: the tests run many launches in one process, and a
// class that forgets to register shows up there as state leaking from one test into the next.
#pragma once

class RunState {
  public:
    RunState() = delete;

    // At static initialisation, from the class's own source file; answers true so that it can initialise
    // a namespace-scope constant. The reset must not throw.
    static bool Register(void (*reset)());
    // Every registered reset, in registration order.
    static void ResetAll();
};
