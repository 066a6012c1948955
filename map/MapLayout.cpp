// Reading a layout record.
#include "map/MapLayout.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include <fmt/format.h>

namespace {

using json = nlohmann::json;

// The single way out for a bad record: Parse catches the exception and turns its text into *error,
// so the readers below can return plain values. Being noreturn, it also lets ReadMover end without
// a return.
[[noreturn]] void Fail(const std::string& what) {
    throw std::invalid_argument(what);
}

// An absent field arrives here as a JSON null and is refused by name, so the message tells which
// entry to mend.
float Number(const json& j, const std::string& field) {
    if (!j.is_number())
        Fail(fmt::format("{} is not a number: {}", field, j.dump()));
    return j.get<float>();
}

engine::Vector2 Point(const json& j, const std::string& field) {
    // Exactly two elements are required, which also makes the two index accesses below valid.
    if (!j.is_array() || j.size() != 2)
        Fail(fmt::format("{} is not a point [x, y]: {}", field, j.dump()));
    return {Number(j[0], field + "[0]"), Number(j[1], field + "[1]")};
}

// A number of seconds, "<prefix>1" to "<prefix>3" for a value the page draws at set-up, or
// {"min": a, "max": b} for one drawn right before its use.
MapLayout::Timing ReadTiming(const json& j, char sharedPrefix, const std::string& field) {
    // Starts as a fixed 0 seconds; each branch fills only the members its kind uses.
    MapLayout::Timing t;
    if (j.is_number()) {
        t.seconds = j.get<float>();
        if (t.seconds < 0)
            Fail(fmt::format("{} is negative: {}", field, t.seconds));
    } else if (j.is_string()) {
        const std::string s = j.get<std::string>();
        // The prefix keeps the two shared sets apart: a duration accepts "r2" and stores index 1,
        // but refuses "d2" and "r4".
        if (s.size() != 2 || s[0] != sharedPrefix || s[1] < '1' || s[1] > '3')
            Fail(fmt::format("{} is not {}1 to {}3: \"{}\"", field, sharedPrefix, sharedPrefix, s));
        t.kind = MapLayout::Timing::Kind::Shared;
        t.index = s[1] - '1';
    } else if (j.is_object() && j.contains("min") && j.contains("max")) {
        t.kind = MapLayout::Timing::Kind::Drawn;
        t.min = Number(j["min"], field + ".min");
        t.max = Number(j["max"], field + ".max");
        // Equal bounds are allowed, so {"min": 2, "max": 2} passes, while 3 to 2 does not.
        if (t.min < 0 || t.max < t.min)
            Fail(fmt::format("{} has a bad range: {}", field, j.dump()));
    } else {
        Fail(fmt::format("{} is not a timing: {}", field, j.dump()));
    }
    return t;
}

MapLayout::Mover ReadMover(const json& j, const std::string& field) {
    static const std::pair<const char*, MapLayout::Mover> names[] = {
        {"Ship", MapLayout::Mover::Ship},
        {"A", MapLayout::Mover::BoatA},
        {"B", MapLayout::Mover::BoatB},
        {"C", MapLayout::Mover::BoatC},
        {"BlueBoat", MapLayout::Mover::BlueBoat},
        {"GreenBoat", MapLayout::Mover::GreenBoat},
        {"OrangeBoat", MapLayout::Mover::OrangeBoat}};
    if (j.is_string()) {
        for (const auto& [name, mover] : names) {
            if (j.get<std::string>() == name)
                return mover;
        }
    }
    // Reached both for a value that is not a string and for an unknown name; the comparison is
    // case-sensitive, so "ship" ends here.
    Fail(fmt::format("{} is not a ship or boat: {}", field, j.dump()));
}

MapLayout::Decoration ReadDecoration(const json& j, const std::string& field) {
    if (!j.is_object())
        Fail(fmt::format("{} is not an object", field));
    MapLayout::Decoration d;
    // Keys are tested in the order move, smoke, iceCrystal, and the first found decides the kind.
    // Indexing a const json with a missing key is undefined, so contains goes before j[...], and
    // value() serves where a field may be absent.
    if (j.contains("move")) {
        d.kind = MapLayout::Decoration::Kind::Move;
        d.mover = ReadMover(j["move"], field + ".move");
        // The null default sends a missing "from" on to Point, which reports it as, say,
        // "decorations[0].from is not a point".
        d.start = Point(j.value("from", json()), field + ".from");
        d.end = Point(j.value("to", json()), field + ".to");
        d.duration = ReadTiming(j.value("duration", json()), 'r', field + ".duration");
        // Without a delay the step gets the default timing, a fixed 0 seconds; a duration, in
        // contrast, is required.
        d.delay = j.contains("delay") ? ReadTiming(j["delay"], 'd', field + ".delay") : MapLayout::Timing{};
        d.directionX = Number(j.value("direction", json(1)), field + ".direction");
    } else if (j.contains("smoke")) {
        d.kind = MapLayout::Decoration::Kind::Smoke;
        const json& smokes = j["smoke"];
        if (!smokes.is_array() || smokes.empty() || smokes.size() > 2)
            Fail(fmt::format("{}.smoke is not a list of one or two smokes", field));
        for (const json& s : smokes) {
            if (s == "Smoke")
                d.smokes.push_back(MapLayout::Smoke::Smoke);
            else if (s == "Smoke2")
                d.smokes.push_back(MapLayout::Smoke::Smoke2);
            else
                Fail(fmt::format("{}.smoke names no smoke: {}", field, s.dump()));
        }
        // value() returns a temporary here; binding it to a const reference keeps it alive to the
        // end of the block.
        const json& spots = j.value("spots", json());
        // Each smoke needs a spot of its own: two smokes with three spots pass, two with one do
        // not.
        if (!spots.is_array() || spots.size() < d.smokes.size())
            Fail(fmt::format("{}.spots has fewer spots than smokes", field));
        for (std::size_t i = 0; i < spots.size(); ++i)
            d.spots.push_back(Point(spots[i], fmt::format("{}.spots[{}]", field, i)));
    } else if (j.value("iceCrystal", false)) {
        d.kind = MapLayout::Decoration::Kind::IceCrystal;
    } else {
        // An "iceCrystal" of false counts as absent and ends here.
        Fail(fmt::format("{} is neither a move, a smoke nor the ice crystal", field));
    }
    return d;
}

}  // namespace

// All or nothing: the first bad field discards the whole record. *error is written only on failure
// and may be null.
std::optional<MapLayout> MapLayout::Parse(std::string_view text, std::string* error) {
    try {
        const json j = json::parse(text);
        if (!j.is_object())
            Fail("the record is not an object");
        MapLayout layout;
        const json& id = j.value("mapID", json());
        // The type is tested before the range, so a string gets this message rather than the
        // library's conversion error.
        if (!id.is_number_integer() || id.get<int>() < 1 || id.get<int>() > LAYOUT_COUNT)
            Fail(fmt::format("mapID is not 1 to {}: {}", LAYOUT_COUNT, id.dump()));
        layout.mapID = id.get<int>();
        const json& buttons = j.value("buttons", json());
        // A value that is not a list is reported as 0 entries, since size() of a JSON null or
        // number would not count buttons.
        if (!buttons.is_array() || buttons.size() != BUTTON_COUNT)
            Fail(fmt::format("buttons holds {} entries, not {}", buttons.is_array() ? buttons.size() : 0,
                             BUTTON_COUNT));
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            const std::string field = fmt::format("buttons[{}]", i);
            const json& b = buttons[i];
            if (!b.is_object())
                Fail(field + " is not an object");
            ButtonData data;
            data.position = Point(b.value("position", json()), field + ".position");
            const json& theme = b.value("themeID", json());
            if (!theme.is_number_integer() || theme.get<int>() < 1 || theme.get<int>() > 5)
                Fail(fmt::format("{}.themeID is not 1 to 5: {}", field, theme.dump()));
            // The range check above guards this cast, which would accept any number by itself.
            data.themeID = static_cast<ThemeMgr::ThemeID>(theme.get<int>());
            layout.buttons.push_back(data);
        }
        // Decorations may be left out, giving an empty list; an explicit null is still refused.
        const json& decorations = j.value("decorations", json::array());
        if (!decorations.is_array())
            Fail("decorations is not a list");
        for (std::size_t i = 0; i < decorations.size(); ++i)
            layout.decorations.push_back(ReadDecoration(decorations[i], fmt::format("decorations[{}]", i)));
        return layout;
    } catch (const std::exception& e) {
        if (error != nullptr)
            *error = e.what();
        return std::nullopt;
    }
}
