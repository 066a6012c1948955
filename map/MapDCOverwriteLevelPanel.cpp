// The month map's overwrite dialog and its short dates.
#include "map/MapDCOverwriteLevelPanel.h"

#include <array>
#include <cctype>

#include "board/DifficultySelectorMgr.h"
#include "challenges/FortunePanel.h"
#include "core/SFX_Manager.h"
#include "core/Tavrin.h"
#include "map/Map_Events.h"
#include "platform/Format.h"
#include "platform/Localization.h"

namespace {

// The short date pattern of each language of the localisation, by its culture: d and M without, dd and MM
// with a leading zero, yyyy the year.
struct ShortDate {
    // Compared for exact equality with the result of CultureOf, so an entry must be spelled in its
    // form: language in lower case, a dash, region in upper case.
    std::string_view culture;
    std::string_view pattern;
};
constexpr std::array<ShortDate, 2> kShortDates = {{
    {"en-US", "M/d/yyyy"},
    {"es-ES", "dd/MM/yyyy"},
}};

// The culture a language code names: "EN" and "en" are "en-US", "ES" is "es-ES", "ZH_TW" would be "zh-TW".
std::string CultureOf(std::string_view language) {
    std::string code;
    // Everything is lowered first and only the part after the dash is raised again below: "en_US"
    // becomes "en-us", then "en-US", and so finds the same pattern as plain "EN".
    for (char c : language)
        code += c == '_' ? '-' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (code == "en")
        return "en-US";
    if (code == "es")
        return "es-ES";
    const std::size_t dash = code.find('-');
    if (dash != std::string::npos)
        for (std::size_t k = dash + 1; k < code.size(); ++k)
            code[k] = static_cast<char>(std::toupper(static_cast<unsigned char>(code[k])));
    // A code without a dash, such as "fr", leaves here in lower case and matches no pattern, so
    // FormatDate returns its date unchanged.
    return code;
}

// Pads to two digits, 7 to "07" and 12 to "12". It expects a value that is not negative, which the
// month and day checks in FormatDate ensure.
std::string Two(int value) {
    return (value < 10 ? "0" : "") + std::to_string(value);
}

}  // namespace

std::string MapDCOverwriteLevelPanel::FormatDate(const std::string& dateStr) {
    return FormatDate(dateStr, platform::Localization::CurrentLanguage());
}

std::string MapDCOverwriteLevelPanel::FormatDate(const std::string& dateStr, std::string_view language) {
    try {
        // The length and digit checks come before the parsing, so the three substr calls stay in
        // range and std::stoi meets nothing but digits.
        if (dateStr.size() != 8)
            return dateStr;
        for (char c : dateStr)
            if (c < '0' || c > '9')
                return dateStr;
        const int year = std::stoi(dateStr.substr(0, 4));
        const int month = std::stoi(dateStr.substr(4, 2));
        const int day = std::stoi(dateStr.substr(6, 2));
        // A zero part is refused too: "20240012" comes back as it went in.
        if (year < 1 || month < 1 || month > 12 || day < 1 || day > 31)
            return dateStr;
        const std::string culture = CultureOf(language);
        for (const ShortDate& entry : kShortDates) {
            if (entry.culture != culture)
                continue;
            std::string out;
            const std::string_view p = entry.pattern;
            for (std::size_t k = 0; k < p.size();) {
                // Longer tokens are tried before single letters. If 'd' were tested first, "dd"
                // would print the day twice, 5 as "55" instead of "05". Near the end of the
                // pattern substr just yields a shorter view, which fails the comparison.
                if (p.substr(k, 4) == "yyyy") {
                    out += std::to_string(year);
                    k += 4;
                } else if (p.substr(k, 2) == "dd") {
                    out += Two(day);
                    k += 2;
                } else if (p.substr(k, 2) == "MM") {
                    out += Two(month);
                    k += 2;
                } else if (p[k] == 'd') {
                    out += std::to_string(day);
                    ++k;
                } else if (p[k] == 'M') {
                    out += std::to_string(month);
                    ++k;
                } else {
                    out += p[k];
                    ++k;
                }
            }
            for (char& c : out)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            return out;
        }
    } catch (const std::exception& e) {
        // After logging, control falls through to the final return, so the caller still gets the
        // unformatted text.
        Tavrin::HandleException(e);
    }
    return dateStr;
}

void MapDCOverwriteLevelPanel::OnEnable() {
    // Removing this owner before adding keeps a single handler even if the panel is enabled twice
    // without a disable between; two would run the handler twice per event.
    Map_Events::On_OverwriteLevel.RemoveOwner(this);
    Map_Events::On_OverwriteLevel.Add(
        [this](int unfinished, int level, int difficulty) {
            On_OverwriteLevel(unfinished, level, difficulty);
        },
        this);
}

void MapDCOverwriteLevelPanel::OnDisable() {
    Map_Events::On_OverwriteLevel.RemoveOwner(this);
}

void MapDCOverwriteLevelPanel::On_OverwriteLevel(int unifinishedLevelID, int newLevelID,
                                                 int newDifficultyValue) {
    // The pressed day is kept here because the answer comes later, in Yes_OnClick, which takes no
    // arguments. The unfinished day is needed for the text alone and is not stored.
    levelID = newLevelID;
    difficultyValue = newDifficultyValue;
    if (engine::Text* text = descriptionText.Get()) {
        const std::string format = platform::Localization::Translate(
            "Dialog/Map/OverwriteDescription",
            "If you start a new level the progress in level <color=\"yellow\">{0}</color> will be "
            "overwritten.\r\nAre you sure?");
        // A level ID is a date written as a number: 20240305 is shown as "3/5/2024" in English and
        // "05/03/2024" in Spanish.
        std::string shown = platform::Format(format, FormatDate(std::to_string(unifinishedLevelID)));
        // The text's line break is "\r\n"; the text widget breaks lines at "\n" and would draw the "\r".
        std::erase(shown, '\r');
        text->SetText(shown);
    }
    if (engine::Object* dialog = overwritePanel.Get())
        dialog->SetActive(true);
}

void MapDCOverwriteLevelPanel::Yes_OnClick() {
    SFX_Manager::PlayClick();
    if (FortunePanel* panel = fortunePanel.Get()) {
        // The wheel gets its data before its object is activated, so it does not come up with the
        // day of an earlier press.
        panel->SetData(GameModeMgr::Mode::DAILY_CHALLENGE, levelID, difficultyValue);
        panel->GetObject()->SetActive(true);
    }
    // Runs even when the fortune panel's handle is empty, as does closing the dialog.
    DifficultySelectorMgr::SetLevelID(levelID);
    if (engine::Object* dialog = overwritePanel.Get())
        dialog->SetActive(false);
}
