// Lays the children out in a grid of equal cells: every child takes the cell size, filled row by row
// (or column by column) from a start corner; the block of cells sits in the free space by the alignment.
// The number of columns (or rows) is fixed by the constraint, or else as many as fit.
#pragma once

#include "engine/ui/LayoutGroup.h"

namespace engine {

class GridLayoutGroup : public LayoutGroup {
  public:
    enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
    enum class Axis { Horizontal, Vertical };
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    Vector2 CellSize() const { return cellSize_; }
    void SetCellSize(Vector2 size) {
        cellSize_ = size;
        SetDirty();
    }
    Vector2 Spacing() const { return spacing_; }
    void SetSpacing(Vector2 spacing) {
        spacing_ = spacing;
        SetDirty();
    }
    Corner StartCorner() const { return startCorner_; }
    void SetStartCorner(Corner corner) {
        startCorner_ = corner;
        SetDirty();
    }
    Axis StartAxis() const { return startAxis_; }
    void SetStartAxis(Axis axis) {
        startAxis_ = axis;
        SetDirty();
    }
    Constraint GetConstraint() const { return constraint_; }
    void SetConstraint(Constraint constraint) {
        constraint_ = constraint;
        SetDirty();
    }
    int ConstraintCount() const { return constraintCount_; }
    void SetConstraintCount(int count) {
        constraintCount_ = count < 1 ? 1 : count;
        SetDirty();
    }

    Vector2 PreferredSize() const override;

  protected:
    void ArrangeChildren() override;

  private:
    Vector2 cellSize_{100.0f, 100.0f};
    Vector2 spacing_{0.0f, 0.0f};
    Corner startCorner_ = Corner::UpperLeft;
    Axis startAxis_ = Axis::Horizontal;
    Constraint constraint_ = Constraint::Flexible;
    int constraintCount_ = 2;
};

}  // namespace engine
