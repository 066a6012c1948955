// The tutorial's content: for each flow its steps, each with a starting board, the cells to fill, what to
// highlight, an optional animation and optional notes. Data held in code; nothing is stored.
#pragma once

#include <array>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "shell/TutorialRuntime.h"

using TutorialBoard = std::array<int, 81>;  // Row-major, 0 for an empty cell.

struct TutorialStepAnimationDefinition {
    std::optional<std::vector<int>> SourceCellIndexes;  // For path k, its source; below 0 skips it.
    std::vector<std::optional<std::vector<int>>> PathCellIndexes;
    int TargetCellIndex = -1;
    float StepDelaySeconds = 0.1f;
    float BetweenPathsDelaySeconds = 0.2f;
    float EndHoldSeconds = 0.9f;
    bool HighlightPathAsSource = false;
    bool Loop = true;
};

struct TutorialStepDefinition {
    int StepId = 0;
    std::string Message;  // Translated when the record is built.
    TutorialBoard InitialBoard{};
    TutorialBoard SolvedBoard{};
    std::optional<std::vector<int>> AllowedCellIndexes;
    int FocusCellIndex = -1;
    bool HighlightRow = false;
    bool HighlightColumn = false;
    bool HighlightRegion = false;
    int NextStepId = 0;  // 0 ends the flow.
    std::optional<TutorialStepAnimationDefinition> Animation;
    std::optional<std::map<int, std::vector<int>>> NotesByCell;

    std::set<int> GetAllowedCells() const;  // Empty without a list.
    std::optional<std::vector<int>> GetNotes(int cellIndex) const;
};

class TutorialStepCatalog {
  public:
    TutorialStepCatalog() = delete;

    static const TutorialBoard& SolvedBoard();

    static int GetFirstStep(TutorialEntryPoint entryPoint);  // 4 for Techniques, 1 for anything else.
    // A copy of the step, built afresh with the current language; none when the flow lacks the id.
    static std::optional<TutorialStepDefinition> GetStep(TutorialEntryPoint entryPoint, int stepId);
};
