#include "framework/calyx/persistence/QuickJson.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>

namespace calyx {
namespace {

using json = nlohmann::json;

// Deeper documents go to the general parser, which needs no stack for them.
constexpr int kMaxDepth = 256;

class Reader {
public:
    explicit Reader(std::string_view text) : m_p(text.data()), m_end(text.data() + text.size()) {}

    bool Document(json& out) {
        SkipSpace();
        if (!Value(out, 0)) return false;
        SkipSpace();
        return m_p == m_end;
    }

private:
    void SkipSpace() {
        while (m_p < m_end && (*m_p == ' ' || *m_p == '\n' || *m_p == '\r' || *m_p == '\t')) ++m_p;
    }

    bool Literal(std::string_view word) {
        if (static_cast<std::size_t>(m_end - m_p) < word.size() || std::string_view(m_p, word.size()) != word) return false;
        m_p += word.size();
        return true;
    }

    bool Value(json& out, int depth) {
        if (m_p == m_end) return false;
        switch (*m_p) {
            case '{': return Object(out, depth + 1);
            case '[': return Array(out, depth + 1);
            case '"': {
                std::string s;
                if (!String(s)) return false;
                out = std::move(s);
                return true;
            }
            case 't': out = true; return Literal("true");
            case 'f': out = false; return Literal("false");
            case 'n': out = nullptr; return Literal("null");
            default: return Number(out);
        }
    }

    bool Object(json& out, int depth) {
        if (depth > kMaxDepth) return false;
        ++m_p;
        out = json::object();
        SkipSpace();
        if (m_p < m_end && *m_p == '}') {
            ++m_p;
            return true;
        }
        std::string key;
        while (true) {
            if (m_p == m_end || *m_p != '"' || !String(key)) return false;
            SkipSpace();
            if (m_p == m_end || *m_p != ':') return false;
            ++m_p;
            SkipSpace();
            // As the general parser: a repeated key keeps its last value.
            if (!Value(out[key], depth)) return false;
            SkipSpace();
            if (m_p == m_end) return false;
            if (*m_p == '}') {
                ++m_p;
                return true;
            }
            if (*m_p != ',') return false;
            ++m_p;
            SkipSpace();
        }
    }

    bool Array(json& out, int depth) {
        if (depth > kMaxDepth) return false;
        ++m_p;
        out = json::array();
        SkipSpace();
        if (m_p < m_end && *m_p == ']') {
            ++m_p;
            return true;
        }
        while (true) {
            out.push_back(nullptr);
            if (!Value(out.back(), depth)) return false;
            SkipSpace();
            if (m_p == m_end) return false;
            if (*m_p == ']') {
                ++m_p;
                return true;
            }
            if (*m_p != ',') return false;
            ++m_p;
            SkipSpace();
        }
    }

    static int Hex(char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }

    bool Hex4(unsigned& out) {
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

    static void Utf8(unsigned cp, std::string& s) {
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

    // One well-formed UTF-8 sequence starting at m_p (its lead byte at least 0x80), copied.
    bool Utf8Sequence(std::string& s) {
        const auto b = [&](std::ptrdiff_t i) { return static_cast<unsigned char>(m_p[i]); };
        const auto cont = [&](std::ptrdiff_t i, unsigned lo = 0x80, unsigned hi = 0xBF) {
            return m_end - m_p > i && b(i) >= lo && b(i) <= hi;
        };
        const unsigned lead = b(0);
        std::ptrdiff_t n = 0;
        if (lead >= 0xC2 && lead <= 0xDF) n = cont(1) ? 2 : 0;
        else if (lead == 0xE0) n = cont(1, 0xA0) && cont(2) ? 3 : 0;
        else if ((lead >= 0xE1 && lead <= 0xEC) || lead == 0xEE || lead == 0xEF) n = cont(1) && cont(2) ? 3 : 0;
        else if (lead == 0xED) n = cont(1, 0x80, 0x9F) && cont(2) ? 3 : 0;
        else if (lead == 0xF0) n = cont(1, 0x90) && cont(2) && cont(3) ? 4 : 0;
        else if (lead >= 0xF1 && lead <= 0xF3) n = cont(1) && cont(2) && cont(3) ? 4 : 0;
        else if (lead == 0xF4) n = cont(1, 0x80, 0x8F) && cont(2) && cont(3) ? 4 : 0;
        if (n == 0) return false;
        s.append(m_p, static_cast<std::size_t>(n));
        m_p += n;
        return true;
    }

    bool String(std::string& s) {
        ++m_p;  // the opening quote
        s.clear();
        while (true) {
            // The plain run up to the next quote, escape, control or non-ASCII byte.
            const char* start = m_p;
            while (m_p < m_end && *m_p != '"' && *m_p != '\\' && static_cast<unsigned char>(*m_p) >= 0x20 &&
                   static_cast<unsigned char>(*m_p) < 0x80)
                ++m_p;
            s.append(start, static_cast<std::size_t>(m_p - start));
            if (m_p == m_end) return false;
            const unsigned char c = static_cast<unsigned char>(*m_p);
            if (c == '"') {
                ++m_p;
                return true;
            }
            if (c < 0x20) return false;
            if (c >= 0x80) {
                if (!Utf8Sequence(s)) return false;
                continue;
            }
            ++m_p;  // the backslash
            if (m_p == m_end) return false;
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
                    if (!Hex4(cp)) return false;
                    if (cp >= 0xDC00 && cp <= 0xDFFF) return false;  // a lone low surrogate
                    if (cp >= 0xD800 && cp <= 0xDBFF) {
                        unsigned low = 0;
                        if (m_end - m_p < 2 || m_p[0] != '\\' || m_p[1] != 'u') return false;
                        m_p += 2;
                        if (!Hex4(low) || low < 0xDC00 || low > 0xDFFF) return false;
                        cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                    }
                    Utf8(cp, s);
                    break;
                }
                default: return false;
            }
        }
    }

    // The JSON number grammar, then the conversions the general parser makes: a whole
    // number to an unsigned or signed 64-bit integer where it fits, anything else strtod.
    bool Number(json& out) {
        const char* start = m_p;
        bool whole = true;
        if (m_p < m_end && *m_p == '-') ++m_p;
        if (m_p == m_end) return false;
        if (*m_p == '0') {
            ++m_p;
        } else if (*m_p >= '1' && *m_p <= '9') {
            while (m_p < m_end && *m_p >= '0' && *m_p <= '9') ++m_p;
        } else {
            return false;
        }
        if (m_p < m_end && *m_p == '.') {
            whole = false;
            ++m_p;
            if (m_p == m_end || *m_p < '0' || *m_p > '9') return false;
            while (m_p < m_end && *m_p >= '0' && *m_p <= '9') ++m_p;
        }
        if (m_p < m_end && (*m_p == 'e' || *m_p == 'E')) {
            whole = false;
            ++m_p;
            if (m_p < m_end && (*m_p == '+' || *m_p == '-')) ++m_p;
            if (m_p == m_end || *m_p < '0' || *m_p > '9') return false;
            while (m_p < m_end && *m_p >= '0' && *m_p <= '9') ++m_p;
        }
        const std::string token(start, m_p);
        char* end = nullptr;
        if (whole) {
            errno = 0;
            if (token[0] == '-') {
                const long long v = std::strtoll(token.c_str(), &end, 10);
                if (errno == 0 && end == token.c_str() + token.size()) {
                    out = static_cast<json::number_integer_t>(v);
                    return true;
                }
            } else {
                const unsigned long long v = std::strtoull(token.c_str(), &end, 10);
                if (errno == 0 && end == token.c_str() + token.size()) {
                    out = static_cast<json::number_unsigned_t>(v);
                    return true;
                }
            }
        }
        const double d = std::strtod(token.c_str(), &end);
        // The general parser refuses a number beyond a double; let it say so.
        if (end != token.c_str() + token.size() || !std::isfinite(d)) return false;
        out = static_cast<json::number_float_t>(d);
        return true;
    }

    const char* m_p;
    const char* m_end;
};

}  // namespace

std::optional<nlohmann::json> QuickParseJson(std::string_view text) {
    json out;
    Reader reader(text);
    if (!reader.Document(out)) return std::nullopt;
    return out;
}

}  // namespace calyx
