#include "framework/calyx/localization/LocalizationManager.h"

#include <algorithm>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/FileSystem.h"
#include "framework/calyx/persistence/QuickJson.h"

namespace calyx {
namespace {

LocalizationManager* g_instance = nullptr;

std::string JsonProblem(const nlohmann::json::exception& e) {
    std::string_view what = e.what();
    if (auto close = what.find("] "); close != std::string_view::npos) what.remove_prefix(close + 2);
    return std::string(what);
}

// Base of a regional code ("EN_GB" -> "EN"), or none.
std::optional<LanguageCode> BaseLanguage(LanguageCode language) {
    std::string_view name = ToString(language);
    auto underscore = name.find('_');
    if (underscore == std::string_view::npos) return std::nullopt;
    return LanguageCodeFromName(name.substr(0, underscore));
}

// Orders an entry's (language, text) pairs.
struct ByCode {
    template <class Pair>
    bool operator()(const Pair& a, const Pair& b) const {
        return a.first < b.first;
    }
};

}  // namespace

const std::vector<std::string>& LocalizationManager::GameSheets() {
    static const std::vector<std::string> kSheets = {"TUT_BUTTONS", "TOWERS", "ENEMIES", "POWER_UP",
                                                     "SOCIAL",      "TOOLTIPS", "UI"};
    return kSheets;
}

LocalizationManager::LocalizationManager() {
    if (!g_instance) g_instance = this;
}

LocalizationManager::~LocalizationManager() {
    if (g_instance == this) g_instance = nullptr;
}

LocalizationManager* LocalizationManager::Instance() { return g_instance; }

std::string LocalizationManager::Localize(std::string_view key, std::string_view sheet) {
    if (g_instance && g_instance->HasSheet(sheet)) return g_instance->GetText(key, sheet);
    return std::string(key);
}

std::optional<LocalizationManager::Sheet> LocalizationManager::Parse(std::string_view sheet, std::string_view text,
                                                                     std::string_view source, std::string& problem) {
    using nlohmann::json;
    auto fail = [&](std::string what) {
        problem = fmt::format("{}: {}", source, what);
        return std::nullopt;
    };
    Sheet out;
    if (ReadQuick(sheet, text, out)) return out;
    out.clear();
    // Anything the fast reader does not take is read as a document, which words the problem.
    json root;
    if (std::optional<json> quick = QuickParseJson(text)) {
        root = std::move(*quick);
    } else {
        try {
            root = json::parse(text);
        } catch (const json::exception& e) {  // a syntax error, or a number beyond a double (1e400)
            return fail(fmt::format("not valid JSON ({})", JsonProblem(e)));
        }
    }
    if (!root.is_object()) return fail("expected an object with \"sheet\" and \"texts\"");
    for (auto it = root.begin(); it != root.end(); ++it)
        if (it.key() != "sheet" && it.key() != "texts") return fail(fmt::format("unknown field \"{}\"", it.key()));
    auto name = root.find("sheet");
    if (name == root.end() || !name->is_string()) return fail("sheet: expected the sheet's name");
    if (name->get<std::string>() != sheet)
        return fail(fmt::format("sheet: \"{}\" does not match the file's sheet \"{}\"", name->get<std::string>(), sheet));
    auto texts = root.find("texts");
    if (texts == root.end() || !texts->is_object()) return fail("texts: expected an object of keys");

    // The document's members come in key order, so the sheet is sorted as it is filled.
    for (auto k = texts->begin(); k != texts->end(); ++k) {
        const std::string& key = k.key();
        if (key.empty()) return fail("texts: a key must not be empty");
        if (!k->is_object()) return fail(fmt::format("texts.{}: expected an object of languages", key));
        Entry entry;
        for (auto l = k->begin(); l != k->end(); ++l) {
            std::optional<LanguageCode> code = LanguageCodeFromName(l.key());
            if (!code || *code == LanguageCode::N)
                return fail(fmt::format("texts.{}: unknown language \"{}\"", key, l.key()));
            if (!l->is_string()) return fail(fmt::format("texts.{}.{}: expected a text", key, l.key()));
            entry.texts.emplace_back(*code, l->get<std::string>());
        }
        std::sort(entry.texts.begin(), entry.texts.end(), ByCode{});
        if (!entry.Find(m_eDefaultLanguage)) return fail(fmt::format("texts.{}: no English (\"EN\") text", key));
        out.emplace_back(key, std::move(entry));
    }
    return out;
}

// A sheet straight from its text, without a document. False on anything but a sound sheet
// (bad JSON, a wrong field, a key or language given twice): the document reader then reads it.
bool LocalizationManager::ReadQuick(std::string_view sheet, std::string_view text, Sheet& out) {
    JsonCursor c(text);
    std::string_view field, language, name;  // the input's text where it holds no escape
    // The few languages a sheet uses, looked up once each.
    std::vector<std::pair<std::string, LanguageCode>> known;
    const auto codeOf = [&](std::string_view s) -> std::optional<LanguageCode> {
        for (const auto& [n, code] : known)
            if (n == s) return code;
        std::optional<LanguageCode> code = LanguageCodeFromName(s);
        if (code) known.emplace_back(s, *code);
        return code;
    };
    bool bSheet = false, bTexts = false;
    if (!c.BeginObject()) return false;
    while (c.NextMemberView(field)) {
        if (field == "sheet") {
            if (bSheet || !c.StringView(name) || name != sheet) return false;
            bSheet = true;
        } else if (field == "texts") {
            if (bTexts || !c.BeginObject()) return false;
            bTexts = true;
            std::string key;
            std::string_view value;
            while (c.NextMember(key)) {
                if (key.empty() || !c.BeginObject()) return false;
                Entry entry;
                // Entries mostly carry every language the sheet has used so far.
                entry.texts.reserve(std::max<std::size_t>(known.size(), 1));
                while (c.NextMemberView(language)) {
                    const std::optional<LanguageCode> code = codeOf(language);
                    // Read in place, then copied once at its full length.
                    if (!code || *code == LanguageCode::N || !c.StringView(value)) return false;
                    entry.texts.emplace_back(*code, std::string(value));
                }
                if (!c.Ok()) return false;
                std::sort(entry.texts.begin(), entry.texts.end(), ByCode{});
                for (std::size_t i = 1; i < entry.texts.size(); ++i)
                    if (entry.texts[i - 1].first == entry.texts[i].first) return false;
                if (!entry.Find(m_eDefaultLanguage)) return false;
                out.emplace_back(std::move(key), std::move(entry));
            }
            if (!c.Ok()) return false;
        } else {
            return false;
        }
    }
    if (!c.Ok() || !c.Finish() || !bSheet || !bTexts) return false;
    const auto byKey = [](const auto& a, const auto& b) { return a.first < b.first; };
    if (!std::is_sorted(out.begin(), out.end(), byKey)) std::sort(out.begin(), out.end(), byKey);
    for (std::size_t i = 1; i < out.size(); ++i)
        if (out[i - 1].first == out[i].first) return false;
    return true;
}

const std::string* LocalizationManager::Entry::Find(LanguageCode language) const {
    for (const auto& [code, text] : texts)
        if (code == language) return &text;
    return nullptr;
}

bool LocalizationManager::LoadSheet(std::string_view sheet, std::string_view text, std::string_view source,
                                    std::string* problem) {
    std::string message;
    std::optional<Sheet> parsed = Parse(sheet, text, source, message);
    if (!parsed) {
        engine::Log::Error("LocalizationManager - LoadSheet(). {}", message);
        if (problem) *problem = message;
        return false;
    }
    m_sheets.insert_or_assign(std::string(sheet), std::move(*parsed));
    return true;
}

bool LocalizationManager::Load(const std::filesystem::path& dir, const std::vector<std::string>& sheets,
                               std::vector<std::string>* problems) {
    std::map<std::string, Sheet, std::less<>> loaded;
    std::vector<std::string> found;
    for (const std::string& sheet : sheets) {
        std::filesystem::path file = dir / (sheet + ".json");
        std::optional<std::string> text = engine::FileSystem::ReadFile(file.string());
        if (!text) {
            found.push_back(fmt::format("{}: missing sheet file for sheet \"{}\"", file.string(), sheet));
            continue;
        }
        std::string message;
        if (std::optional<Sheet> parsed = Parse(sheet, *text, file.string(), message))
            loaded.insert_or_assign(sheet, std::move(*parsed));
        else
            found.push_back(std::move(message));
    }
    for (const std::string& p : found) engine::Log::Error("LocalizationManager - Load(). {}", p);
    if (problems) *problems = found;
    if (!found.empty()) return false;
    for (auto& [name, sheet] : loaded) m_sheets.insert_or_assign(name, std::move(sheet));
    m_warned.clear();
    return true;
}

void LocalizationManager::Clear() {
    m_sheets.clear();
    m_warned.clear();
}

bool LocalizationManager::HasSheet(std::string_view sheet) const { return m_sheets.find(sheet) != m_sheets.end(); }

bool LocalizationManager::HasKey(std::string_view key, std::string_view sheet) const {
    return FindEntry(key, sheet) != nullptr;
}

std::vector<std::string> LocalizationManager::Sheets() const {
    std::vector<std::string> out;
    for (const auto& [name, sheet] : m_sheets) out.push_back(name);
    return out;
}

std::vector<std::string> LocalizationManager::Keys(std::string_view sheet) const {
    std::vector<std::string> out;
    if (auto s = m_sheets.find(sheet); s != m_sheets.end())
        for (const auto& [key, entry] : s->second) out.push_back(key);
    return out;
}

const LocalizationManager::Entry* LocalizationManager::FindEntry(std::string_view key, std::string_view sheet) const {
    auto s = m_sheets.find(sheet);
    if (s == m_sheets.end()) return nullptr;
    const Sheet& entries = s->second;
    auto e = std::lower_bound(entries.begin(), entries.end(), key,
                              [](const auto& item, std::string_view k) { return item.first < k; });
    return e == entries.end() || e->first != key ? nullptr : &e->second;
}

std::optional<std::string> LocalizationManager::FindText(std::string_view key, std::string_view sheet,
                                                         LanguageCode language) const {
    const Entry* e = FindEntry(key, sheet);
    if (!e) return std::nullopt;
    const std::string* t = e->Find(language);
    if (!t) return std::nullopt;
    return *t;
}

std::string LocalizationManager::GetText(std::string_view key, std::string_view sheet) const {
    const Entry* e = FindEntry(key, sheet);
    if (!e) {
        std::string id = fmt::format("{}\n{}", sheet, key);
        if (!m_warned.contains(id)) {
            engine::Log::Warning("LocalizationManager - GetText(). No text for key \"{}\" in sheet \"{}\"", key, sheet);
            m_warned.insert(std::move(id));
        }
        return std::string(key);
    }
    for (std::optional<LanguageCode> lang : {std::optional<LanguageCode>(m_eLanguage), BaseLanguage(m_eLanguage),
                                             std::optional<LanguageCode>(m_eDefaultLanguage)}) {
        if (!lang) continue;
        if (const std::string* t = e->Find(*lang)) return *t;
    }
    return std::string(key);  // unreachable: loading requires English
}

void LocalizationManager::SetLanguage(LanguageCode language) {
    if (!IsValidLanguage(language)) {
        engine::Log::Warning("LocalizationManager - SetLanguage(). Unknown language code {}",
                             static_cast<int>(language));
        return;
    }
    if (language == m_eLanguage) return;
    m_eLanguage = language;
    OnLanguageChanged.Raise();
}

std::vector<LanguageCode> LocalizationManager::Languages() const {
    std::set<LanguageCode> seen;
    for (const auto& [name, sheet] : m_sheets)
        for (const auto& [key, entry] : sheet)
            for (const auto& [lang, text] : entry.texts) seen.insert(lang);
    return {seen.begin(), seen.end()};
}

}  // namespace calyx
