// Outside text inside rich text: an escaped address or nickname reads as typed, markup and all, while the
// tags around it still style it.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/RichText.h"

namespace {

std::string Joined(const std::vector<engine::TextRun>& runs) {
    std::string text;
    for (const auto& run : runs)
        text += run.text;
    return text;
}

TEST(RichTextEscape, EscapedTextShowsAsTyped) {
    const std::vector<std::string> table = {"plain", "Bold<b>Eagle</b>7", "<color=red>x</color>",
                                            "a<",    "</noparse>",        "<noparse>z"};
    for (const std::string& outside : table) {
        const auto runs =
            engine::RichText::Parse("<b>" + engine::RichText::Escape(outside) + "</b>", true, false, false);
        EXPECT_EQ(Joined(runs), outside);
        for (const auto& run : runs)
            EXPECT_TRUE(run.bold) << outside;
    }
}

TEST(RichTextEscape, NoparseWithoutItsEndRunsToTheEnd) {
    EXPECT_EQ(Joined(engine::RichText::Parse("a<noparse><b>b", true, false, false)), "a<b>b");
}

}  // namespace
