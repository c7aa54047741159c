// No value in any content file crashes the loader: every JSON file of the shipped content
// gets a table of hostile values at seeded places, and each load must come back with either
// good content or errors that name the file.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "duskmere/BuildConfig.h"
#include "engine/core/Log.h"
#include "game/content/ContentLoader.h"

namespace duskmere {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Every leaf of the document, as JSON pointers.
void Leaves(const json& j, const json::json_pointer& at, std::vector<json::json_pointer>& out) {
    if (j.is_object()) {
        for (auto it = j.begin(); it != j.end(); ++it) Leaves(it.value(), at / it.key(), out);
    } else if (j.is_array()) {
        for (std::size_t i = 0; i < j.size(); ++i) Leaves(j[i], at / i, out);
    } else {
        out.push_back(at);
    }
}

std::string ReadText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(HostileContent, EveryFileReportsAnyValueItCantTakeAndNeverAborts) {
    // Raw JSON tokens; the first two are beyond a double and can't even be parsed.
    const std::string hostile[] = {"1e400",  "-1e400", "1e308", "-1e308", "1e19", "-9223372036854775809",
                                   "2147483648", "-1",  "0",     "\"text\"", "true", "null", "[]", "{}", "[[[[1]]]]"};
    const fs::path shipped = build::kSourceContentDir;
    const fs::path copy = fs::temp_directory_path() / ("duskmere-hostile-" + std::to_string(::getpid()));
    fs::remove_all(copy);
    fs::copy(shipped, copy, fs::copy_options::recursive);
    std::mt19937 random(7);
    engine::LogCapture quiet;
    int loads = 0;
    for (const auto& entry : fs::recursive_directory_iterator(shipped)) {
        if (entry.path().extension() != ".json") continue;
        const std::string relative = fs::relative(entry.path(), shipped).string();
        const json original = json::parse(ReadText(entry.path()));
        std::vector<json::json_pointer> leaves;
        Leaves(original, json::json_pointer(), leaves);
        ASSERT_FALSE(leaves.empty()) << relative;
        for (const std::string& value : hostile) {
            // The first leaf and a seeded other.
            std::vector<std::size_t> places = {0};
            places.push_back(random() % leaves.size());
            for (std::size_t place : places) {
                SCOPED_TRACE(relative + " " + leaves[place].to_string() + " = " + value);
                json changed = original;
                changed[leaves[place]] = "@hostile@";
                std::string text = changed.dump(1);
                text.replace(text.find("\"@hostile@\""), 11, value);
                std::ofstream(copy / relative, std::ios::binary | std::ios::trunc) << text;

                std::optional<ContentLoadResult> result;
                ASSERT_NO_THROW(result = ContentLoader::Load(copy));
                ++loads;
                std::ofstream(copy / relative, std::ios::binary | std::ios::trunc) << original.dump(1);
                if (value == "1e400" || value == "-1e400") {
                    EXPECT_FALSE(result->Ok());
                }
                if (!result->Ok()) {
                    ASSERT_FALSE(result->Errors().empty());
                    EXPECT_NE(result->Summary().find(fs::path(relative).filename().string()), std::string::npos)
                        << result->Summary();
                }
            }
        }
    }
    fs::remove_all(copy);
    EXPECT_GT(loads, 300);
}

}  // namespace
}  // namespace duskmere
