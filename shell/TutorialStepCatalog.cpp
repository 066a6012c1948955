// The two tutorial flows: Basics teaches the rules, Techniques elimination and notes.
#include "shell/TutorialStepCatalog.h"

#include <cassert>
#include <string_view>

#include "platform/Localization.h"

namespace {

// Nine rows of nine digits, top row first.
TutorialBoard ParseBoard(const std::array<std::string_view, 9>& rows) {
    // Cell index is row * 9 + column, both from 0, so the middle cell in row 4, column 4 is 40.
    // The step lists below use the same numbering.
    TutorialBoard board{};
    for (std::size_t r = 0; r < 9; ++r) {
        // Checked in builds with assertions; the loop reads nine characters from each row
        // regardless.
        assert(rows[r].size() == 9);
        for (std::size_t c = 0; c < 9; ++c)
            board[r * 9 + c] = rows[r][c] - '0';
    }
    return board;
}

TutorialStepDefinition MakeStep(int id, const char* key, const char* fallback, const TutorialBoard& initial,
                                std::vector<int> allowed, int focus, bool row, bool column, bool region,
                                int next) {
    // Animation and NotesByCell stay empty here; the flow builders add them where a step has them.
    TutorialStepDefinition step;
    step.StepId = id;
    step.Message = platform::Localization::Translate(key, fallback);
    step.InitialBoard = initial;
    step.SolvedBoard = TutorialStepCatalog::SolvedBoard();
    step.AllowedCellIndexes = std::move(allowed);
    step.FocusCellIndex = focus;
    step.HighlightRow = row;
    step.HighlightColumn = column;
    step.HighlightRegion = region;
    step.NextStepId = next;
    return step;
}

TutorialStepAnimationDefinition BasicsAnimation(std::vector<int> path, float stepDelay) {
    TutorialStepAnimationDefinition a;
    // A single path with no source list and no target.
    a.PathCellIndexes = {std::move(path)};
    a.StepDelaySeconds = stepDelay;
    a.BetweenPathsDelaySeconds = 0.2f;
    a.EndHoldSeconds = 0.9f;
    a.HighlightPathAsSource = true;
    // Not looping makes the controller hide the step's base highlights until the animation ends.
    a.Loop = false;
    return a;
}

TutorialStepAnimationDefinition TechniquesAnimation(std::vector<int> sources,
                                                    std::vector<std::optional<std::vector<int>>> paths,
                                                    int target, float betweenPaths) {
    // Loop and HighlightPathAsSource keep their defaults, so these repeat until stopped and tell
    // sources from path cells.
    TutorialStepAnimationDefinition a;
    a.SourceCellIndexes = std::move(sources);
    a.PathCellIndexes = std::move(paths);
    a.TargetCellIndex = target;
    a.StepDelaySeconds = 0.12f;
    a.BetweenPathsDelaySeconds = betweenPaths;
    a.EndHoldSeconds = 1.2f;
    return a;
}

std::map<int, TutorialStepDefinition> BuildBasics() {
    const TutorialBoard b1 = ParseBoard({"000000000", "000000000", "000000000", "000672000", "000104000",
                                         "000389000", "000000000", "000000000", "000000000"});
    const TutorialBoard b2 = ParseBoard({"000000000", "000000000", "000000000", "000672000", "607154839",
                                         "000389000", "000000000", "000000000", "000000000"});
    const TutorialBoard b3 = ParseBoard({"040000000", "000000000", "090000000", "080672000", "627154839",
                                         "010389000", "050000000", "070000000", "060000000"});
    const TutorialBoard b4 = ParseBoard({"846235917", "732091465", "591746380", "389672541", "627154839",
                                         "415389726", "153908274", "274513698", "968427103"});
    std::map<int, TutorialStepDefinition> flow;
    // The middle block holds 6, 7, 2, 1, 4, 3, 8 and 9, which leaves 5 for cell 40.
    TutorialStepDefinition s1 =
        MakeStep(1, "Tutorial/step1", "Fill the missing number.", b1, {40}, 40, false, false, true, 2);
    // Goes clockwise round the middle block from its top left corner and ends on the empty centre.
    s1.Animation = BasicsAnimation({30, 31, 32, 41, 50, 49, 48, 39, 40}, 0.11f);
    TutorialStepDefinition s2 =
        MakeStep(2, "Tutorial/step2", "Rows cannot repeat numbers.", b2, {37}, 37, true, false, false, 3);
    // Walks row 4 from left to right; its digits lack just the 2 that belongs in cell 37.
    s2.Animation = BasicsAnimation({36, 37, 38, 39, 40, 41, 42, 43, 44}, 0.08f);
    TutorialStepDefinition s3 =
        MakeStep(3, "Tutorial/step3", "Columns cannot repeat numbers.", b3, {10}, 10, false, true, false, 4);
    // Walks column 1 downwards in steps of 9; the missing digit is 3, in cell 10.
    s3.Animation = BasicsAnimation({1, 10, 19, 28, 37, 46, 55, 64, 73}, 0.08f);
    // Four cells to fill in free order, with no focus and no animation; next id 0 ends Basics.
    TutorialStepDefinition s4 = MakeStep(4, "Tutorial/step4", "Fill the remaining cells.", b4,
                                         {12, 26, 58, 79}, -1, false, false, false, 0);
    for (TutorialStepDefinition* s : {&s1, &s2, &s3, &s4})
        flow.emplace(s->StepId, std::move(*s));
    return flow;
}

std::map<int, TutorialStepDefinition> BuildTechniques() {
    // The 5s in cells 5 and 66 rule out columns 5 and 3, those in 33 and 47 rule out rows 3 and 5,
    // so 40 is the one cell left for a 5 in the middle block.
    const TutorialBoard b4 = ParseBoard({"000005000", "000000000", "000000000", "000000500", "000000000",
                                         "005000000", "000000000", "000500000", "000000000"});
    // In the bottom right block the 5 in cell 66 rules out row 7 and the 5 in cell 33 rules out
    // column 6. Cells 61, 62 and 80 are filled, so the 5 goes to 79.
    const TutorialBoard b5 = ParseBoard({"000005000", "000000000", "000000000", "000000500", "000050000",
                                         "005000000", "000000074", "000500000", "000000003"});
    // Row 1 has 2, 9, 4 and 6, column 1 adds 1, 5 and 7, and the block adds 8, so cell 10 can hold
    // just 3.
    const TutorialBoard b6 = ParseBoard({"806000000", "002090460", "090000000", "000000000", "020000000",
                                         "010000000", "050000000", "070000000", "000000000"});
    // Row 1 lacks 4, 5 and 7. The top right block lacks 4 and 5, which fill cells 15 and 17, so
    // cell 9 must be 7.
    const TutorialBoard b7 = ParseBoard({"000000917", "032891060", "000000382", "000000000", "000000000",
                                         "000000000", "000000000", "000000000", "000000000"});
    // Steps 4 and 5 share one message; step 4 does not show "Tutorial/step4", which is the Basics text.
    const char* eliminate = "Use numbers outside the block to eliminate candidates";
    std::map<int, TutorialStepDefinition> flow;
    TutorialStepDefinition s4 =
        MakeStep(4, "Tutorial/step5", eliminate, b4, {40}, 40, false, false, false, 5);
    // Sources and paths pair up by position: the 5 in cell 5 sends its path down column 5, the one
    // in 33 goes left along row 3, 66 goes up column 3 and 47 goes right along row 5.
    s4.Animation = TechniquesAnimation(
        {5, 33, 66, 47},
        {{{5, 14, 23, 32, 41, 50}}, {{33, 32, 31, 30}}, {{66, 57, 48, 39, 30}}, {{47, 48, 49, 50}}}, 40,
        0.25f);
    TutorialStepDefinition s5 =
        MakeStep(5, "Tutorial/step5", eliminate, b5, {79}, 79, false, false, false, 6);
    s5.Animation =
        TechniquesAnimation({66, 33}, {{{66, 67, 68, 69, 70, 71}}, {{33, 42, 51, 60, 69, 78}}}, 79, 0.3f);
    TutorialStepDefinition s6 =
        MakeStep(6, "Tutorial/step6", "Fill the missing number", b6, {10}, 10, true, true, true, 7);
    TutorialStepDefinition s7 = MakeStep(7, "Tutorial/step7", "Use notes to narrow down possibilities", b7,
                                         {9}, -1, true, false, true, 0);
    // The notes in cells 15 and 17 are the pair that takes the 5 away from cell 9.
    s7.NotesByCell = std::map<int, std::vector<int>>{{9, {5, 7}}, {15, {4, 5}}, {17, {4, 5}}};
    for (TutorialStepDefinition* s : {&s4, &s5, &s6, &s7})
        flow.emplace(s->StepId, std::move(*s));
    return flow;
}

}  // namespace

std::set<int> TutorialStepDefinition::GetAllowedCells() const {
    // With no list the set is empty, so the controller accepts no cell.
    if (!AllowedCellIndexes)
        return {};
    return std::set<int>(AllowedCellIndexes->begin(), AllowedCellIndexes->end());
}

std::optional<std::vector<int>> TutorialStepDefinition::GetNotes(int cellIndex) const {
    // No notes at all and no notes for this cell give the same empty result.
    if (!NotesByCell)
        return std::nullopt;
    const auto it = NotesByCell->find(cellIndex);
    if (it == NotesByCell->end())
        return std::nullopt;
    return it->second;
}

const TutorialBoard& TutorialStepCatalog::SolvedBoard() {
    // Parsed once, on the first call; MakeStep copies it into each step.
    static const TutorialBoard solved =
        ParseBoard({"846235917", "732891465", "591746382", "389672541", "627154839", "415389726", "153968274",
                    "274513698", "968427153"});
    return solved;
}

int TutorialStepCatalog::GetFirstStep(TutorialEntryPoint entryPoint) {
    // Both flows have a step 4 with different content, so an id has meaning only together with its
    // entry point.
    return entryPoint == TutorialEntryPoint::Techniques ? 4 : 1;
}

std::optional<TutorialStepDefinition> TutorialStepCatalog::GetStep(TutorialEntryPoint entryPoint,
                                                                   int stepId) {
    // Built on every look-up, so a change of language shows in the next step's message.
    std::map<int, TutorialStepDefinition> flow =
        entryPoint == TutorialEntryPoint::Techniques ? BuildTechniques() : BuildBasics();
    const auto it = flow.find(stepId);
    if (it == flow.end())
        return std::nullopt;
    // The map is local to this call, so the step can be moved out of it.
    return std::move(it->second);
}
