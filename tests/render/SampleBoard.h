// A board screen as the renderer tests and the frame benchmark draw it: header with hearts and a clock,
// the board (81 cells with their digits over a grid), tool buttons and a keypad of nine digits, laid out
// in the 1080 x 1920 reference layout. Built from the engine's widgets and the game's sprites only.
#pragma once

#include <array>
#include <string>

#include "engine/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Resources.h"
#include "engine/ui/Text.h"

namespace pexla_test {

// Builds a fixed object tree with no game logic behind it. Node places a rectangle under a parent,
// Picture and Label each add one widget to such a node, and Build assembles the screen from them
// and returns the root. All coordinates are in reference units and relative to the parent's bottom
// left corner.
struct SampleBoard {
    static constexpr float kBoardX = 54.0f;  // The board's bottom left corner and size.
    static constexpr float kBoardY = 620.0f;
    static constexpr float kCell = 108.0f;
    static constexpr float kKeyY = 180.0f;  // The keypad's row.
    static constexpr float kKeyW = 104.0f;
    static constexpr float kKeyH = 150.0f;
    // Spreads what nine keys leave of the board's width over the eight gaps: 972 - 936 = 36, so
    // 4.5 each. A wider kKeyW shrinks the gap, which turns negative above 108.
    static constexpr float kKeyGap = (972.0f - 9 * kKeyW) / 8.0f;

    // Starting digits (0: empty): a real puzzle's first rows.
    static constexpr std::array<int, 81> kGivens = {
        5, 3, 0, 0, 7, 0, 0, 0, 0, 6, 0, 0, 1, 9, 5, 0, 0, 0, 0, 9, 8, 0, 0, 0, 0, 6, 0,
        8, 0, 0, 0, 6, 0, 0, 0, 3, 4, 0, 0, 8, 0, 3, 0, 0, 1, 7, 0, 0, 0, 2, 0, 0, 0, 6,
        0, 6, 0, 0, 0, 0, 2, 8, 0, 0, 0, 0, 4, 1, 9, 0, 0, 5, 0, 0, 0, 0, 8, 0, 0, 7, 9};

    static engine::Object* Node(engine::Object* parent, const std::string& name, float x, float y, float w,
                                float h) {
        engine::Object* o = parent->CreateChild(name);
        auto* rt = o->AddComponent<engine::RectTransform>();
        // With both anchors and the pivot at the bottom left, the position is the offset between
        // the two corners and the size delta is the size itself. Stretched anchors would make it a
        // difference from the parent's size.
        rt->SetAnchors({0, 0}, {0, 0});
        rt->SetPivot({0, 0});
        rt->SetAnchoredPosition({x, y});
        rt->SetSizeDelta({w, h});
        return o;
    }
    // A null sprite leaves a plain rectangle of the given colour, as the background uses. With a
    // sprite the colour is a tint, and white keeps the art as it is.
    static engine::Image* Picture(engine::Object* parent, const std::string& name, float x, float y, float w,
                                  float h, const char* sprite, engine::Color color = engine::Color::White()) {
        auto* image = Node(parent, name, x, y, w, h)->AddComponent<engine::Image>();
        if (sprite != nullptr)
            image->SetSprite(engine::Resources::LoadSprite(sprite));
        image->SetColor(color);
        return image;
    }
    static engine::Text* Label(engine::Object* parent, const std::string& text, float x, float y, float w,
                               float h, int size, engine::Color color,
                               engine::TextAnchor anchor = engine::TextAnchor::MiddleCenter) {
        // Every label's node is named "Text", so several siblings under the canvas share a path.
        // Keep the returned pointer to reach a particular one.
        auto* t = Node(parent, "Text", x, y, w, h)->AddComponent<engine::Text>();
        t->SetText(text);
        t->SetFontSize(size);
        t->SetColor(color);
        t->SetAlignment(anchor);
        return t;
    }

    static engine::Object* Build() {
        const engine::Color ink(0.2f, 0.29f, 0.37f);
        const engine::Color blue(0.18f, 0.53f, 0.87f);
        engine::Object* canvas = engine::Object::Create("Canvas");
        canvas->AddComponent<engine::RectTransform>();
        canvas->AddComponent<engine::CanvasScaler>();
        canvas->AddComponent<engine::Canvas>();
        Picture(canvas, "Background", 0, 0, 1080, 1920, nullptr, engine::Color(0.93f, 0.95f, 0.97f));
        Label(canvas, "Classic - Hard", 54, 1760, 600, 100, 56, ink, engine::TextAnchor::MiddleLeft);
        Label(canvas, "<b>04:27</b>", 700, 1760, 326, 100, 56, ink, engine::TextAnchor::MiddleRight);
        // The hearts start at x 54, 144 and 234; the first two are full and the last is empty.
        for (int i = 0; i < 3; ++i)
            Picture(canvas, "Heart" + std::to_string(i), 54 + i * 90.0f, 1640, 80, 80,
                    i < 2 ? "Sprites/General/heart" : "Sprites/General/heart_empty");
        Picture(canvas, "Gem", 820, 1640, 80, 80, "Sprites/General/gem");
        Label(canvas, "125", 900, 1640, 126, 80, 48, ink, engine::TextAnchor::MiddleRight);

        // The object, not the image, is kept as the parent, so the cells below are placed from the
        // board's own corner.
        engine::Object* board =
            Picture(canvas, "Board", kBoardX, kBoardY, 972, 972, "Sprites/board/board")->GetObject();
        for (int i = 0; i < 81; ++i) {
            const int row = i / 9, col = i % 9;
            const bool selected = row == 4 && col == 4;
            // The selected cell is index 40, the centre. The 16 others in its row and column get
            // the paler tint; its 3 x 3 box gets none of its own.
            const bool related = !selected && (row == 4 || col == 4);
            const engine::Color tint = selected  ? engine::Color(0.73f, 0.87f, 0.98f)
                                       : related ? engine::Color(0.89f, 0.93f, 0.98f)
                                                 : engine::Color::White();
            // Rows count from the top but y grows upwards, hence 8 - row: cell 0 sits at y 864 and
            // cell 80 at y 0.
            auto* cell = Picture(board, "Cell" + std::to_string(i), col * kCell, (8 - row) * kCell, kCell,
                                 kCell, "Sprites/board/cell", tint);
            const int digit = kGivens[static_cast<std::size_t>(i)];
            // An empty cell still gets a label, with empty text, so the tree holds one label per
            // cell whatever the givens are.
            Label(cell->GetObject(), digit > 0 ? std::to_string(digit) : "", 0, 0, kCell, kCell, 70, ink);
        }
        Picture(board, "Grid", 0, 0, 972, 972, "Sprites/board/grid");

        // The two arrays go together by index, and the loop's 4 must match their length.
        const char* tools[] = {"Sprites/keypad/undo", "Sprites/keypad/eraser", "Sprites/keypad/note_off",
                               "Sprites/keypad/hint"};
        const char* names[] = {"Undo", "Erase", "Notes", "Hint"};
        for (int i = 0; i < 4; ++i) {
            // Icon and caption share a centre line: 120 + 60 and 80 + 100 are both 180, moving on
            // by 240 for each tool.
            Picture(canvas, std::string(names[i]) + "Icon", 120 + i * 240.0f, 420, 120, 120, tools[i]);
            Label(canvas, names[i], 80 + i * 240.0f, 370, 200, 50, 36, ink);
        }
        for (int d = 1; d <= 9; ++d) {
            // Key 9 starts at 54 + 8 * 108.5 = 922 and ends at 1026, level with the board's right
            // edge.
            auto* key = Picture(canvas, "Key" + std::to_string(d), kBoardX + (d - 1) * (kKeyW + kKeyGap),
                                kKeyY, kKeyW, kKeyH, "Sprites/keypad/key");
            // Sliced drawing stretches the middle of the art and keeps its corners in shape at the
            // key's 104 x 150.
            key->SetType(engine::Image::Type::Sliced);
            Label(key->GetObject(), std::to_string(d), 0, 0, kKeyW, kKeyH, 90, blue);
        }
        return canvas;
    }
};

}  // namespace pexla_test
