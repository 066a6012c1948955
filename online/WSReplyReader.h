// Reads a game-server reply text into its service's envelope. Keys the record lacks are ignored, absent
// keys keep the defaults, and a number sent as a decimal text reads as the number. A text that is not JSON,
// or JSON that is not an object, throws; the JSON null reads as no reply (nullopt).
#pragma once

#include <optional>
#include <string>

#include "online/WSContract.h"

class WSReplyReader {
  public:
    WSReplyReader() = delete;

    static std::optional<NoBody> ReadNoBody(const std::string& json);
    static std::optional<UpdateUser> ReadUpdateUser(const std::string& json);
    static std::optional<SyncEventContract> ReadSyncEvent(const std::string& json);
    static std::optional<VerifyAccountContract> ReadVerifyAccount(const std::string& json);
    static std::optional<GetProfileContract> ReadGetProfile(const std::string& json);

    // For logs: what a reply's reading failure was, without any of the reply's text (a parser's message
    // quotes what it last read, and replies carry account credentials).
    static std::string DescribeFailure(const std::exception& failure);
};
