// The shared conversions: list codec, time stamps, countdown texts, roman numerals.
#include "core/TavrinTools.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <limits>
#include <memory>
#include <stdexcept>

#include "platform/Clock.h"
#include "platform/Culture.h"

namespace {

// Turns values into text and back and keeps nothing between calls, so the methods can be called in
// any order. The list readers refuse an empty text and pass the rest to one shared splitter, while
// the joiners put the separator back between neighbours. The duration texts first cut milliseconds
// down to whole seconds and then divide into units. The sprite conversion recolours a copy of the
// pixels and leaves the source texture as it was.
std::string TwoDigits(std::int64_t value) {
    // The longest 64-bit value takes 20 characters with its sign, plus the closing zero, so 24
    // bytes hold any input. The width of two is a minimum: 7 gives "07" and 123 stays "123".
    char buffer[24];
    std::snprintf(buffer, sizeof buffer, "%02lld", static_cast<long long>(value));
    return buffer;
}

}  // namespace

// "3|4|5" split at '|' gives {3, 4, 5}, while "3||5" throws at its empty middle part. An empty
// vector is written as "" and therefore comes back as nullopt, so a caller must treat the two
// alike.
std::optional<std::vector<int>> TavrinTools::String2ArrayInt(std::string_view sourceString, char separator) {
    if (sourceString.empty())
        return std::nullopt;
    std::vector<int> values;
    for (std::string_view part : SplitKeepingEmpty(sourceString, separator)) {
        std::optional<int> value = platform::Culture::Invariant().ParseInt(part);
        if (!value.has_value())
            value = platform::Culture::Current().ParseInt(part);
        if (!value.has_value()) {
            throw std::invalid_argument("List part is not an int: '" + std::string(part) + "'");
        }
        values.push_back(*value);
    }
    return values;
}

std::optional<std::vector<std::string>> TavrinTools::String2ArrayString(std::string_view sourceString,
                                                                        char separator) {
    if (sourceString.empty())
        return std::nullopt;
    std::vector<std::string> parts;
    // Each view is copied into a string of its own, so the result stays valid after the source
    // text is gone.
    for (std::string_view part : SplitKeepingEmpty(sourceString, separator))
        parts.emplace_back(part);
    return parts;
}

std::string TavrinTools::ArrayInt2String(const std::vector<int>& sourceVector, char separator) {
    std::string text;
    for (std::size_t i = 0; i < sourceVector.size(); ++i) {
        // The separator goes before every value except the first, so n values carry n - 1
        // separators and split back into n parts.
        if (i > 0)
            text += separator;
        text += platform::Culture::Invariant().FormatInteger(sourceVector[i]);
    }
    return text;
}

std::optional<std::string> TavrinTools::ArrayInt2String(const std::optional<std::vector<int>>& sourceVector,
                                                        char separator) {
    if (!sourceVector.has_value())
        return std::nullopt;
    return ArrayInt2String(*sourceVector, separator);
}

// Parts are joined without escaping, so they must not contain the separator: "a|b" and "c" joined
// with '|' read back as three parts.
std::string TavrinTools::ArrayString2String(const std::vector<std::string>& sourceVector, char separator) {
    std::string text;
    for (std::size_t i = 0; i < sourceVector.size(); ++i) {
        if (i > 0)
            text += separator;
        text += sourceVector[i];
    }
    return text;
}

std::vector<std::string_view> TavrinTools::SplitKeepingEmpty(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t at = text.find(separator, start);
        if (at == std::string_view::npos) {
            // The start may equal the length here, which substr accepts. For "a|b|" the loop
            // stores "a" and "b", start becomes 4, nothing more is found, and the last part is "".
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, at - start));
        start = at + 1;
    }
}

std::int64_t TavrinTools::GetNowMillis() {
    return platform::DeviceClock::NowUtcMs();
}

std::int64_t TavrinTools::Datetime2Millis(std::string_view date, std::string_view time) {
    std::string text(date);
    text += ' ';
    text += time;
    const std::optional<std::int64_t> millis =
        platform::CivilTime::TryParseExactUtcMs(text, "yyyyMMdd HHmmss");
    if (!millis.has_value()) {
        throw std::invalid_argument("Date and time are not of the form yyyyMMdd HHmmss: '" + text + "'");
    }
    return *millis;
}

platform::CivilTime TavrinTools::GetDateFromMillis(std::int64_t millis) {
    platform::CivilTime date = platform::CivilTime::FromUnixMs(millis);
    date.hour = 0;
    date.minute = 0;
    date.second = 0;
    date.millisecond = 0;
    return date;
}

std::string TavrinTools::MillisToBiggestTimeUnit(std::int64_t milliseconds, std::string_view dayLetter,
                                                 std::string_view hourLetter, std::string_view minuteLetter,
                                                 std::string_view secondsLetter) {
    // Whole seconds as an int; durations beyond its range are held at its ends rather than wrapped.
    const std::int64_t wholeSeconds = milliseconds / 1000;
    int s = static_cast<int>(std::clamp<std::int64_t>(wholeSeconds, std::numeric_limits<int>::min(),
                                                      std::numeric_limits<int>::max()));
    const auto result = [](int number, std::string_view letter) {
        return std::to_string(number) + std::string(letter);
    };
    // Each unit answers if the duration reaches it or if the next smaller letter is empty;
    // otherwise the remainder moves on. 90,000 ms is 90 seconds, passes days and hours, and gives
    // 1 with the minute letter, the other 30 seconds being dropped. Without an hour letter,
    // 7,200,000 ms stops at days and gives 0.
    if (s >= 86400 || hourLetter.empty())
        return result(s / 86400, dayLetter);
    s %= 86400;
    if (s >= 3600 || minuteLetter.empty())
        return result(s / 3600, hourLetter);
    s %= 3600;
    if (s >= 60 || secondsLetter.empty())
        return result(s / 60, minuteLetter);
    // A negative duration fails every threshold and keeps its sign through the remainders, so -5
    // seconds arrives here as -5 and is shown as 0.
    return result(std::max(0, s % 60), secondsLetter);
}

std::string TavrinTools::MillisToLocalTimeFormat(std::int64_t millis) {
    // Components of the span without its sign; whole days are not shown.
    const std::int64_t total = millis / 1000;
    const std::int64_t magnitude = total < 0 ? -total : total;
    // 3,725,000 ms is 3725 seconds: 1 hour, 62 % 60 = 2 minutes and 5 seconds, shown as
    // "01:02:05". A span of 25 hours shows "01:00:00".
    const std::int64_t hours = (magnitude / 3600) % 24;
    const std::int64_t minutes = (magnitude / 60) % 60;
    const std::int64_t seconds = magnitude % 60;
    // The signed input is tested, not the magnitude, so a negative span takes the short form
    // whatever its length.
    if (millis >= 3600000)
        return TwoDigits(hours) + ":" + TwoDigits(minutes) + ":" + TwoDigits(seconds);
    return TwoDigits(minutes) + ":" + TwoDigits(seconds);
}

std::string TavrinTools::ToRoman(int number) {
    static constexpr std::array<const char*, 20> kNumerals = {
        "I",  "II",  "III",  "IV",  "V",  "VI",  "VII",  "VIII",  "IX",  "X",
        "XI", "XII", "XIII", "XIV", "XV", "XVI", "XVII", "XVIII", "XIX", "XX",
    };
    if (number < 1)
        return "";
    // The table starts at one, hence the shift: 9 reads index 8, "IX". The test above keeps the
    // index from going below zero.
    if (number <= 20)
        return kNumerals[static_cast<std::size_t>(number - 1)];
    return std::to_string(number);
}

engine::Sprite TavrinTools::ConvertToBlackAndWhite(const engine::Sprite& originalSprite) {
    if (originalSprite.IsEmpty())
        return {};
    const engine::Rect rect = originalSprite.TextureRect();
    const std::shared_ptr<const engine::Texture2D>& source = originalSprite.Texture();
    if (!source)
        return engine::Sprite::Create(originalSprite.Name(), nullptr, rect, {0.5f, 0.5f});

    // The whole texture is copied at its full size, not just the sprite's part, so the same
    // rectangle still points at the right pixels.
    auto grey = std::make_shared<engine::Texture2D>(source->Width(), source->Height());
    std::vector<engine::Color> pixels = source->GetPixels();
    for (engine::Color& pixel : pixels) {
        // The three weights add up to 1, so white stays white and black stays black. Alpha is
        // carried over unchanged, which keeps transparent edges.
        const float value = 0.299f * pixel.r + 0.587f * pixel.g + 0.114f * pixel.b;
        pixel = engine::Color(value, value, value, pixel.a);
    }
    grey->SetPixels(std::move(pixels));
    grey->Apply();
    return engine::Sprite::Create(originalSprite.Name(), std::move(grey), rect, {0.5f, 0.5f});
}

int TavrinTools::SaturatingAdd(int a, int b) {
    // One operand is widened before the addition, because an int sum past the range would be
    // undefined. 2147483647 + 1 becomes 2147483648 here and is then held at 2147483647.
    const std::int64_t sum = std::int64_t{a} + b;
    return static_cast<int>(
        std::clamp<std::int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}
