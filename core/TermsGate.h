// Whether the player has accepted the terms of use: asked once by the splash, awaited by the ad start.
// No state of its own beyond one preference.
#pragma once

class TermsGate {
  public:
    TermsGate() = delete;

    static constexpr const char* SP_TERMS_ACCEPTED = "tavrin_terms_accepted";

    static bool IsAccepted();  // Default false; a damaged entry reads as not accepted.
    static void Accept();      // Stored true, saved at once.
};
