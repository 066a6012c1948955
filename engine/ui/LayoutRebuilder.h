// Rebuilding layouts: size fitters from the leaves up, then groups from the root down, twice, so that a
// list sized by its items and placed by its parent settles in one call.
#pragma once

namespace engine {

class ContentSizeFitter;
class LayoutGroup;
class Object;
class RectTransform;

class LayoutRebuilder {
  public:
    // Rebuilds every layout group and size fitter in the subtree of rect now (active objects only).
    static void ForceRebuildLayoutImmediate(RectTransform* rect);
    // Marks the group on rect's object for the next UI frame pass.
    static void MarkLayoutForRebuild(RectTransform* rect);
    // The UI frame pass: rebuilds, below root, the layout roots of every dirty group or fitter (a layout
    // root is the highest ancestor reached through parents that carry a layout group).
    static void RebuildDirty(Object& root);
    static void Rebuild(Object& root);

    // The registry of groups and fitters the UI pass looks through: each joins when made and leaves when
    // freed.
    static void NoteCreated(LayoutGroup& group);
    static void NoteCreated(ContentSizeFitter& fitter);
    static void NoteGone(LayoutGroup& group);
    static void NoteGone(ContentSizeFitter& fitter);
};

}  // namespace engine
