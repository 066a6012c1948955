// The nickname generator: its word order, the number, the length limit and the Spanish agreement rule,
// each with a scripted draw.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <string>
#include <vector>

#include "engine/Headless.h"
#include "engine/Object.h"
#include "online/NicknameMgr.h"
#include "platform/Localization.h"
#include "tests/fixtures/ReportLog.h"

namespace {

// Replaces the generator's random draw with a queue, so each nickname is known in advance. A test
// loads the word lists, queues the indices of its words and then the number, and calls
// GetRandomNickname; the queue must follow the generator's order of draws.
struct NicknameFixture : ::testing::Test {
    engine::Headless app;
    NicknameMgr* mgr = nullptr;
    std::deque<int> draws;  // Answers of the draw, in order; each is checked against its range.

    void SetUp() override {
        mgr = engine::Object::Create("Nickname")->AddComponent<NicknameMgr>();
        // The range is half-open, as the names of its bounds say. With an empty queue the draw
        // records a failure but still returns the lower bound, a valid answer, so the generator
        // can finish and the test reports instead of reading from an empty deque.
        mgr->SetDrawForTest([this](int minInclusive, int maxExclusive) {
            EXPECT_FALSE(draws.empty()) << "an unexpected draw";
            const int value = draws.empty() ? minInclusive : draws.front();
            if (!draws.empty())
                draws.pop_front();
            EXPECT_GE(value, minInclusive);
            EXPECT_LT(value, maxExclusive);
            return value;
        });
    }
    // The language is shared by the whole process, so the Spanish test would otherwise change the
    // word lists of those that run after it.
    void TearDown() override { platform::Localization::SetLanguage("en"); }

    // Gives the first match, which is enough for words listed twice. A missing word records a
    // failure and returns the list's size, one past the last valid index.
    static int IndexOf(const std::vector<std::string>& list, const std::string& word) {
        const auto it = std::find(list.begin(), list.end(), word);
        EXPECT_NE(it, list.end()) << word;
        return static_cast<int>(it - list.begin());
    }
    int Noun(const std::string& word) const { return IndexOf(mgr->GetNounList(), word); }
    int Adjective(const std::string& word) const { return IndexOf(mgr->GetAdjectiveList(), word); }
};

TEST_F(NicknameFixture, EnglishFallbacksAreWholeAndPutTheAdjectiveFirst) {
    mgr->LoadLists();
    EXPECT_TRUE(mgr->IsAdjectiveFirst());
    // The sizes count entries, not distinct words: "elegant" and "old" each stand twice among the
    // 101 adjectives. Removing duplicates while loading would break both checks.
    EXPECT_EQ(mgr->GetNounList().size(), 101u);
    EXPECT_EQ(mgr->GetAdjectiveList().size(), 101u);
    const auto& adjectives = mgr->GetAdjectiveList();
    EXPECT_EQ(std::count(adjectives.begin(), adjectives.end(), "elegant"), 2);
    EXPECT_EQ(std::count(adjectives.begin(), adjectives.end(), "old"), 2);
}

TEST_F(NicknameFixture, CompositionRules) {
    mgr->LoadLists();
    struct Case {
        std::vector<std::string> words;  // Noun first, then the adjectives.
        // Counts the noun too, so 3 means one noun and two adjectives.
        int wordsQuantity;
        int numbers;
        int number;  // The drawn number; ignored without numbers.
        std::string expected;
    };
    const std::vector<Case> cases = {
        {{"eagle", "bold"}, 2, 99, 7, "BoldEagle7"},
        {{"eagle", "bold"}, 2, 99, 99, "BoldEagle99"},
        {{"eagle", "bold"}, 2, 0, 0, "BoldEagle"},
        {{"eagle", "bold"}, 2, -3, 0, "BoldEagle"},
        {{"eagle"}, 1, 5, 1, "Eagle1"},
        {{"eagle", "bold", "old"}, 3, 9, 3, "BoldOldEagle3"},
    };
    for (const Case& c : cases) {
        draws.clear();
        // The noun is drawn first even though English prints it last: eagle, bold, old and 3 give
        // "BoldOldEagle3", with the adjectives kept in the order they were drawn.
        draws.push_back(Noun(c.words[0]));
        for (std::size_t i = 1; i < c.words.size(); ++i)
            draws.push_back(Adjective(c.words[i]));
        // With a limit of zero or below, no number is drawn. A queued one would be left over and
        // fail the empty check below.
        if (c.numbers > 0)
            draws.push_back(c.number);
        // An absent nickname becomes "<null>", so it fails the comparison with a readable text
        // instead of throwing.
        EXPECT_EQ(mgr->GetRandomNickname(c.wordsQuantity, c.numbers).value_or("<null>"), c.expected);
        EXPECT_TRUE(draws.empty()) << c.expected;
    }
}

TEST_F(NicknameFixture, LongDrawsAreRedrawnAndTheTenthIsCut) {
    mgr->LoadLists();
    // "Intelligent" (11) + "Submarine" (9) + "42": 22 characters, too long, then one that fits.
    for (int i = 0; i < 2; ++i)
        draws.insert(draws.end(), {Noun("submarine"), Adjective("intelligent"), 42});
    // The loop queued the long triple twice; this keeps only the first three draws. The triple
    // added next is the second attempt, which shows that a redraw replaces the noun, the adjective
    // and the number together.
    draws.erase(draws.begin() + 3, draws.end());
    draws.insert(draws.end(), {Noun("bee"), Adjective("old"), 5});
    EXPECT_EQ(mgr->GetRandomNickname(2, 99).value_or("<null>"), "OldBee5");

    // Every attempt gives 11 + 10 + 2 = 23 characters, so none fits. The cut to 20 loses the
    // number and the last "p", and the queue being empty afterwards proves that all attempts were
    // used before cutting.
    draws.clear();
    for (int i = 0; i < NicknameMgr::MAX_ATTEMPTS; ++i)
        draws.insert(draws.end(), {Noun("battleship"), Adjective("unfortunate"), 10 + i});
    const std::string cut = mgr->GetRandomNickname(2, 99).value_or("<null>");
    EXPECT_EQ(cut, "UnfortunateBattleshi");  // The tenth draw, "...Battleship19", cut to 20.
    EXPECT_EQ(cut.size(), NicknameMgr::MAX_LENGTH);
    EXPECT_TRUE(draws.empty());
}

TEST_F(NicknameFixture, CapitalizeTrimsAndRaisesTheFirstLetter) {
    EXPECT_EQ(NicknameMgr::Capitalize("  eagle "), "Eagle");
    EXPECT_EQ(NicknameMgr::Capitalize("Eagle"), "Eagle");
    EXPECT_EQ(NicknameMgr::Capitalize(""), "");
    // A leading digit has no upper case, so the text stays as it is.
    EXPECT_EQ(NicknameMgr::Capitalize("7up"), "7up");
}

TEST_F(NicknameFixture, SpanishFeminineNounsTurnTheAdjectives) {
    // The language must be set before LoadLists, since the Spanish words looked up below have to
    // be in the loaded lists.
    ASSERT_TRUE(platform::Localization::SetLanguage("es"));
    mgr->LoadLists();
    EXPECT_FALSE(mgr->IsAdjectiveFirst());  // Spanish puts the noun first.
    struct Case {
        std::string noun, adjective, expected;
    };
    // With the feminine "abeja", "rojo" changes its ending to "roja", "trabajador" gains an "a"
    // and "valiente" stays. With "lobo" the adjectives are left as they are listed.
    const std::vector<Case> cases = {
        {"abeja", "rojo", "AbejaRoja1"},           {"abeja", "trabajador", "AbejaTrabajadora1"},
        {"abeja", "valiente", "AbejaValiente1"},   {"lobo", "rojo", "LoboRojo1"},
        {"lobo", "trabajador", "LoboTrabajador1"},
    };
    for (const Case& c : cases) {
        draws = {Noun(c.noun), Adjective(c.adjective), 1};
        EXPECT_EQ(mgr->GetRandomNickname(2, 9).value_or("<null>"), c.expected);
    }
}

TEST_F(NicknameFixture, TheRuleIsSpanishOnly) {
    mgr->LoadLists();
    // An English noun ending in "a" leaves an adjective alone even when it would change in Spanish.
    draws = {Noun("vanilla"), Adjective("bold"), 2};
    EXPECT_EQ(mgr->GetRandomNickname(2, 9).value_or("<null>"), "BoldVanilla2");
}

// LoadLists is deliberately not called. The draw queue is empty too, so the generator must give up
// before its first draw or the fixture records a failure.
TEST_F(NicknameFixture, UnloadedListsGiveNullAndAReport) {
    pexla_test::ReportLog report;
    EXPECT_FALSE(mgr->GetRandomNickname(2, 99).has_value());
    EXPECT_TRUE(report.Contains("Nickname word lists are not loaded"));
}

}  // namespace
