#pragma once
// A fast reader for well-formed JSON documents: the game's content and localization are read
// at every start, and the general parser spent most of a headless start's content load. It gives the
// very document json::parse gives (same value kinds, numbers converted the same way, a
// repeated key keeps its last value) or nothing; on nothing the caller parses with
// json::parse, which then also words the error.
//
// JsonCursor is the same reader without a document, for files read often and straight into
// their own records (the art manifest, the localization sheets). It refuses exactly what
// QuickParseJson refuses; a refused text goes to the general parser as above.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace calyx {

std::optional<nlohmann::json> QuickParseJson(std::string_view text);

// A number as the general parser keeps it: unsigned or signed 64-bit where a whole number
// fits, else a double.
struct JsonNumber {
    enum class Kind : std::uint8_t { Unsigned, Integer, Float };
    Kind kind = Kind::Unsigned;
    std::uint64_t u = 0;
    std::int64_t i = 0;
    double d = 0;

    bool IsWhole() const { return kind != Kind::Float; }
    // As json::get<T>() converts it.
    template <class T>
    T As() const {
        return kind == Kind::Unsigned ? static_cast<T>(u) : kind == Kind::Integer ? static_cast<T>(i) : static_cast<T>(d);
    }
};

class JsonCursor {
public:
    enum class Kind : std::uint8_t { Object, Array, String, Number, True, False, Null, Bad };

    explicit JsonCursor(std::string_view text) : m_p(text.data()), m_end(text.data() + text.size()) {}

    // False once any call met text the quick reader refuses; every later call then fails.
    bool Ok() const { return m_ok; }
    // The kind of the value that comes next (spaces skipped), not consumed.
    Kind Peek();

    // Objects: BeginObject, then NextMember until it gives false (at the closing brace, or on
    // bad text: see Ok()); after each key the caller reads or skips its value.
    bool BeginObject();
    bool NextMember(std::string& key);
    // Arrays alike: NextItem is true when another item follows.
    bool BeginArray();
    bool NextItem();

    bool String(std::string& out);
    bool Number(JsonNumber& out);
    bool Bool(bool& out);
    bool Null();
    // Any one value, checked as the reader checks everything.
    bool Skip();
    // Only spaces are left.
    bool Finish();

private:
    // Past a comma before the next member or item: false at the container's close (consumed)
    // or on bad text.
    bool Next(char close);
    friend class JsonDocumentReader;
    bool Fail() { return m_ok = false; }
    void SkipSpace() {
        while (m_p < m_end && (*m_p == ' ' || *m_p == '\n' || *m_p == '\r' || *m_p == '\t')) ++m_p;
    }
    bool Literal(std::string_view word);
    bool Hex4(unsigned& out);
    bool Utf8Sequence(std::string& s);
    bool SkipValue();

    const char* m_p;
    const char* m_end;
    bool m_ok = true;
    bool m_first = false;  // just inside a container, before its first member or item
    int m_depth = 0;       // containers open
    std::string m_scratch;  // what Skip reads and drops
};

}  // namespace calyx
