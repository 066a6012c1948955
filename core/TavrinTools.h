// The small conversions the managers share: the list codec of stored texts, Unix-millisecond time stamps,
// countdown texts and roman numerals. Static members only; no state.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/Sprite.h"
#include "platform/CivilTime.h"

class TavrinTools {
  public:
    TavrinTools() = delete;

    // List codec. "|" separates every list; "\" the weekly lists of the statistics history.
    // Absent for an empty text; otherwise every part, empty ones kept, as an int. Numbers are read in the
    // invariant form first and in the current culture second (older lists were written in the latter).
    // An empty, non-numeric or out-of-range part throws std::invalid_argument naming it.
    static std::optional<std::vector<int>> String2ArrayInt(std::string_view sourceString, char separator);
    // Absent for an empty text; otherwise the parts, empty ones kept.
    static std::optional<std::vector<std::string>> String2ArrayString(std::string_view sourceString,
                                                                      char separator);
    // The values in the invariant form joined by the separator; "" for an empty array, absent for absent.
    static std::string ArrayInt2String(const std::vector<int>& sourceVector, char separator);
    static std::optional<std::string> ArrayInt2String(const std::optional<std::vector<int>>& sourceVector,
                                                      char separator);
    static std::string ArrayString2String(const std::vector<std::string>& sourceVector, char separator);
    // Every part between separators, empty ones kept ("" gives one empty part): the split under the list
    // codec and the stored texts of other owners. The views point into the text.
    static std::vector<std::string_view> SplitKeepingEmpty(std::string_view text, char separator);

    // Time.
    static std::int64_t GetNowMillis();  // The device's present UTC time in Unix milliseconds.
    // date + " " + time read exactly as "yyyyMMdd HHmmss" (UTC); anything else throws std::invalid_argument.
    static std::int64_t Datetime2Millis(std::string_view date, std::string_view time);
    static platform::CivilTime GetDateFromMillis(std::int64_t millis);  // UTC midnight of the moment.
    // The duration as a number and one unit letter, in the biggest unit it reaches; an empty letter counts
    // as not given.
    static std::string MillisToBiggestTimeUnit(std::int64_t milliseconds, std::string_view dayLetter,
                                               std::string_view hourLetter, std::string_view minuteLetter,
                                               std::string_view secondsLetter);
    // "hh:mm:ss" (hours of the day part only) from one hour up, else "mm:ss"; no sign.
    static std::string MillisToLocalTimeFormat(std::int64_t millis);

    // Images. A grey copy over the same rectangle, pivot in the centre; an empty sprite gives an empty one.
    // A sprite without pixels (registered by size alone) gives a copy of its size, still without pixels.
    static engine::Sprite ConvertToBlackAndWhite(const engine::Sprite& originalSprite);

    // Numbers.
    static std::string ToRoman(int number);
    // a + b held at the ends of int: counters summed from stored and server values never wrap.
    static int SaturatingAdd(int a, int b);  // "" below 1, I to XX, decimal above 20.
};
