// A board screen drawn whole, as a player would see it: the 81 cells where the layout puts them, the
// starting digits in their cells and no ink in the empty ones, and the keypad's nine digits.
#include <gtest/gtest.h>

#include "engine/Headless.h"
#include "engine/render/ArtCatalog.h"
#include "tests/render/RenderSupport.h"
#include "tests/render/SampleBoard.h"

namespace {

using pexla_test::Rgba;
using pexla_test::SampleBoard;

bool IsDigitInk(const Rgba& p) {
    return p.r < 120 && p.g < 140 && p.b < 160;  // The dark ink of the digits, darker than any cell tint.
}
bool IsKeyInk(const Rgba& p) {
    return p.b > 150 && p.r < 120;  // The keypad's blue.
}

TEST(BoardScreen, CellsDigitsAndKeypadShowWhereTheLayoutPutsThem) {
    engine::Headless app;
    engine::ArtCatalog::Load(PEXLA_ART_DIR);
    pexla_test::Shot shot;
    SampleBoard::Build();
    shot.Paint();
    shot.Save("board");
    for (int i = 0; i < 81; ++i) {
        const int row = i / 9, col = i % 9;
        const float x0 = SampleBoard::kBoardX + col * SampleBoard::kCell;
        const float y0 = SampleBoard::kBoardY + (8 - row) * SampleBoard::kCell;
        const float m = 14.0f;  // Inside the grid lines.
        const int ink =
            shot.Count(x0 + m, y0 + m, x0 + SampleBoard::kCell - m, y0 + SampleBoard::kCell - m, IsDigitInk);
        const bool given = SampleBoard::kGivens[static_cast<std::size_t>(i)] != 0;
        if (given) {
            EXPECT_GT(ink, 40) << "cell " << i;
        } else {
            EXPECT_EQ(ink, 0) << "cell " << i;
            // An empty cell shows its own colour: white, or the selection's tints.
            const Rgba p = shot.At(x0 + SampleBoard::kCell / 2, y0 + SampleBoard::kCell / 2);
            EXPECT_GT(p.r, 170) << "cell " << i;
            EXPECT_GT(p.b, 240) << "cell " << i;
        }
    }
    // Grid lines between cells, thicker every third.
    EXPECT_TRUE(
        IsDigitInk(shot.At(SampleBoard::kBoardX + 3 * SampleBoard::kCell, SampleBoard::kBoardY + 50)));
    for (int d = 1; d <= 9; ++d) {
        const float x0 = SampleBoard::kBoardX + (d - 1) * (SampleBoard::kKeyW + SampleBoard::kKeyGap);
        EXPECT_GT(shot.Count(x0, SampleBoard::kKeyY, x0 + SampleBoard::kKeyW,
                             SampleBoard::kKeyY + SampleBoard::kKeyH, IsKeyInk),
                  40)
            << "key " << d;
    }
}

}  // namespace
