// The reply envelope of every game-server service: header `H`, the server's code `ec` and, for most, a
// body `B`. Absent keys keep the defaults; the server's clock of a reply is read from its header.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>

#include "core/TavrinTools.h"
#include "online/Body_Event.h"
#include "online/Body_User.h"
#include "online/Body_VerifyAccount.h"
#include "online/Header.h"
#include "online/ProfilePlayer.h"

struct WSNoBody {};

template <class TBody>
struct WSContract {
    std::optional<Header> H;
    int ec = 0;
    std::optional<TBody> B;

    // sd + " " + st read as "yyyyMMdd HHmmss" in UTC; throws when the header or either text is missing or
    // does not read.
    std::int64_t GetServerDateTimeMillis() const {
        if (!H || !H->sd || !H->st)
            throw std::runtime_error("Reply header without server date and time");
        return TavrinTools::Datetime2Millis(*H->sd, *H->st);
    }
};

using NoBody = WSContract<WSNoBody>;               // "hs", "udc"
using UpdateUser = WSContract<Body_User>;          // "uu", "cu", "up", "us"
using SyncEventContract = WSContract<Body_Event>;  // "ue"
using VerifyMailContract = WSContract<WSNoBody>;
using VerifyAccountContract = WSContract<Body_VerifyAccount>;
using LinkAccountContract = WSContract<WSNoBody>;
using DeleteAccountContract = WSContract<WSNoBody>;
using GetProfileContract = WSContract<ProfilePlayer>;
