// The descriptors of the game-server services: each one's throttle slot, short name (the wire's) and full
// name (the logs'). The handshake (slot 0), the user update (10) and the account creation (11) have none.
#pragma once

#include <string>

class WSMethods {
  public:
    WSMethods() = delete;

#define PEXLA_WS_METHOD(ClassName, slot, shortName)            \
    class ClassName {                                          \
      public:                                                  \
        static constexpr int INDEX = slot;                     \
        static constexpr const char* NAME = shortName;         \
        static constexpr const char* FULL_NAME = #ClassName;   \
        static int GetIndex() { return INDEX; }                \
        static std::string GetName() { return NAME; }          \
        static std::string GetFullName() { return FULL_NAME; } \
    }

    PEXLA_WS_METHOD(VerifyMail, 1, "vm");
    PEXLA_WS_METHOD(LinkAccount, 2, "la");
    PEXLA_WS_METHOD(VerifyAccount, 3, "va");
    PEXLA_WS_METHOD(DeleteAccount, 4, "da");
    PEXLA_WS_METHOD(UpdateEvent, 5, "ue");
    PEXLA_WS_METHOD(UpdateDailyChallenge, 6, "udc");
    PEXLA_WS_METHOD(VerifyCode, 7, "vc");
    PEXLA_WS_METHOD(UpdateProgress, 9, "up");
    PEXLA_WS_METHOD(UpdateStats, 12, "us");
    PEXLA_WS_METHOD(GetProfile, 13, "gp");

#undef PEXLA_WS_METHOD
};
