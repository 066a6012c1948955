// Composing random nicknames from the localised word lists.
#include "online/NicknameMgr.h"

#include <stdexcept>

#include "core/Tavrin.h"
#include "platform/AsciiText.h"
#include "platform/Localization.h"
#include "platform/Random.h"
#include "platform/Utf8.h"

// "elegant" and "old" are listed twice on purpose: they come up twice as often.
const char* const NicknameMgr::defaultNounList =
    "bee|steel|battleship|avocado|eagle|scorpion|mayor|amber|tree|squirrel|artist|asteroid|astronaut|athlete|"
    "plane|wasp|whale|buffalo|knight|horse|goat|cactus|alligator|squid|camel|truck|peasant|cinnamon|hunter|"
    "zebra|cherry|hill|jackal|cyclone|stork|settler|kite|rabbit|diamond|dragon|druid|elf|eclipse|elephant|"
    "emerald|statue|star|hen|rooster|cat|worm|hawk|sorcerer|ant|iguana|boar|rider|lizard|lake|whip|lion|wolf|"
    "fighter|moon|mint|missile|monarch|monster|mosquito|snow|ninja|walnut|gold|bear|sheep|bird|panther|dog|"
    "stone|pilot|painter|platinum|plutonium|princess|prince|chimera|king|oak|snake|sun|soldier|submarine|"
    "shark|titanium|mole|turtle|unicorn|vanilla|vampire|seller|zombie";
const char* const NicknameMgr::defaultAdjectivesList =
    "bored|acid|adorable|lucky|agile|high|bitter|yellow|abnormal|old|rough|cunning|bold|blue|low|white|"
    "bright|"
    "warm|clear|colorful|common|trusting|cruel|weak|unfortunate|difficult|funny|sweet|hard|elegant|elegant|"
    "huge|special|famous|happy|ugly|faithful|flexible|fragile|cold|strong|winning|fat|big|gray|skillful|"
    "honest|childish|unfaithful|intelligent|young|fair|long|slow|clean|cute|liquid|fighter|tame|purple|"
    "swimmer|orange|black|new|dull|dark|patient|furry|thinker|lost|perfect|powerful|popular|royal|round|"
    "relaxed|stiff|red|wise|salty|bouncy|wild|dry|simple|sincere|solid|lonely|soft|dirty|super|tense|clumsy|"
    "naughty|unique|useful|lazy|brave|fast|green|old|flying";

namespace {

// Splits at each bar and keeps empty parts: "a||b" gives "a", "" and "b". An empty text gives one
// empty part, so the result has at least one element.
std::vector<std::string> SplitBars(const std::string& text) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t bar = text.find('|', start);
        parts.push_back(text.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
        if (bar == std::string::npos)
            return parts;
        start = bar + 1;
    }
}

bool EndsWith(const std::string& text, std::string_view tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// Cuts to at most `count` code points, never inside a character.
std::string CutCodePoints(const std::string& text, std::size_t count) {
    // i counts bytes and n counts code points. i moves by whole characters, so the cut falls
    // between two of them.
    std::size_t i = 0;
    for (std::size_t n = 0; n < count && i < text.size(); ++n) {
        std::size_t length = 1;
        platform::Utf8::DecodeAt(text, i, length);
        // A reported length of 0 still advances one byte, so the loop moves on through the text.
        i += length == 0 ? 1 : length;
    }
    return text.substr(0, i);
}

}  // namespace

void NicknameMgr::Start() {
    LoadLists();
}

void NicknameMgr::LoadLists() {
    try {
        using platform::Localization;
        // "MS" puts the adjectives before the noun; another value of the rule puts the noun first.
        adjectiveFirst = Localization::Translate("Tavrin/Nickname/rule", defaultRule) == "MS";
        nounList = SplitBars(Localization::Translate("Tavrin/Nickname/nounList", defaultNounList));
        adjectiveList =
            SplitBars(Localization::Translate("Tavrin/Nickname/adjectivesList", defaultAdjectivesList));
        // Set last, so a first load that throws halfway leaves it false and GenerateNickname
        // refuses to work with half the data.
        loaded = true;
    } catch (const std::exception& exception) {
        Tavrin::LogE(std::string(exception.what()) + " (Unable to get nickname data)");
    }
}

int NicknameMgr::DrawRange(int minInclusive, int maxExclusive) const {
    return draw_ ? draw_(minInclusive, maxExclusive) : platform::Random::Range(minInclusive, maxExclusive);
}

// Only ASCII letters are raised. A word that begins with an accented letter keeps it as it is,
// because its first byte lies outside a to z.
std::string NicknameMgr::Capitalize(std::string_view word) {
    std::string trimmed(platform::AsciiText::TrimBlanks(word));
    if (trimmed.empty())
        return trimmed;
    if (trimmed[0] >= 'a' && trimmed[0] <= 'z')
        trimmed[0] = static_cast<char>(trimmed[0] - 'a' + 'A');
    return trimmed;
}

// Draws in a fixed order: the noun, then each adjective, then the number. An injected draw must
// supply its values in that order, whichever way round the words are joined. The same adjective
// may be drawn twice.
std::string NicknameMgr::GenerateNickname(int wordsQuantity, int numbers) {
    if (!loaded || nounList.empty() || adjectiveList.empty())
        throw std::logic_error("Nickname word lists are not loaded");
    const std::string noun =
        Capitalize(nounList.at(static_cast<std::size_t>(DrawRange(0, static_cast<int>(nounList.size())))));
    // In Spanish a final "a" is taken as the sign of a feminine noun, and the adjectives are made
    // to agree with it.
    const bool feminine = platform::AsciiText::ToLower(platform::Localization::CurrentLanguage()) == "es" &&
                          EndsWith(noun, "a");
    std::string adjectives;
    for (int i = 0; i < wordsQuantity - 1; ++i) {
        std::string adjective = Capitalize(
            adjectiveList.at(static_cast<std::size_t>(DrawRange(0, static_cast<int>(adjectiveList.size())))));
        if (feminine) {
            // "Rojo" becomes "Roja", and "Ganador" becomes "Ganadora". Other endings, as in
            // "Verde", stay unchanged.
            if (EndsWith(adjective, "o"))
                adjective.back() = 'a';
            else if (EndsWith(adjective, "or"))
                adjective += "a";
        }
        adjectives += adjective;
    }
    // The upper bound is exclusive: numbers = 99 draws from 1 to 99. With 0 or less nothing is
    // drawn and no digits are added.
    const std::string number = numbers > 0 ? std::to_string(DrawRange(1, numbers + 1)) : std::string();
    return adjectiveFirst ? adjectives + noun + number : noun + adjectives + number;
}

std::optional<std::string> NicknameMgr::GetRandomNickname(int wordsQuantity, int numbers) {
    try {
        std::string nickname;
        for (int attempt = 0; attempt < MAX_ATTEMPTS; ++attempt) {
            nickname = GenerateNickname(wordsQuantity, numbers);
            // Length is measured in code points, not bytes, so "ñ" counts as one although it takes
            // two bytes in UTF-8.
            if (platform::Utf8::Decode(nickname).size() <= MAX_LENGTH)
                return nickname;
        }
        // Reached when all ten attempts were too long. The last one is cut from its end, so the
        // number goes first: a name of 22 characters ending in "57" loses just those digits.
        return CutCodePoints(nickname, MAX_LENGTH);
    } catch (...) {
        // Lists that are not loaded end up here as well, through the exception GenerateNickname
        // throws, so the caller sees nullopt and no exception.
        Tavrin::HandleException(std::current_exception());
        return std::nullopt;
    }
}
