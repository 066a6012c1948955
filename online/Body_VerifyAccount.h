// The reply body of the account check "va": which game id the server holds for this installation, and
// which one owns the address sent (0 when none).
#pragma once

struct Body_VerifyAccount {
    int gid = 0;
    int mid = 0;
};
