// The house ads, on the screens that show ads: the banner strip at the bottom and the full-screen
// interstitial, each on a canvas of its own and hidden until the ads facade asks for it.
#pragma once

#include "ads/BannerController.h"
#include "ads/InterstitialController.h"

namespace scenes {

// The house banner ("HouseBanner"): the game's icon, the stars row and the short description taking turns
// in a clipped wrapper, and the install button.
BannerController* BuildHouseBanner();
// The house interstitial ("HouseInterstitial"): the game's picture from the image server, icon, title,
// description, downloads and install button, and the close button with its countdown.
InterstitialController* BuildHouseInterstitial();

}  // namespace scenes
