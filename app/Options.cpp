#include "app/Options.h"

#include <fmt/format.h>

namespace duskmere::app {
namespace {

ParseResult Fail(std::string message) { return {std::nullopt, std::move(message)}; }

}  // namespace

std::string UsageText() {
    return R"(Usage: duskmere [OPTIONS] [COMMAND]

Duskmere, a tower-defence game around the sleeping Bodrin.

Commands:
  (none)            start the game in a window
  profile show      print the player profile as one JSON object
  profile reset     reset the player profile to a fresh one
  content check     load and validate all content; exit code 1 on errors

Options:
  --data-dir DIR     keep the save in DIR instead of the per-user data directory
                     ($XDG_DATA_HOME/duskmere, else ~/.local/share/duskmere)
  --content-dir DIR  load content from DIR instead of the installed content
  --help             print this text
  --version          print the version

Exit codes: 0 done, 1 the work failed, 2 bad usage.
)";
}

ParseResult ParseArguments(const std::vector<std::string>& args) {
    Options o;
    std::vector<std::string> words;

    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::optional<std::string>& slot) -> std::string {
            if (slot) return fmt::format("{} given twice", a);
            if (i + 1 >= args.size() || args[i + 1].empty() || args[i + 1].starts_with("--"))
                return fmt::format("{} needs a directory", a);
            slot = args[++i];
            return {};
        };
        if (a == "--help" || a == "-h") {
            o.command = Command::Help;
            return {o, {}};
        }
        if (a == "--version") {
            o.command = Command::Version;
            return {o, {}};
        }
        if (a == "--data-dir") {
            if (auto e = value(o.dataDir); !e.empty()) return Fail(e);
        } else if (a == "--content-dir") {
            if (auto e = value(o.contentDir); !e.empty()) return Fail(e);
        } else if (a.starts_with("-")) {
            return Fail(fmt::format("unknown option '{}'", a));
        } else {
            words.push_back(a);
        }
    }

    if (words.empty()) {
        o.command = Command::Game;
    } else if (words[0] == "profile") {
        if (words.size() != 2) return Fail("'profile' needs one of: show, reset");
        if (words[1] == "show") o.command = Command::ProfileShow;
        else if (words[1] == "reset") o.command = Command::ProfileReset;
        else return Fail(fmt::format("unknown profile command '{}' (show, reset)", words[1]));
    } else if (words[0] == "content") {
        if (words.size() != 2 || words[1] != "check") return Fail("'content' needs: check");
        o.command = Command::ContentCheck;
    } else {
        return Fail(fmt::format("unknown command '{}'", words[0]));
    }
    return {o, {}};
}

}  // namespace duskmere::app
