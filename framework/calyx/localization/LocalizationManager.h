#pragma once
// The localization tables: the text of a key in a named sheet, in the current language.
// One JSON file per sheet, <dir>/<SHEET>.json:
//
//   {
//     "sheet": "TOWERS",                           must equal the file's name
//     "texts": {
//       "TOWER_BASE_NAME": { "EN": "Pebbler", "IT": "Sassolino" },
//       ...
//     }
//   }
//
// Languages are named by their LanguageCode names; every key has English text, which is
// what a language without its own text for the key falls back to (a regional variant such
// as "EN_GB" tries its base "EN" first). Unknown fields, unknown languages and non-text
// values are errors. A missing key gives the key itself back and logs a warning once.
//
// A process-wide service: the first manager made is Instance() until it dies; later ones
// work on their own (tests) without replacing it. Main thread only.

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Event.h"
#include "framework/calyx/localization/LanguageCode.h"

namespace calyx {

class LocalizationManager {
public:
    static constexpr LanguageCode m_eDefaultLanguage = LanguageCode::EN;

    // Sheets the game's texts live in: the shared sheet names and the menus' "UI".
    static const std::vector<std::string>& GameSheets();

    LocalizationManager();
    ~LocalizationManager();
    LocalizationManager(const LocalizationManager&) = delete;
    LocalizationManager& operator=(const LocalizationManager&) = delete;

    // The process-wide tables, or null before one is made.
    static LocalizationManager* Instance();
    // GetText on the process-wide tables when they hold the sheet; the key itself otherwise
    // (before the tables are loaded, and in tools that never load them).
    static std::string Localize(std::string_view key, std::string_view sheet);

    // Loads <dir>/<sheet>.json for every sheet named. All or nothing: on any problem the
    // tables stay as they were, every problem is logged as an error ("<file>: <problem>")
    // and copied to *problems when given, and the result is false.
    bool Load(const std::filesystem::path& dir, const std::vector<std::string>& sheets,
              std::vector<std::string>* problems = nullptr);
    // One sheet from text; source names it in messages. Replaces a sheet of that name.
    bool LoadSheet(std::string_view sheet, std::string_view text, std::string_view source,
                   std::string* problem = nullptr);
    void Clear();

    bool HasSheet(std::string_view sheet) const;
    bool HasKey(std::string_view key, std::string_view sheet) const;
    std::vector<std::string> Sheets() const;
    // Keys of a sheet in sorted order.
    std::vector<std::string> Keys(std::string_view sheet) const;

    // The text in the current language, with the fallbacks above; the key itself (and a
    // warning, once per key and sheet) when the sheet has no such key.
    std::string GetText(std::string_view key, std::string_view sheet) const;
    // The text in exactly this language, without fallback or log.
    std::optional<std::string> FindText(std::string_view key, std::string_view sheet, LanguageCode language) const;

    LanguageCode CurrentLanguage() const { return m_eLanguage; }
    // Raises OnLanguageChanged when the language really changes. N (none) reads English.
    // An out-of-range code is refused with a warning.
    void SetLanguage(LanguageCode language);
    // Languages with text for at least one key, in code order.
    std::vector<LanguageCode> Languages() const;

    engine::Event<> OnLanguageChanged;

private:
    struct Entry {
        std::vector<std::pair<LanguageCode, std::string>> texts;  // in code order, one per language
        const std::string* Find(LanguageCode language) const;
    };
    using Sheet = std::vector<std::pair<std::string, Entry>>;  // in key order, one per key

    static std::optional<Sheet> Parse(std::string_view sheet, std::string_view text, std::string_view source,
                                      std::string& problem);
    static bool ReadQuick(std::string_view sheet, std::string_view text, Sheet& out);
    const Entry* FindEntry(std::string_view key, std::string_view sheet) const;

    std::map<std::string, Sheet, std::less<>> m_sheets;
    LanguageCode m_eLanguage = m_eDefaultLanguage;
    mutable std::set<std::string, std::less<>> m_warned;
};

}  // namespace calyx
