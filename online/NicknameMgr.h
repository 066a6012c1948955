// The account scene's nickname generator: an adjective and a noun from the current language's word lists
// followed by a number ("BoldEagle7"), at most 20 characters, for the scoreboards. The lists come from the
// localisation table with English fallbacks and are loaded when the component starts. UI-free; run state
// only (the lists of the scene's copy).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"

class NicknameMgr : public engine::Component {
  public:
    // Draws a whole number in [minInclusive, maxExclusive); the platform's random source unless a test
    // injects its own.
    using Draw = std::function<int(int minInclusive, int maxExclusive)>;

    static constexpr std::size_t MAX_LENGTH = 20;
    static constexpr int MAX_ATTEMPTS = 10;
    static constexpr const char* defaultRule = "MS";
    static const char* const defaultNounList;
    static const char* const defaultAdjectivesList;

    // wordsQuantity - 1 adjectives, one noun and a number from 1 to numbers (none when numbers <= 0), drawn
    // until one fits in 20 characters (the tenth is cut); nullopt when the lists could not be loaded.
    std::optional<std::string> GetRandomNickname(int wordsQuantity, int numbers);
    // One composition, without the length limit; throws std::logic_error when the lists are not loaded.
    std::string GenerateNickname(int wordsQuantity, int numbers);
    // Trimmed, first letter upper case; an empty word as it is.
    static std::string Capitalize(std::string_view word);

    // Reads the rule and the lists of the current language (the component's start does it).
    void LoadLists();
    void SetDrawForTest(Draw draw) { draw_ = std::move(draw); }
    bool IsAdjectiveFirst() const { return adjectiveFirst; }
    const std::vector<std::string>& GetNounList() const { return nounList; }
    const std::vector<std::string>& GetAdjectiveList() const { return adjectiveList; }

  protected:
    void Start() override;

  private:
    int DrawRange(int minInclusive, int maxExclusive) const;

    bool adjectiveFirst = true;
    bool loaded = false;
    std::vector<std::string> nounList;
    std::vector<std::string> adjectiveList;
    Draw draw_;
};
