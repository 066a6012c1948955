// The sectioned map's section container.
#include "map/MapMaker.h"

#include <algorithm>

// Keeps the handle list and the objects' sibling order in step. CreateSection ends in
// ArrangeSections, which drops handles whose object is gone and numbers the rest from 0. The const
// lookups go through Sections, which skips dead handles but leaves them in the list. RemoveSection
// does no renumbering, since taking an end entry leaves the others in the same relative order.
void MapMaker::ArrangeSections() {
    std::erase_if(sections, [](const engine::Handle<engine::Object>& s) { return s.Get() == nullptr; });
    for (std::size_t i = 0; i < sections.size(); ++i)
        sections[i]->SetSiblingIndex(i);
}

engine::Object* MapMaker::CreateSection(const engine::Template& section, const std::string& name,
                                        bool atTop) {
    if (section.IsEmpty())
        return nullptr;
    engine::Object* object = section.Instantiate(GetObject());
    object->SetName(name);
    if (atTop)
        sections.insert(sections.begin(), engine::Handle<engine::Object>(object));
    else
        sections.emplace_back(object);
    ArrangeSections();
    return object;
}

bool MapMaker::RemoveSection(bool atTop) {
    // Dead handles go first, so that the front or back entry taken below has a live object and
    // SetActive is not called on null.
    std::erase_if(sections, [](const engine::Handle<engine::Object>& s) { return s.Get() == nullptr; });
    if (sections.empty())
        return false;
    engine::Object* object = atTop ? sections.front().Get() : sections.back().Get();
    if (atTop)
        sections.erase(sections.begin());
    else
        sections.pop_back();
    // Out of the layout at once: the object itself is freed only at the end of the frame.
    object->SetActive(false);
    engine::Destroy(object);
    return true;
}

std::vector<engine::Object*> MapMaker::Sections() const {
    std::vector<engine::Object*> live;
    for (const auto& s : sections) {
        if (engine::Object* object = s.Get())
            live.push_back(object);
    }
    return live;
}

engine::Object* MapMaker::TopSection() const {
    const std::vector<engine::Object*> live = Sections();
    return live.empty() ? nullptr : live.front();
}

engine::Object* MapMaker::BottomSection() const {
    const std::vector<engine::Object*> live = Sections();
    return live.empty() ? nullptr : live.back();
}
