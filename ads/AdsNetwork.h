// The two ad providers a launch can use, stored and compared as their numbers.
#pragma once

enum class AdsNetwork { AdMob = 1, AppLovin = 2 };
