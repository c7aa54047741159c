// The quick reader must give exactly the general parser's document, or nothing.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "duskmere/BuildConfig.h"
#include "framework/calyx/persistence/QuickJson.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Equal as documents and in every value's kind (5, 5u and 5.0 compare equal otherwise).
::testing::AssertionResult Same(const json& a, const json& b) {
    if (a.type() != b.type()) return ::testing::AssertionFailure() << a.dump() << " vs " << b.dump() << ": kinds differ";
    if (a.is_object()) {
        if (a.size() != b.size()) return ::testing::AssertionFailure() << a.dump() << " vs " << b.dump();
        for (auto it = a.begin(); it != a.end(); ++it) {
            if (!b.contains(it.key())) return ::testing::AssertionFailure() << "no key " << it.key();
            if (auto r = Same(*it, b[it.key()]); !r) return r;
        }
        return ::testing::AssertionSuccess();
    }
    if (a.is_array()) {
        if (a.size() != b.size()) return ::testing::AssertionFailure() << a.dump() << " vs " << b.dump();
        for (std::size_t i = 0; i < a.size(); ++i)
            if (auto r = Same(a[i], b[i]); !r) return r;
        return ::testing::AssertionSuccess();
    }
    if (a.is_number_float() && std::signbit(a.get<double>()) != std::signbit(b.get<double>()))
        return ::testing::AssertionFailure() << "signs differ";
    return a == b ? ::testing::AssertionSuccess() : ::testing::AssertionFailure() << a.dump() << " vs " << b.dump();
}

// The tree holds the document: kinds, values, members in key order, each found by its key.
::testing::AssertionResult SameTree(const calyx::JsonValue& a, const json& b) {
    using T = calyx::JsonValue::Type;
    const auto fail = [&] { return ::testing::AssertionFailure() << "at " << b.dump(); };
    switch (b.type()) {
        case json::value_t::object: {
            if (!a.IsObject() || a.Size() != b.size()) return fail();
            const calyx::JsonValue* m = a.begin();
            for (auto it = b.begin(); it != b.end(); ++it, ++m) {
                if (m->Key() != it.key() || a.Find(it.key()) != m) return fail() << ": key " << it.key();
                if (auto r = SameTree(*m, *it); !r) return r;
            }
            return a.Find("no such key") ? fail() : ::testing::AssertionSuccess();
        }
        case json::value_t::array:
            if (!a.IsArray() || a.Size() != b.size()) return fail();
            for (std::size_t i = 0; i < b.size(); ++i)
                if (auto r = SameTree(a[i], b[i]); !r) return r;
            return ::testing::AssertionSuccess();
        case json::value_t::string:
            return a.IsString() && a.Str() == b.get_ref<const std::string&>() ? ::testing::AssertionSuccess() : fail();
        case json::value_t::number_unsigned:
            return a.GetType() == T::Unsigned && a.As<std::uint64_t>() == b.get<std::uint64_t>() ? ::testing::AssertionSuccess() : fail();
        case json::value_t::number_integer:
            return a.GetType() == T::Integer && a.As<std::int64_t>() == b.get<std::int64_t>() ? ::testing::AssertionSuccess() : fail();
        case json::value_t::number_float:
            return a.GetType() == T::Float && a.As<double>() == b.get<double>() &&
                           std::signbit(a.As<double>()) == std::signbit(b.get<double>())
                       ? ::testing::AssertionSuccess()
                       : fail();
        case json::value_t::boolean: return a.IsBool() && a.Bool() == b.get<bool>() ? ::testing::AssertionSuccess() : fail();
        case json::value_t::null: return a.IsNull() ? ::testing::AssertionSuccess() : fail();
        default: return fail();
    }
}

const char* const kWellFormed[] = {
        R"({"a": 1, "b": [true, false, null], "c": {"d": "e"}})",
        " \t\r\n[ ] ",
        "{}",
        R"([0, -0, 7, -7, 18446744073709551615, 18446744073709551616, -9223372036854775808, -9223372036854775809])",
        R"([0.5, -0.0, 1e3, 1E-3, 2.5e+2, 123456789.123456789, 1e308, 4.9e-324])",
        R"([0.1, 0.3, 2.675, -0.001, 1234567.891234, 999999999999999.9, 0.000000000000001, 9999999999999999.9])",
        R"(["abcdefghijklmnop", "abcdefg\"hijklmnopq", "1234567\\89", "12345678é9abcdefg", "abcdefghijklmno\u0041"])",
        R"({"k": 1, "k": 2, "b": 3})",
        R"(["\"\\\/\b\f\n\r\t", "\u00e9\u4e2d\ud83d\ude00\u0000", "caf\u00c3", "déjà 中 😀"])",
        "\"just a string\"",
        "42",
        R"({"b": 1, "a": 2, "b": {"x": [3]}, "a\u0062": "\n", "": 0, "aa": "a\"b"})",
        R"({"z":"y"})",
        R"([[], {}, [[{}]], ""])",
};

TEST(QuickJson, GivesTheGeneralParsersDocumentOrNothing) {
    for (const char* text : kWellFormed) {
        const auto quick = calyx::QuickParseJson(text);
        ASSERT_TRUE(quick) << text;
        EXPECT_TRUE(Same(*quick, json::parse(text))) << text;
    }
    // Whatever the general parser refuses, and what it reads in its own way (a byte-order
    // mark, numbers beyond a double), goes back to it.
    const std::string refused[] = {
        "", "   ", "{", "[1,]", "{\"a\":1,}", "[01]", "[1.]", "[.5]", "[-]", "[1e]", "[+1]", "tru", "nul",
        "[1] [2]", "{\"a\" 1}", "{a: 1}", "[\"\\x\"]", "[\"\\ud800\"]", "[\"\\udc00\"]", "[\"\\ud800\\u0041\"]",
        "[\"tab\there\"]", "[\"eight ch\tars\"]", "[\"\x7f\x01" "bcdefghij\"]", "[\"\xC3\"]", "[\"\xED\xA0\x80\"]", "[\"\xF5\x80\x80\x80\"]", "[\"\xC0\xAF\"]", "[1e400]",
        "\xEF\xBB\xBF{}", std::string(300, '[') + std::string(300, ']'), "[\"unterminated",
    };
    for (const std::string& text : refused) {
        EXPECT_FALSE(calyx::QuickParseJson(text)) << text;
        std::string copy = text;
        EXPECT_FALSE(calyx::JsonTree::Parse(copy)) << text;
        EXPECT_EQ(copy, text);  // left for the general parser
    }
}

// Strings are scanned many bytes at a time: a byte that ends a plain run is found at every
// place in a block, and the rest of the text read on from it.
TEST(QuickJson, FindsEveryKindOfStopByteWhereverItFallsInAString) {
    const std::string stops[] = {"\\\"", "\\\\", "\\n", "\\u00e9", "\xC3\xA9", "\xE4\xB8\xAD", "\x7F", "~"};
    for (const std::string& stop : stops) {
        for (std::size_t at = 0; at < 40; ++at) {
            const std::string text = "[\"" + std::string(at, 'a') + stop + std::string(40 - at, 'b') + "\", 1]";
            const auto quick = calyx::QuickParseJson(text);
            ASSERT_TRUE(quick) << text;
            EXPECT_TRUE(Same(*quick, json::parse(text))) << text;
            std::string owned = text;
            const auto tree = calyx::JsonTree::Parse(owned);
            ASSERT_TRUE(tree) << text;
            EXPECT_TRUE(SameTree(tree->Root(), json::parse(text))) << text;
        }
    }
    // A control byte or a broken sequence is refused at any place too.
    for (const std::string& bad : {std::string("\t"), std::string("\x01"), std::string("\xC3"), std::string("\x80")}) {
        for (std::size_t at = 0; at < 40; ++at) {
            const std::string text = "[\"" + std::string(at, 'a') + bad + std::string(40 - at, 'b') + "\"]";
            EXPECT_FALSE(calyx::QuickParseJson(text)) << at;
            std::string owned = text;
            EXPECT_FALSE(calyx::JsonTree::Parse(owned)) << at;
        }
    }
}

// Both ways of making a tree hold the general parser's document (a repeated key keeps its
// last value; strings with escapes are decoded, the rest read in place and kept when the
// text moves into the tree).
TEST(JsonTree, HoldsTheGeneralParsersDocument) {
    for (const char* text : kWellFormed) {
        const json general = json::parse(text);
        std::string owned = text;
        auto tree = calyx::JsonTree::Parse(owned);
        ASSERT_TRUE(tree) << text;
        EXPECT_TRUE(SameTree(tree->Root(), general)) << text;
        const calyx::JsonTree moved = std::move(*tree);
        EXPECT_TRUE(SameTree(moved.Root(), general)) << text;
        EXPECT_TRUE(SameTree(calyx::JsonTree(general).Root(), general)) << text;
    }
}

// Text the quick reader refuses but the general parser reads still makes a tree, through
// the general document; nesting deeper than any record is kept empty.
TEST(JsonTree, MadeFromADeepDocumentKeepsItsShallowPart) {
    const json deep = json::parse("{\"a\": [1, " + std::string(400, '[') + std::string(400, ']') + "]}");
    const calyx::JsonTree tree(deep);
    const calyx::JsonValue* a = tree.Root().Find("a");
    ASSERT_TRUE(a && a->IsArray());
    ASSERT_EQ(a->Size(), 2u);
    EXPECT_EQ(a->begin()->As<int>(), 1);
    const calyx::JsonValue* v = &(*a)[1];
    int depth = 0;
    while (v->IsArray() && v->Size() == 1) {
        v = &(*v)[0];
        ++depth;
    }
    EXPECT_TRUE(v->IsArray() && v->Empty());
    EXPECT_GT(depth, 200);
}

// The shipped content, every file of it, reads the same both ways.
TEST(QuickJson, ReadsEveryContentFileAsTheGeneralParser) {
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(duskmere::build::kSourceContentDir)) {
        if (entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        const auto quick = calyx::QuickParseJson(text.str());
        ASSERT_TRUE(quick) << entry.path();
        EXPECT_TRUE(Same(*quick, json::parse(text.str()))) << entry.path();
        std::string owned = text.str();
        const auto tree = calyx::JsonTree::Parse(owned);
        ASSERT_TRUE(tree) << entry.path();
        EXPECT_TRUE(SameTree(tree->Root(), json::parse(text.str()))) << entry.path();
        ++files;
    }
    EXPECT_GT(files, 20);
}

}  // namespace
