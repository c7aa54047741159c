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

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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
    Kind Peek() {
        SkipSpace();
        if (!m_ok || m_p == m_end) return Kind::Bad;
        return kKindOf[static_cast<unsigned char>(*m_p)];
    }

    // Objects: BeginObject, then NextMember until it gives false (at the closing brace, or on
    // bad text: see Ok()); after each key the caller reads or skips its value.
    bool BeginObject();
    bool NextMember(std::string& key);
    // The same with the key read as StringView reads a string.
    bool NextMemberView(std::string_view& key);
    // Arrays alike: NextItem is true when another item follows.
    bool BeginArray();
    bool NextItem();

    bool String(std::string& out);
    // The string's text: in place in the input when it holds no escape, else decoded into a
    // buffer of the cursor's that the next string read reuses.
    bool StringView(std::string_view& out);
    bool Number(JsonNumber& out);
    bool Bool(bool& out);
    bool Null();
    // Any one value, checked as the reader checks everything.
    bool Skip();
    // Only spaces are left.
    bool Finish();

private:
    // The kind of value each first byte starts.
    static constexpr auto kKindOf = [] {
        std::array<Kind, 256> kinds{};
        kinds.fill(Kind::Bad);
        kinds['{'] = Kind::Object;
        kinds['['] = Kind::Array;
        kinds['"'] = Kind::String;
        kinds['t'] = Kind::True;
        kinds['f'] = Kind::False;
        kinds['n'] = Kind::Null;
        kinds['-'] = Kind::Number;
        for (int c = '0'; c <= '9'; ++c) kinds[static_cast<std::size_t>(c)] = Kind::Number;
        return kinds;
    }();

    // Past a comma before the next member or item: false at the container's close (consumed)
    // or on bad text.
    bool Next(char close);
    friend class JsonDocumentReader;
    friend class JsonTreeBuilder;
    bool Fail() { return m_ok = false; }
    void SkipSpace() {
        // Any byte above a space ends the run at once; below it, only the four JSON spaces go on.
        while (m_p < m_end && static_cast<unsigned char>(*m_p) <= ' ' &&
               (*m_p == ' ' || *m_p == '\n' || *m_p == '\r' || *m_p == '\t'))
            ++m_p;
    }
    bool Literal(std::string_view word);
    bool Hex4(unsigned& out);
    // The length of the well-formed UTF-8 sequence at m_p (lead byte at least 0x80), or 0.
    std::ptrdiff_t Utf8Length() const;
    // A string's text from m_p (inside its quotes) to its closing quote, appended.
    bool StringTail(std::string& s);
    bool SkipValue();

    const char* m_p;
    const char* m_end;
    bool m_ok = true;
    bool m_first = false;  // just inside a container, before its first member or item
    int m_depth = 0;       // containers open
    std::string m_decoded;  // StringView's text when it held escapes
};

class JsonTree;

// One value of a JsonTree; a member of an object also carries its key. Objects hold their
// members in key order with one member per key, as the general parser's document does.
class JsonValue {
public:
    enum class Type : std::uint8_t { Null, Boolean, Unsigned, Integer, Float, String, Array, Object };

    Type GetType() const { return m_type; }
    bool IsNull() const { return m_type == Type::Null; }
    bool IsBool() const { return m_type == Type::Boolean; }
    bool IsNumber() const { return m_type == Type::Unsigned || m_type == Type::Integer || m_type == Type::Float; }
    bool IsWhole() const { return m_type == Type::Unsigned || m_type == Type::Integer; }
    bool IsUnsigned() const { return m_type == Type::Unsigned; }
    bool IsString() const { return m_type == Type::String; }
    bool IsArray() const { return m_type == Type::Array; }
    bool IsObject() const { return m_type == Type::Object; }

    bool Bool() const { return m_u != 0; }
    // A number as json::get<T>() converts it; 0 for anything else.
    template <class T>
    T As() const {
        return m_type == Type::Unsigned ? static_cast<T>(m_u)
               : m_type == Type::Integer ? static_cast<T>(m_i)
               : m_type == Type::Float   ? static_cast<T>(m_d)
                                         : T{};
    }
    std::string_view Str() const { return m_type == Type::String ? std::string_view(m_str, m_size) : std::string_view(); }
    // Items or members; as the general document counts, a null has none and a scalar one.
    std::size_t Size() const {
        return IsArray() || IsObject() ? m_size : IsNull() ? 0 : 1;
    }
    bool Empty() const { return Size() == 0; }
    const JsonValue& operator[](std::size_t i) const { return m_first[i]; }
    const JsonValue* begin() const { return IsArray() || IsObject() ? m_first : nullptr; }
    const JsonValue* end() const { return IsArray() || IsObject() ? m_first + m_size : nullptr; }
    // The member of that key, or null (also for anything but an object).
    const JsonValue* Find(std::string_view key) const;
    std::string_view Key() const { return std::string_view(m_key, m_keySize); }

private:
    friend class JsonTree;
    friend class JsonTreeBuilder;

    Type m_type = Type::Null;
    // While a tree is built, texts and first items are offsets, flagged where the text lies
    // in the tree's own buffer rather than the input.
    bool m_bOwnText = false;
    bool m_bOwnKey = false;
    std::uint32_t m_size = 0;  // items, members or bytes of text
    std::uint32_t m_keySize = 0;
    std::uint32_t m_order = 0;  // a member's place in its object's text, to keep the last of a repeated key
    union {
        std::uint64_t m_u = 0;
        std::int64_t m_i;
        double m_d;
        const char* m_str;
        const JsonValue* m_first;
        std::size_t m_offset;
    };
    union {
        const char* m_key = nullptr;
        std::size_t m_keyOffset;
    };
};

// A whole document in three blocks: the input text (strings without escapes point into it),
// the decoded escaped strings, and the values, every container's items side by side. Content
// is read from these: the general document allocates for every member and string.
class JsonTree {
public:
    // The quick reader's reading of text (refusing what QuickParseJson refuses). The tree
    // takes the text it reads, leaving text empty; refused text is left as it was.
    static std::optional<JsonTree> Parse(std::string& text);
    // The general parser's document. Containers nested deeper than the quick reader goes are
    // kept empty: no content record is nested anywhere near as deep.
    explicit JsonTree(const nlohmann::json& document);

    JsonTree(JsonTree&&) noexcept = default;
    JsonTree& operator=(JsonTree&&) noexcept = default;
    JsonTree(const JsonTree&) = delete;
    JsonTree& operator=(const JsonTree&) = delete;

    const JsonValue& Root() const { return m_values.back(); }

private:
    friend class JsonTreeBuilder;
    JsonTree() = default;
    // Turns the offsets of building into pointers.
    void Seal();

    std::unique_ptr<const std::string> m_source;
    std::vector<char> m_text;
    std::vector<JsonValue> m_values;
};

}  // namespace calyx
