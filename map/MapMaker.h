// The sectioned map's section container: creates sections from templates at the top or the bottom of its
// object, removes them, and keeps them in a list whose first entry is the top section. The sibling order
// follows the list, so a vertical layout on the same object draws the first entry highest. UI state only.
#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Object.h"
#include "engine/Template.h"

class MapMaker : public engine::Component {
  public:
    // A new section from the template, named name, as the top (or the bottom) entry. Null for an empty
    // template.
    engine::Object* CreateSection(const engine::Template& section, const std::string& name, bool atTop);
    // Takes the top (or the bottom) section out of the list and destroys it; false when there is none.
    bool RemoveSection(bool atTop);
    // Drops entries whose object is gone and puts the objects in the list's order.
    void ArrangeSections();

    // The live sections, top first, without missing entries.
    std::vector<engine::Object*> Sections() const;
    engine::Object* TopSection() const;
    engine::Object* BottomSection() const;

  private:
    std::vector<engine::Handle<engine::Object>> sections;
};
