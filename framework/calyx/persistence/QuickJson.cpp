#include "framework/calyx/persistence/QuickJson.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace calyx {
namespace {

using json = nlohmann::json;

// Deeper documents go to the general parser, which needs no stack for them.
constexpr int kMaxDepth = 256;

int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

void Utf8(unsigned cp, std::string& s) {
    if (cp < 0x80) {
        s += static_cast<char>(cp);
    } else if (cp < 0x800) {
        s += static_cast<char>(0xC0 | (cp >> 6));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        s += static_cast<char>(0xE0 | (cp >> 12));
        s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        s += static_cast<char>(0xF0 | (cp >> 18));
        s += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

#if !defined(__SSE2__)
// True when none of the eight bytes at p ends a plain run of a string: no quote, backslash,
// control character or byte of a multi-byte sequence.
bool PlainWord(const char* p) {
    constexpr std::uint64_t kOnes = 0x0101010101010101ull, kHigh = 0x8080808080808080ull;
    std::uint64_t v;
    std::memcpy(&v, p, sizeof v);
    const auto hasZero = [](std::uint64_t x) { return ((x - kOnes) & ~x & kHigh) != 0; };
    const bool bHigh = (v & kHigh) != 0;
    const bool bControl = ((v - kOnes * 0x20) & ~v & kHigh) != 0;  // a byte below 0x20
    return !bHigh && !bControl && !hasZero(v ^ (kOnes * '"')) && !hasZero(v ^ (kOnes * '\\'));
}
#endif

// Bytes a plain run of a string goes on over.
constexpr auto kPlainByte = [] {
    std::array<bool, 256> plain{};
    for (int c = 0x20; c < 0x80; ++c) plain[static_cast<std::size_t>(c)] = c != '"' && c != '\\';
    return plain;
}();

// The end of the plain run of a string's bytes from p: its first quote, backslash, control
// or non-ASCII byte, or end. Sixteen bytes at a time where the machine has SSE2.
const char* PlainRunEnd(const char* p, const char* end) {
#if defined(__SSE2__)
    const __m128i quote = _mm_set1_epi8('"'), backslash = _mm_set1_epi8('\\'), space = _mm_set1_epi8(0x20);
    while (end - p >= 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        // A signed compare, so bytes from 0x80 count as below a space too.
        const __m128i stop =
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, quote), _mm_cmpeq_epi8(v, backslash)), _mm_cmplt_epi8(v, space));
        if (const auto mask = static_cast<unsigned>(_mm_movemask_epi8(stop)); mask != 0) return p + std::countr_zero(mask);
        p += 16;
    }
#else
    while (end - p >= 8 && PlainWord(p)) p += 8;
#endif
    while (p < end && kPlainByte[static_cast<unsigned char>(*p)]) ++p;
    return p;
}

// Powers of ten a double holds exactly.
constexpr double kExactTens[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

}  // namespace

bool JsonCursor::BeginObject() {
    if (Peek() != Kind::Object || ++m_depth > kMaxDepth) return Fail();
    ++m_p;
    m_first = true;
    return true;
}

bool JsonCursor::Next(char close) {
    if (!m_ok) return false;
    SkipSpace();
    if (m_p == m_end) return Fail();
    if (*m_p == close) {
        ++m_p;
        --m_depth;
        m_first = false;
        return false;
    }
    if (!m_first) {
        if (*m_p != ',') return Fail();
        ++m_p;
    }
    m_first = false;
    return true;
}

bool JsonCursor::NextMember(std::string& key) {
    std::string_view view;
    if (!NextMemberView(view)) return false;
    key.assign(view);
    return true;
}

bool JsonCursor::NextMemberView(std::string_view& key) {
    if (!Next('}')) return false;
    SkipSpace();
    if (m_p == m_end || *m_p != '"' || !StringView(key)) return Fail();
    SkipSpace();
    if (m_p == m_end || *m_p != ':') return Fail();
    ++m_p;
    return true;
}

bool JsonCursor::BeginArray() {
    if (Peek() != Kind::Array || ++m_depth > kMaxDepth) return Fail();
    ++m_p;
    m_first = true;
    return true;
}

bool JsonCursor::NextItem() { return Next(']'); }

bool JsonCursor::Literal(std::string_view word) {
    SkipSpace();
    if (!m_ok || static_cast<std::size_t>(m_end - m_p) < word.size() || std::string_view(m_p, word.size()) != word)
        return Fail();
    m_p += word.size();
    return true;
}

bool JsonCursor::Bool(bool& out) {
    const Kind k = Peek();
    if (k != Kind::True && k != Kind::False) return Fail();
    out = k == Kind::True;
    return Literal(out ? "true" : "false");
}

bool JsonCursor::Null() { return Literal("null"); }

bool JsonCursor::Hex4(unsigned& out) {
    if (m_end - m_p < 4) return false;
    out = 0;
    for (int i = 0; i < 4; ++i) {
        const int h = Hex(m_p[i]);
        if (h < 0) return false;
        out = out * 16 + static_cast<unsigned>(h);
    }
    m_p += 4;
    return true;
}

std::ptrdiff_t JsonCursor::Utf8Length() const {
    const auto b = [&](std::ptrdiff_t i) { return static_cast<unsigned char>(m_p[i]); };
    const auto cont = [&](std::ptrdiff_t i, unsigned lo = 0x80, unsigned hi = 0xBF) {
        return m_end - m_p > i && b(i) >= lo && b(i) <= hi;
    };
    const unsigned lead = b(0);
    if (lead >= 0xC2 && lead <= 0xDF) return cont(1) ? 2 : 0;
    if (lead == 0xE0) return cont(1, 0xA0) && cont(2) ? 3 : 0;
    if ((lead >= 0xE1 && lead <= 0xEC) || lead == 0xEE || lead == 0xEF) return cont(1) && cont(2) ? 3 : 0;
    if (lead == 0xED) return cont(1, 0x80, 0x9F) && cont(2) ? 3 : 0;
    if (lead == 0xF0) return cont(1, 0x90) && cont(2) && cont(3) ? 4 : 0;
    if (lead >= 0xF1 && lead <= 0xF3) return cont(1) && cont(2) && cont(3) ? 4 : 0;
    if (lead == 0xF4) return cont(1, 0x80, 0x8F) && cont(2) && cont(3) ? 4 : 0;
    return 0;
}

bool JsonCursor::String(std::string& s) {
    if (Peek() != Kind::String) return Fail();
    ++m_p;  // the opening quote
    s.clear();
    return StringTail(s);
}

bool JsonCursor::StringView(std::string_view& out) {
    if (Peek() != Kind::String) return Fail();
    const char* start = ++m_p;
    // Most strings hold no escape: their text is read where it lies.
    while (true) {
        m_p = PlainRunEnd(m_p, m_end);
        if (m_p == m_end) return Fail();
        const unsigned char c = static_cast<unsigned char>(*m_p);
        if (c == '"') {
            out = std::string_view(start, static_cast<std::size_t>(m_p - start));
            ++m_p;
            return true;
        }
        if (c < 0x20) return Fail();
        if (c == '\\') break;
        const std::ptrdiff_t n = Utf8Length();
        if (n == 0) return Fail();
        m_p += n;
    }
    m_decoded.assign(start, static_cast<std::size_t>(m_p - start));
    if (!StringTail(m_decoded)) return false;
    out = m_decoded;
    return true;
}

bool JsonCursor::StringTail(std::string& s) {
    while (true) {
        // The plain run up to the next quote, escape, control or non-ASCII byte.
        const char* start = m_p;
        m_p = PlainRunEnd(m_p, m_end);
        s.append(start, static_cast<std::size_t>(m_p - start));
        if (m_p == m_end) return Fail();
        const unsigned char c = static_cast<unsigned char>(*m_p);
        if (c == '"') {
            ++m_p;
            return true;
        }
        if (c < 0x20) return Fail();
        if (c >= 0x80) {
            const std::ptrdiff_t n = Utf8Length();
            if (n == 0) return Fail();
            s.append(m_p, static_cast<std::size_t>(n));
            m_p += n;
            continue;
        }
        ++m_p;  // the backslash
        if (m_p == m_end) return Fail();
        const char e = *m_p++;
        switch (e) {
            case '"': s += '"'; break;
            case '\\': s += '\\'; break;
            case '/': s += '/'; break;
            case 'b': s += '\b'; break;
            case 'f': s += '\f'; break;
            case 'n': s += '\n'; break;
            case 'r': s += '\r'; break;
            case 't': s += '\t'; break;
            case 'u': {
                unsigned cp = 0;
                if (!Hex4(cp)) return Fail();
                if (cp >= 0xDC00 && cp <= 0xDFFF) return Fail();  // a lone low surrogate
                if (cp >= 0xD800 && cp <= 0xDBFF) {
                    unsigned low = 0;
                    if (m_end - m_p < 2 || m_p[0] != '\\' || m_p[1] != 'u') return Fail();
                    m_p += 2;
                    if (!Hex4(low) || low < 0xDC00 || low > 0xDFFF) return Fail();
                    cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                }
                Utf8(cp, s);
                break;
            }
            default: return Fail();
        }
    }
}

// The JSON number grammar, then the conversions the general parser makes: a whole
// number to an unsigned or signed 64-bit integer where it fits, anything else strtod.
bool JsonCursor::Number(JsonNumber& out) {
    if (Peek() != Kind::Number) return Fail();
    const char* start = m_p;
    const bool negative = *m_p == '-';
    if (negative) ++m_p;
    if (m_p == m_end) return Fail();
    // The digits' value is gathered while the grammar is checked; it is used only where no
    // more than 18 of them were read, so it cannot overflow.
    std::uint64_t value = 0;
    int digits = 0;
    const auto digitsOn = [&] {
        for (; m_p < m_end && *m_p >= '0' && *m_p <= '9'; ++m_p, ++digits)
            if (digits < 19) value = value * 10 + static_cast<std::uint64_t>(*m_p - '0');
    };
    if (*m_p == '0') {
        ++m_p;
        digits = 1;
    } else if (*m_p >= '1' && *m_p <= '9') {
        digitsOn();
    } else {
        return Fail();
    }
    const char* dot = nullptr;
    bool exponent = false;
    int fraction = 0;
    if (m_p < m_end && *m_p == '.') {
        dot = m_p;
        ++m_p;
        if (m_p == m_end || *m_p < '0' || *m_p > '9') return Fail();
        const int before = digits;
        digitsOn();
        fraction = digits - before;
    }
    if (m_p < m_end && (*m_p == 'e' || *m_p == 'E')) {
        exponent = true;
        ++m_p;
        if (m_p < m_end && (*m_p == '+' || *m_p == '-')) ++m_p;
        if (m_p == m_end || *m_p < '0' || *m_p > '9') return Fail();
        while (m_p < m_end && *m_p >= '0' && *m_p <= '9') ++m_p;
    }
    const bool whole = !dot && !exponent;
    const std::size_t length = static_cast<std::size_t>(m_p - start);
    // Short whole numbers (up to 18 digits cannot overflow) need no conversion call.
    if (whole && digits <= 18) {
        if (negative) {
            out.kind = JsonNumber::Kind::Integer;
            out.i = -static_cast<std::int64_t>(value);
        } else {
            out.kind = JsonNumber::Kind::Unsigned;
            out.u = value;
        }
        return true;
    }
    // A plain decimal (no exponent) of at most 15 digits is its digits over a power of ten,
    // both exact in a double, so the one division rounds as strtod rounds.
    if (dot && !exponent && digits <= 15) {
        const double d = static_cast<double>(value) / kExactTens[fraction];
        out.kind = JsonNumber::Kind::Float;
        out.d = negative ? -d : d;
        return true;
    }
    // The conversions want a terminated token; numbers are short, so mostly on the stack.
    char acShort[64];
    std::string sLong;
    const char* token = acShort;
    if (length < sizeof acShort) {
        std::memcpy(acShort, start, length);
        acShort[length] = '\0';
    } else {
        sLong.assign(start, length);
        token = sLong.c_str();
    }
    char* end = nullptr;
    if (whole) {
        errno = 0;
        if (negative) {
            const long long v = std::strtoll(token, &end, 10);
            if (errno == 0 && end == token + length) {
                out.kind = JsonNumber::Kind::Integer;
                out.i = static_cast<std::int64_t>(v);
                return true;
            }
        } else {
            const unsigned long long v = std::strtoull(token, &end, 10);
            if (errno == 0 && end == token + length) {
                out.kind = JsonNumber::Kind::Unsigned;
                out.u = static_cast<std::uint64_t>(v);
                return true;
            }
        }
    }
    const double d = std::strtod(token, &end);
    // The general parser refuses a number beyond a double; let it say so.
    if (end != token + length || !std::isfinite(d)) return Fail();
    out.kind = JsonNumber::Kind::Float;
    out.d = d;
    return true;
}

bool JsonCursor::SkipValue() {
    switch (Peek()) {
        case Kind::Object: {
            if (!BeginObject()) return false;
            std::string_view key;
            while (NextMemberView(key))
                if (!SkipValue()) return false;
            return m_ok;
        }
        case Kind::Array: {
            if (!BeginArray()) return false;
            while (NextItem())
                if (!SkipValue()) return false;
            return m_ok;
        }
        case Kind::String: {
            std::string_view text;
            return StringView(text);
        }
        case Kind::Number: {
            JsonNumber n;
            return Number(n);
        }
        case Kind::True: return Literal("true");
        case Kind::False: return Literal("false");
        case Kind::Null: return Literal("null");
        case Kind::Bad: break;
    }
    return Fail();
}

bool JsonCursor::Skip() { return SkipValue(); }

bool JsonCursor::Finish() {
    SkipSpace();
    if (!m_ok || m_p != m_end) return Fail();
    return true;
}

// The document builder over the cursor.
class JsonDocumentReader {
public:
    explicit JsonDocumentReader(std::string_view text) : m_c(text) {}

    bool Document(json& out) { return Value(out) && m_c.Finish(); }

private:
    bool Value(json& out) {
        switch (m_c.Peek()) {
            case JsonCursor::Kind::Object: {
                if (!m_c.BeginObject()) return false;
                out = json::object();
                auto& members = out.get_ref<json::object_t&>();
                std::string key;
                while (m_c.NextMember(key)) {
                    // As the general parser: a repeated key keeps its last value.
                    auto [it, bNew] = members.try_emplace(std::move(key));
                    if (!bNew) it->second = nullptr;
                    if (!Value(it->second)) return false;
                }
                return m_c.Ok();
            }
            case JsonCursor::Kind::Array: {
                if (!m_c.BeginArray()) return false;
                out = json::array();
                auto& items = out.get_ref<json::array_t&>();
                while (m_c.NextItem()) {
                    items.emplace_back();
                    if (!Value(items.back())) return false;
                }
                return m_c.Ok();
            }
            case JsonCursor::Kind::String: {
                std::string s;
                if (!m_c.String(s)) return false;
                out = std::move(s);
                return true;
            }
            case JsonCursor::Kind::Number: {
                JsonNumber n;
                if (!m_c.Number(n)) return false;
                if (n.kind == JsonNumber::Kind::Unsigned) out = static_cast<json::number_unsigned_t>(n.u);
                else if (n.kind == JsonNumber::Kind::Integer) out = static_cast<json::number_integer_t>(n.i);
                else out = static_cast<json::number_float_t>(n.d);
                return true;
            }
            case JsonCursor::Kind::True: out = true; return m_c.Literal("true");
            case JsonCursor::Kind::False: out = false; return m_c.Literal("false");
            case JsonCursor::Kind::Null: out = nullptr; return m_c.Literal("null");
            case JsonCursor::Kind::Bad: break;
        }
        return m_c.Fail();
    }

    JsonCursor m_c;
};

std::optional<nlohmann::json> QuickParseJson(std::string_view text) {
    json out;
    JsonDocumentReader reader(text);
    if (!reader.Document(out)) return std::nullopt;
    return out;
}

}  // namespace calyx

namespace calyx {

const JsonValue* JsonValue::Find(std::string_view key) const {
    if (m_type != Type::Object) return nullptr;
    const JsonValue* lo = m_first;
    std::size_t n = m_size;
    // Records have a few members; their keys mostly differ in length, which is compared first.
    if (n <= 16) {
        for (const JsonValue* m = lo; m != lo + n; ++m)
            if (m->m_keySize == key.size() && std::memcmp(m->m_key, key.data(), key.size()) == 0) return m;
        return nullptr;
    }
    // Members are in key order.
    while (n > 0) {
        const std::size_t half = n / 2;
        const JsonValue* mid = lo + half;
        if (mid->Key() < key) {
            lo = mid + 1;
            n -= half + 1;
        } else {
            n = half;
        }
    }
    return lo != m_first + m_size && lo->Key() == key ? lo : nullptr;
}

// Builds a tree from the cursor or from a general document. A container's items are
// gathered on a stack while its subtrees are built, then moved side by side into the tree.
class JsonTreeBuilder {
public:
    explicit JsonTreeBuilder(JsonTree& tree) : m_tree(tree) {}

    bool FromText(std::string_view text) {
        JsonCursor c(text);
        JsonValue root;
        if (!Value(c, root) || !c.Finish()) return false;
        m_tree.m_values.push_back(root);
        return true;
    }

    void FromDocument(const nlohmann::json& j) {
        JsonValue root;
        Value(j, root, 0);
        m_tree.m_values.push_back(root);
    }

private:
    using json = nlohmann::json;

    // Text from the input stays where it is; anything else is copied into the tree.
    void SetText(std::string_view text, std::string_view input, bool& bOwn, std::size_t& offset, std::uint32_t& size) {
        size = static_cast<std::uint32_t>(text.size());
        if (!input.empty() && text.data() >= input.data() && text.data() + text.size() <= input.data() + input.size()) {
            bOwn = false;
            offset = static_cast<std::size_t>(text.data() - input.data());
            return;
        }
        bOwn = true;
        offset = m_tree.m_text.size();
        m_tree.m_text.insert(m_tree.m_text.end(), text.begin(), text.end());
    }

    std::string_view KeyOf(const JsonValue& v) const {
        const char* base = v.m_bOwnKey ? m_tree.m_text.data() : m_input.data();
        return std::string_view(base + v.m_keyOffset, v.m_keySize);
    }

    // The items gathered since mark become the container's.
    void Close(JsonValue& out, std::size_t mark, bool bObject) {
        auto first = m_stack.begin() + static_cast<std::ptrdiff_t>(mark);
        auto last = m_stack.end();
        if (bObject && last - first > 1) {
            // Key order, and of a repeated key only the last, as the general parser keeps them.
            std::sort(first, last, [&](const JsonValue& a, const JsonValue& b) {
                const int c = KeyOf(a).compare(KeyOf(b));
                return c < 0 || (c == 0 && a.m_order < b.m_order);
            });
            auto kept = first;
            for (auto it = first + 1; it != last; ++it) {
                if (KeyOf(*it) != KeyOf(*kept)) ++kept;
                *kept = *it;
            }
            last = kept + 1;
        }
        out.m_offset = m_tree.m_values.size();
        out.m_size = static_cast<std::uint32_t>(last - first);
        m_tree.m_values.insert(m_tree.m_values.end(), first, last);
        m_stack.resize(mark);
    }

    bool Value(JsonCursor& c, JsonValue& out) {
        switch (c.Peek()) {
            case JsonCursor::Kind::Object: {
                if (!c.BeginObject()) return false;
                out.m_type = JsonValue::Type::Object;
                const std::size_t mark = m_stack.size();
                std::string_view key;
                std::uint32_t order = 0;
                while (c.NextMemberView(key)) {
                    JsonValue member;
                    SetText(key, m_input, member.m_bOwnKey, member.m_keyOffset, member.m_keySize);
                    member.m_order = order++;
                    if (!Value(c, member)) return false;
                    m_stack.push_back(member);
                }
                if (!c.Ok()) return false;
                Close(out, mark, true);
                return true;
            }
            case JsonCursor::Kind::Array: {
                if (!c.BeginArray()) return false;
                out.m_type = JsonValue::Type::Array;
                const std::size_t mark = m_stack.size();
                while (c.NextItem()) {
                    JsonValue item;
                    if (!Value(c, item)) return false;
                    m_stack.push_back(item);
                }
                if (!c.Ok()) return false;
                Close(out, mark, false);
                return true;
            }
            case JsonCursor::Kind::String: {
                std::string_view s;
                if (!c.StringView(s)) return false;
                out.m_type = JsonValue::Type::String;
                SetText(s, m_input, out.m_bOwnText, out.m_offset, out.m_size);
                return true;
            }
            case JsonCursor::Kind::Number: {
                JsonNumber n;
                if (!c.Number(n)) return false;
                if (n.kind == JsonNumber::Kind::Unsigned) {
                    out.m_type = JsonValue::Type::Unsigned;
                    out.m_u = n.u;
                } else if (n.kind == JsonNumber::Kind::Integer) {
                    out.m_type = JsonValue::Type::Integer;
                    out.m_i = n.i;
                } else {
                    out.m_type = JsonValue::Type::Float;
                    out.m_d = n.d;
                }
                return true;
            }
            case JsonCursor::Kind::True:
                out.m_type = JsonValue::Type::Boolean;
                out.m_u = 1;
                return c.Literal("true");
            case JsonCursor::Kind::False:
                out.m_type = JsonValue::Type::Boolean;
                out.m_u = 0;
                return c.Literal("false");
            case JsonCursor::Kind::Null: out.m_type = JsonValue::Type::Null; return c.Literal("null");
            case JsonCursor::Kind::Bad: break;
        }
        return c.Fail();
    }

    void Value(const json& j, JsonValue& out, int depth) {
        switch (j.type()) {
            case json::value_t::object: {
                out.m_type = JsonValue::Type::Object;
                const std::size_t mark = m_stack.size();
                if (depth < kMaxDepth) {
                    for (const auto& [key, value] : j.items()) {
                        JsonValue member;
                        SetText(key, {}, member.m_bOwnKey, member.m_keyOffset, member.m_keySize);
                        Value(value, member, depth + 1);
                        m_stack.push_back(member);
                    }
                }
                Close(out, mark, false);  // already in key order, each key once
                return;
            }
            case json::value_t::array: {
                out.m_type = JsonValue::Type::Array;
                const std::size_t mark = m_stack.size();
                if (depth < kMaxDepth) {
                    for (const json& item : j) {
                        JsonValue v;
                        Value(item, v, depth + 1);
                        m_stack.push_back(v);
                    }
                }
                Close(out, mark, false);
                return;
            }
            case json::value_t::string:
                out.m_type = JsonValue::Type::String;
                SetText(j.get_ref<const std::string&>(), {}, out.m_bOwnText, out.m_offset, out.m_size);
                return;
            case json::value_t::number_unsigned:
                out.m_type = JsonValue::Type::Unsigned;
                out.m_u = j.get<std::uint64_t>();
                return;
            case json::value_t::number_integer:
                out.m_type = JsonValue::Type::Integer;
                out.m_i = j.get<std::int64_t>();
                return;
            case json::value_t::number_float:
                out.m_type = JsonValue::Type::Float;
                out.m_d = j.get<double>();
                return;
            case json::value_t::boolean:
                out.m_type = JsonValue::Type::Boolean;
                out.m_u = j.get<bool>() ? 1 : 0;
                return;
            default: out.m_type = JsonValue::Type::Null; return;
        }
    }

    JsonTree& m_tree;
    std::string_view m_input;
    std::vector<JsonValue> m_stack;

public:
    void SetInput(std::string_view input) { m_input = input; }
};

std::optional<JsonTree> JsonTree::Parse(std::string& text) {
    JsonTree tree;
    // About one value for every ten bytes of content text.
    tree.m_values.reserve(text.size() / 10 + 1);
    JsonTreeBuilder builder(tree);
    builder.SetInput(text);
    if (!builder.FromText(text)) return std::nullopt;
    // Offsets until sealed, so a short text may move out of its string's own storage.
    tree.m_source = std::make_unique<const std::string>(std::move(text));
    text.clear();
    tree.Seal();
    return tree;
}

JsonTree::JsonTree(const nlohmann::json& document) {
    JsonTreeBuilder builder(*this);
    builder.FromDocument(document);
    Seal();
}

void JsonTree::Seal() {
    const char* input = m_source ? m_source->data() : nullptr;
    const char* own = m_text.data();
    for (JsonValue& v : m_values) {
        if (v.m_type == JsonValue::Type::String) v.m_str = v.m_size == 0 ? "" : (v.m_bOwnText ? own : input) + v.m_offset;
        else if (v.m_type == JsonValue::Type::Array || v.m_type == JsonValue::Type::Object) v.m_first = m_values.data() + v.m_offset;
        if (v.m_keySize > 0) v.m_key = (v.m_bOwnKey ? own : input) + v.m_keyOffset;
        else v.m_key = "";
    }
}

}  // namespace calyx
