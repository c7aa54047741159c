#include "app/Options.h"

#include <charconv>
#include <string_view>
#include <cmath>

#include <fmt/format.h>

#include "game/bots/IBot.h"

namespace duskmere::app {
namespace {

ParseResult Fail(std::string message) { return {std::nullopt, std::move(message)}; }

// Whole text as a number of type T, nothing left over.
template <class T>
bool ParseNumber(const std::string& s, T& out) {
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, out);
    return ec == std::errc{} && p == end;
}

bool IsBot(const std::string& name) { return MakeBot(name) != nullptr; }

std::string BotList() {
    std::string out;
    for (std::string_view n : BotNames()) out += (out.empty() ? "" : ", ") + std::string(n);
    return out;
}

// "A-B" or "A" as a range of 0-based levels, A <= B.
bool ParseLevelRange(const std::string& s, int& first, int& last) {
    const auto dash = s.find('-');
    if (dash == std::string::npos) {
        if (!ParseNumber(s, first) || first < 0) return false;
        last = first;
        return true;
    }
    return ParseNumber(s.substr(0, dash), first) && ParseNumber(s.substr(dash + 1), last) && first >= 0 &&
           last >= first;
}

// "1280x720" with both sides in a sane range.
bool ParseSize(const std::string& s, int& w, int& h) {
    auto x = s.find('x');
    if (x == std::string::npos) return false;
    return ParseNumber(s.substr(0, x), w) && ParseNumber(s.substr(x + 1), h) && w >= 16 && h >= 16 && w <= 8192 &&
           h <= 8192;
}

}  // namespace

std::string UsageText() {
    return R"(Usage: duskmere [OPTIONS] [COMMAND]

Duskmere, a tower-defence game around the sleeping Bodrin.

Commands:
  (none)            start the game in a window (for now straight into the match of
                    the profile's next playable level)
  profile show      print the player profile as one JSON object
  profile reset     reset the player profile to a fresh one
  content check     load and validate all content; exit code 1 on errors
  --headless --level N [--seed S] [--bot idle|greedy] [--replay FILE] [--record FILE]
             [--max-minutes M] [--size WxH]
                    play level N (0-based) without a window on the fixed clock until
                    success, game over or M minutes of match time (default 30), and
                    print one JSON line: level, result (success|gameover|timeout),
                    stars, lives, coins, gameTimer, frames, wavesStarted,
                    enemiesSpawned, enemiesKilled, enemiesReachedCenter, towersBuilt,
                    towersUpgraded, coinsSpent.
                    --bot idle plays nothing, --bot greedy builds and upgrades towers
                    near the paths; --record writes the per-frame input to FILE,
                    --replay feeds a recorded input file back (without a bot);
                    --size lays the screen out as a window of that size would
                    (default 1280x720)
  simulate --levels A-B [--seeds K] [--bot NAME] [--json] [--max-minutes M]
                    play every level from A to B K times (seeds 0 to K-1, default 1)
                    with the bot (default greedy), each match in its own process with
                    a fresh profile of a player who has won the levels before it, and
                    print per level: wins, mean stars, lives left, match time and
                    coins left; --json prints the same as one JSON object
  --level N [--bot NAME] [--seed S] [--size WxH] [--frames F] [--record FILE]
          [--replay FILE]
                    play level N in a window (F11 or Alt+Enter: fullscreen, F12: a
                    screenshot in the data directory); with a bot other than idle the
                    bot plays and the window watches; --frames F quits after F frames;
                    --record writes what you play to FILE (with each frame's time
                    step), --replay plays FILE on the fixed clock, prints the headless
                    summary line and closes once the match has ended and FILE is used up
  --level N --screenshot FILE --frames F [--bot NAME] [--seed S] [--size WxH]
                    run level N on the fixed clock without a window and write frame F
                    as a PNG (default size 1280x720); the same file on every run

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
    bool headless = false;
    std::optional<std::string> level, seed, bot, maxMinutes, frames, size, levels, seeds;
    bool json = false;

    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::optional<std::string>& slot, std::string_view what = "a directory") -> std::string {
            if (slot) return fmt::format("{} given twice", a);
            if (i + 1 >= args.size() || args[i + 1].empty() || args[i + 1].starts_with("--"))
                return fmt::format("{} needs {}", a, what);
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
        } else if (a == "--headless") {
            headless = true;
        } else if (a == "--level") {
            if (auto e = value(level, "a level number"); !e.empty()) return Fail(e);
        } else if (a == "--seed") {
            if (auto e = value(seed, "a number"); !e.empty()) return Fail(e);
        } else if (a == "--bot") {
            if (auto e = value(bot, "a bot name"); !e.empty()) return Fail(e);
        } else if (a == "--replay") {
            if (auto e = value(o.replay, "a file"); !e.empty()) return Fail(e);
        } else if (a == "--record") {
            if (auto e = value(o.record, "a file"); !e.empty()) return Fail(e);
        } else if (a == "--max-minutes") {
            if (auto e = value(maxMinutes, "a number of minutes"); !e.empty()) return Fail(e);
        } else if (a == "--screenshot") {
            if (auto e = value(o.screenshot, "a file"); !e.empty()) return Fail(e);
        } else if (a == "--frames") {
            if (auto e = value(frames, "a number of frames"); !e.empty()) return Fail(e);
        } else if (a == "--size") {
            if (auto e = value(size, "a size WxH"); !e.empty()) return Fail(e);
        } else if (a == "--levels") {
            if (auto e = value(levels, "a range of levels A-B"); !e.empty()) return Fail(e);
        } else if (a == "--seeds") {
            if (auto e = value(seeds, "a number of seeds"); !e.empty()) return Fail(e);
        } else if (a == "--json") {
            json = true;
        } else if (a.starts_with("-")) {
            return Fail(fmt::format("unknown option '{}'", a));
        } else {
            words.push_back(a);
        }
    }

    const bool matchOption = level || seed || bot || o.replay || o.record || maxMinutes || o.screenshot || frames || size;
    auto common = [&]() -> std::string {
        if (!words.empty()) return fmt::format("--level takes no command ('{}')", words[0]);
        if (!ParseNumber(*level, o.level) || o.level < 0)
            return fmt::format("--level needs a level number from 0, not '{}'", *level);
        if (seed && !ParseNumber(*seed, o.seed))
            return fmt::format("--seed needs a whole number from 0, not '{}'", *seed);
        if (bot) {
            if (!IsBot(*bot)) return fmt::format("unknown bot '{}' ({})", *bot, BotList());
            o.bot = *bot;
        }
        return {};
    };
    const bool simulate = !words.empty() && words[0] == "simulate";
    if ((levels || seeds || json) && !simulate) return Fail("--levels, --seeds and --json need 'simulate'");
    if (simulate && !headless) {
        if (words.size() != 1) return Fail(fmt::format("'simulate' takes no command ('{}')", words[1]));
        if (level || seed || o.replay || o.record)
            return Fail("'simulate' plays seeds 0 to K-1 of the levels A-B: use --levels and --seeds");
        if (o.screenshot || frames || size) return Fail("--screenshot, --frames and --size need a window, not 'simulate'");
        if (o.dataDir) return Fail("'simulate' gives every match a fresh profile: --data-dir is not used");
        if (!levels) return Fail("'simulate' needs --levels A-B");
        if (!ParseLevelRange(*levels, o.firstLevel, o.lastLevel))
            return Fail(fmt::format("--levels needs a range A-B of levels from 0 with A <= B, not '{}'", *levels));
        if (seeds && (!ParseNumber(*seeds, o.seeds) || o.seeds < 1))
            return Fail(fmt::format("--seeds needs a whole number from 1, not '{}'", *seeds));
        o.bot = "greedy";
        if (bot) {
            if (!IsBot(*bot)) return Fail(fmt::format("unknown bot '{}' ({})", *bot, BotList()));
            o.bot = *bot;
        }
        if (maxMinutes && (!ParseNumber(*maxMinutes, o.maxMinutes) || !std::isfinite(o.maxMinutes) || o.maxMinutes <= 0))
            return Fail(fmt::format("--max-minutes needs a number of minutes above 0, not '{}'", *maxMinutes));
        o.json = json;
        o.command = Command::Simulate;
        return {o, {}};
    }
    if (headless) {
        if (!words.empty()) return Fail(fmt::format("--headless takes no command ('{}')", words[0]));
        if (!level) return Fail("--headless needs --level N");
        if (o.screenshot || frames) return Fail("--screenshot and --frames need a window, not --headless");
        if (auto e = common(); !e.empty()) return Fail(e);
        if (size && !ParseSize(*size, o.width, o.height))
            return Fail(fmt::format("--size needs WxH between 16x16 and 8192x8192, not '{}'", *size));
        if (o.width == 0) o.width = 1280, o.height = 720;
        if (o.replay && bot) return Fail("--replay plays the recording alone: it takes no --bot");
        if (maxMinutes && (!ParseNumber(*maxMinutes, o.maxMinutes) || !std::isfinite(o.maxMinutes) || o.maxMinutes <= 0))
            return Fail(fmt::format("--max-minutes needs a number of minutes above 0, not '{}'", *maxMinutes));
        if (o.replay && o.record && *o.replay == *o.record)
            return Fail("--replay and --record name the same file");
        o.command = Command::Headless;
        return {o, {}};
    }
    if (matchOption) {
        if (maxMinutes) return Fail("--max-minutes needs --headless");
        if (!level) return Fail("--bot, --seed, --replay, --record, --screenshot, --frames and --size need --level N");
        if (auto e = common(); !e.empty()) return Fail(e);
        if (o.replay && bot) return Fail("--replay plays the recording alone: it takes no --bot");
        if ((o.replay || o.record) && o.screenshot) return Fail("--replay and --record play in the window, not with --screenshot");
        if (o.replay && o.record && *o.replay == *o.record) return Fail("--replay and --record name the same file");
        if (frames && (!ParseNumber(*frames, o.frames) || o.frames <= 0))
            return Fail(fmt::format("--frames needs a number of frames from 1, not '{}'", *frames));
        if (size && !ParseSize(*size, o.width, o.height))
            return Fail(fmt::format("--size needs WxH between 16x16 and 8192x8192, not '{}'", *size));
        if (o.screenshot) {
            if (!frames) return Fail("--screenshot needs --frames F");
            if (o.width == 0) o.width = 1280, o.height = 720;
            o.command = Command::Screenshot;
        } else {
            o.command = Command::Window;
        }
        return {o, {}};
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
