/*
 * Turns the command line into an Options value, or into one usage error, and builds the help text
 * from the same declaration. Each option is declared with a check of its own text and a scope of
 * commands it belongs to. Parsing runs in stages that rely on each other: CLI11 reads and checks
 * the values, Resolve derives the command from what was given, Validate holds the options against
 * that command, and Finish applies the rules between options and the defaults. The first error
 * found ends the run through these stages.
 */
#include "app/Options.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include "game/bots/IBot.h"

namespace duskmere::app {
namespace {

// Upper bounds keep every run finite and every count small enough for the machine.
constexpr int kMaxLevel = 999;
// With levels 0 to 999 this bounds one simulate run at 1,000 times 1,000, a million matches.
constexpr int kMaxSeeds = 1000;
constexpr double kMaxMinutes = 24 * 60;  // a day of match time
constexpr int kMaxFrames = 1'000'000;    // over four hours at 60 frames a second
constexpr int kMinSide = 16, kMaxSide = 8192;

// Whole text as a number of type T, nothing left over.
template <class T>
bool ParseNumber(std::string_view s, T& out) {
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, out);
    // Text such as "12x" stops before the end and is refused, though out already holds 12, so
    // callers must go by the result. from_chars also refuses leading spaces, a plus sign, values
    // too big for T, and a minus sign when T is unsigned.
    return !s.empty() && ec == std::errc{} && p == end;
}

std::string BotList() {
    std::string out;
    for (std::string_view n : BotNames()) out += (out.empty() ? "" : ", ") + std::string(n);
    return out;
}

// "A-B" or "A" as a range of 0-based levels, A <= B.
bool ParseLevelRange(std::string_view s, int& first, int& last) {
    const auto dash = s.find('-');
    if (dash == std::string_view::npos) {
        if (!ParseNumber(s, first)) return false;
        last = first;
    } else if (!ParseNumber(s.substr(0, dash), first) || !ParseNumber(s.substr(dash + 1), last)) {
        return false;
    }
    return first >= 0 && last >= first && last <= kMaxLevel;
}

// "1280x720" with both sides in range.
bool ParseSize(std::string_view s, int& w, int& h) {
    // Splits at the first x: "1280x720x2" leaves "720x2" as the height, which is not a whole
    // number and is refused. A capital X is not taken.
    const auto x = s.find('x');
    if (x == std::string_view::npos) return false;
    return ParseNumber(s.substr(0, x), w) && ParseNumber(s.substr(x + 1), h) && w >= kMinSide && h >= kMinSide &&
           w <= kMaxSide && h <= kMaxSide;
}

// A check that names what the option takes; CLI11 puts the option's name in front.
CLI::Validator Check(std::function<bool(const std::string&)> ok, std::string what) {
    // CLI11 takes an empty string from a validator as success and other text as the error. The
    // wording "needs ..." matters: Parse looks for it to tidy up the message.
    return CLI::Validator(
        [ok = std::move(ok), what](std::string& s) { return ok(s) ? std::string() : fmt::format("needs {}, not '{}'", what, s); },
        std::string());  // the help names ranges in the option's own text
}

// A path or name, not the next option taken as one.
CLI::Validator Named(std::string what) {
    return Check([](const std::string& s) { return !s.empty() && !s.starts_with("--"); }, std::move(what));
}

template <class T>
CLI::Validator WholeIn(T lo, T hi, std::string_view what) {
    // Both ends are included. The type of the bounds also sets how the text is parsed, so an
    // unsigned range refuses "-1" while parsing, before the bounds are compared.
    return Check([lo, hi](const std::string& s) { T v{}; return ParseNumber(s, v) && v >= lo && v <= hi; },
                 fmt::format("{} from {} to {}", what, lo, hi));
}

// The commands Resolve can pick when --level is given without a command word.
constexpr Command kMatches[] = {Command::Headless, Command::Window, Command::Screenshot};

// Where an option may appear, and what to say when it appears elsewhere.
struct Scope {
    // Validate compares the resolved command with this list, so a new command has to be added to
    // each option it should accept.
    std::vector<Command> commands;  // empty: every command
    std::string need;               // "--frames needs <need>"
};

Scope Everywhere() { return {}; }
Scope Only(std::initializer_list<Command> commands, std::string need) { return {commands, std::move(need)}; }
Scope Matches(std::string need) { return {{std::begin(kMatches), std::end(kMatches)}, std::move(need)}; }

// Ties an option to its scope for Validate. The pointer belongs to the CLI::App, which must
// outlive it.
struct Declared {
    CLI::Option* option;
    Scope scope;
};

// The word the user typed, for error messages. Null marks a command chosen by options alone, which
// Validate words differently.
const char* CommandWord(Command c) {
    switch (c) {
        case Command::ProfileShow:
        case Command::ProfileReset: return "profile";
        case Command::ContentCheck: return "content";
        case Command::Simulate: return "simulate";
        default: return nullptr;
    }
}

// The whole command line in one declaration: commands, options with their ranges and the
// commands each belongs to, and the help text.
//
// Adding an option: a field in Options, then one Add(...) line below with its check and its
// Scope (the commands that take it). Usage outside that scope is refused by Validate() with
// the Scope's text; rules between options (one needs another) go in Finish().
class Declaration {
public:
    // CLI11 writes straight into the fields of o and of this object, so o must outlive the
    // declaration, and the declaration must not be copied or moved once built.
    explicit Declaration(Options& o) : m_o(o) {
        m_app.name("duskmere");
        m_app.description("Duskmere, a tower-defence game around the sleeping Bodrin.");
        // Set before the subcommands are added, because a CLI11 subcommand copies this setting
        // from its parent when it is created. The options live on the main app, so "simulate
        // --levels 0-3" relies on it.
        m_app.fallthrough();  // options may come before or after the command words
        m_app.get_formatter()->column_width(26);
        m_app.get_formatter()->label("SUBCOMMAND", "COMMAND");
        m_app.get_formatter()->label("SUBCOMMANDS", "COMMANDS");

        m_profile = m_app.add_subcommand("profile", "profile show: print the player profile as one JSON object; profile reset: start a fresh one, keeping the old save beside it");
        // Exactly one word must follow. Its absence surfaces as a RequiredError, which Parse
        // rewords through MissingSubcommand.
        m_profile->require_subcommand(1);
        m_show = m_profile->add_subcommand("show", "print the player profile as one JSON object");
        m_profile->group("Commands");
        m_reset = m_profile->add_subcommand(
            "reset", "start a fresh profile; the progress from before is kept as the backup save");
        m_content = m_app.add_subcommand("content", "content check: load and validate all content; exit code 1 on errors");
        m_content->require_subcommand(1);
        m_content->group("Commands");
        m_check = m_content->add_subcommand("check", "load and validate all content; exit code 1 on errors");
        m_simulate = m_app.add_subcommand(
            "simulate", "play levels A-B with seeds 0 to K-1, each match in its own process with a fresh profile");
        m_simulate->group("Commands");

        const std::string general = "General", match = "Matches", window = "Window and screenshots",
                          simulate = "simulate";
        // Not passed to Add: help ends the parse with an exception, so it has no scope to check.
        m_app.set_help_flag("-h,--help", "print this text")->group(general);
        Add(m_app.add_flag("--version", m_version, "print the version")->group(general), Everywhere());
        Add(m_app.add_flag("--verbose", o.verbose, "also print debug lines (or set DUSKMERE_LOG=debug)")->group(general),
            Everywhere());
        // simulate is left out of this scope, so --data-dir given with it is refused with the text
        // below.
        Add(m_app.add_option("--data-dir", o.dataDir,
                             "keep the save in DIR instead of $XDG_DATA_HOME/duskmere (else ~/.local/share/duskmere)")
                ->type_name("DIR")
                ->check(Named("a directory"))
                ->group(general),
            Only({Command::Game, Command::ProfileShow, Command::ProfileReset, Command::ContentCheck, Command::Headless,
                  Command::Window, Command::Screenshot, Command::GameHeadless, Command::GameScreenshot},
                 "a command that uses the profile (every simulated match has a fresh one)"));
        Add(m_app.add_option("--content-dir", o.contentDir, "load content from DIR instead of the installed content")
                ->type_name("DIR")
                ->check(Named("a directory"))
                ->group(general),
            Everywhere());

        // The flag goes into a member instead of Options, since Resolve turns it into one of two
        // commands depending on --level.
        Add(m_app.add_flag("--headless", m_headless,
                           "without a window on the fixed clock: --level N plays one match and prints one JSON line; "
                           "without --level the whole game runs from boot and prints a line per match")
                ->group(match),
            Only({Command::Headless, Command::GameHeadless}, "--level N"));
        // This bound only limits the number itself; whether the content has such a level is known
        // once it is loaded, and PrepareMatch checks that.
        Add(m_app.add_option("--level", o.level, fmt::format("the level to play, 0-based, up to {}", kMaxLevel))
                ->type_name("N")
                ->check(WholeIn(0, kMaxLevel, "a level number"))
                ->group(match),
            Matches("--level N"));
        // The type is spelled out because 0 and the maximum differ in type and the template could
        // not deduce one T from them.
        Add(m_app.add_option("--seed", o.seed, "seed of the engine's random source (default 0)")
                ->type_name("S")
                ->check(WholeIn<std::uint64_t>(0, std::numeric_limits<std::uint64_t>::max(), "a whole number"))
                ->group(match),
            Matches("--level N"));
        // The check builds a bot by name and drops it, so the names accepted are those MakeBot
        // knows. The text goes to m_bot and not to o.bot, which lets Finish tell a missing --bot
        // from "--bot idle".
        Add(m_app.add_option("--bot", m_bot, fmt::format("who plays: {} (default idle; greedy for simulate)", BotList()))
                ->type_name("NAME")
                ->check(Check([](const std::string& s) { return MakeBot(s) != nullptr; },
                              fmt::format("a bot ({})", BotList())))
                ->group(match),
            Only({Command::Headless, Command::Window, Command::Screenshot, Command::Simulate}, "--level N or 'simulate'"));
        Add(m_app.add_option("--replay", o.replay, "feed a recorded input file back instead of a bot")
                ->type_name("FILE")
                ->check(Named("a file"))
                ->group(match),
            Only({Command::Headless, Command::Window, Command::GameHeadless, Command::GameScreenshot}, "--level N without --screenshot, or --headless"));
        Add(m_app.add_option("--record", o.record, "write the per-frame input to FILE")->type_name("FILE")->check(Named("a file"))->group(match),
            Only({Command::Headless, Command::Window}, "--level N without --screenshot"));
        Add(m_app.add_option("--max-minutes", o.maxMinutes, fmt::format("stop after M minutes of match time (default 30, at most {})", kMaxMinutes))
                ->type_name("M")
                ->check(Check(
                    [](const std::string& s) {
                        // from_chars reads "inf" and "nan" as numbers, hence the isfinite test.
                        // Fractions pass: 0.5 is half a minute.
                        double v = 0;
                        return ParseNumber(s, v) && std::isfinite(v) && v > 0 && v <= kMaxMinutes;
                    },
                    fmt::format("a number of minutes above 0, at most {}", kMaxMinutes)))
                ->group(match),
            Only({Command::Headless, Command::GameHeadless, Command::Simulate}, "--headless or 'simulate'"));

        // Not in the help: simulate gives it to each match it starts, so the child writes
        // its own fresh profile instead of the parent writing them all before the first.
        Add(m_app.add_flag("--arrival-profile", o.arrivalProfile, "start from the profile of a player arriving at the level")
                ->group(""),
            Only({Command::Headless}, "--headless --level N"));
        Add(m_app.add_option("--screenshot", o.screenshot,
                             "with --level N: write frame F as a PNG without a window, the same bytes on every run")
                ->type_name("FILE")
                ->check(Named("a file"))
                ->group(window),
            Only({Command::Screenshot, Command::GameScreenshot}, "a run without --headless"));
        // Counting starts at 1, so 0 is refused here. Whether the number is required depends on
        // the command, and Finish decides that.
        Add(m_app.add_option("--frames", o.frames, fmt::format("quit after F frames, up to {} (a screenshot: the frame to write)", kMaxFrames))
                ->type_name("F")
                ->check(WholeIn(1, kMaxFrames, "a number of frames"))
                ->group(window),
            Only({Command::Game, Command::Window, Command::Screenshot, Command::GameScreenshot}, "a run without --headless"));
        // The check parses into throwaway variables; the text is kept in m_size and parsed again
        // in Finish, once the command is known.
        Add(m_app.add_option("--size", m_size, fmt::format("window or screenshot size, {0}x{0} to {1}x{1} (a screenshot: default 1280x720)", kMinSide, kMaxSide))
                ->type_name("WxH")
                ->check(Check([](const std::string& s) { int w = 0, h = 0; return ParseSize(s, w, h); },
                              fmt::format("WxH between {0}x{0} and {1}x{1}", kMinSide, kMaxSide)))
                ->group(window),
            Only({Command::Game, Command::Window, Command::Screenshot, Command::Headless, Command::GameHeadless, Command::GameScreenshot},
                 "a window, a screenshot or --headless"));
        Add(m_app.add_flag("--debug-panel", o.debugPanel, "open the developer's panel (profile shortcuts) in the window")
                ->group(window),
            Only({Command::Game}, "the game in a window"));

        // Kept as text like --size, and split into firstLevel and lastLevel by Finish.
        Add(m_app.add_option("--levels", m_levels, "the levels to play, A-B or A, both included")
                ->type_name("A-B")
                ->check(Check([](const std::string& s) { int a = 0, b = 0; return ParseLevelRange(s, a, b); },
                              fmt::format("a range A-B of levels from 0 to {} with A <= B", kMaxLevel)))
                ->group(simulate),
            Only({Command::Simulate}, "'simulate'"));
        Add(m_app.add_option("--seeds", o.seeds, fmt::format("seeds 0 to K-1 for every level (default 1, at most {})", kMaxSeeds))
                ->type_name("K")
                ->check(WholeIn(1, kMaxSeeds, "a whole number"))
                ->group(simulate),
            Only({Command::Simulate}, "'simulate'"));
        Add(m_app.add_flag("--json", o.json, "print the table as one JSON object")->group(simulate),
            Only({Command::Simulate}, "'simulate'"));

        // Written by hand, unlike the option list above it, so a changed default, rule or key has
        // to be changed here too. The 1280x720 here, for example, repeats the numbers set in
        // Finish.
        m_app.footer(R"(Matches:
  --headless --level N [--seed S] [--bot NAME] [--replay FILE] [--record FILE] [--max-minutes M]
             [--size WxH]
        play level N until success, game over or M minutes of match time and print one
        JSON line; --record and --replay work with --bot idle only; --size lays the
        screen out as a window of that size (default 1280x720)
  --level N [--bot NAME] [--seed S] [--size WxH] [--frames F] [--record FILE] [--replay FILE]
        play level N in a window (F11 or Alt+Enter: fullscreen, F12: a screenshot in the
        data directory); a bot other than idle plays and the window watches; --record
        writes what you play with each frame's time step; --replay plays FILE on the
        fixed clock (or its recorded steps), prints the headless line and closes once
        the match has ended and FILE is used up
  --level N --screenshot FILE --frames F [--bot NAME] [--seed S] [--size WxH]
        write frame F of level N as a PNG without a window
  simulate --levels A-B [--seeds K] [--bot NAME] [--json] [--max-minutes M]
        per level: wins, mean stars, lives left, match time and coins left
  --headless [--replay FILE] [--size WxH] [--max-minutes M]
        the whole game from boot without a window, menus included, played by the recorded
        input; one JSON line per match; ends when the input is used up and the game is idle
  --screenshot FILE --frames F [--replay FILE] [--size WxH]
        frame F of the whole game from boot as a PNG (played by the recorded input)
  (no command) [--size WxH] [--frames F] [--debug-panel]
        the game in a window: boot, menus, level wheel, wiki, settings and the matches

Exit codes: 0 done, 1 the work failed, 2 bad usage.)");
    }

    std::string Help() const { return m_app.help(); }

    // Parses args; returns the usage error, empty on success.
    std::string Parse(const std::vector<std::string>& args) {
        std::vector<std::string> reversed(args.rbegin(), args.rend());  // CLI11 takes them last first
        try {
            // The handlers below run from the particular to the general: the CLI11 exceptions
            // named first derive from ParseError, so moving that one up would hide their wording.
            m_app.parse(reversed);
        } catch (const CLI::CallForHelp&) {
            // An empty error is success here, and the command tells the caller to print the help.
            m_o.command = Command::Help;
            return {};
        } catch (const CLI::ExtrasError&) {
            return Extras();
        } catch (const CLI::RequiredError& e) {
            // An empty answer means the missing part was something else, and CLI11's own text is
            // used.
            if (auto sub = MissingSubcommand(); !sub.empty()) return sub;
            return e.what();
        } catch (const CLI::ValidationError& e) {
            // "--level: needs ..." reads as "--level needs ..."
            std::string message = e.what();
            // Erases just the colon, one character, and only in messages worded by Check; others
            // pass unchanged.
            if (auto colon = message.find(": needs "); colon != std::string::npos) message.erase(colon, 1);
            return message;
        } catch (const CLI::ParseError& e) {
            // A version request already stored wins over a parse error of the remaining kinds.
            if (m_version) return Version();
            return e.what();
        }
        // Comes before the scope checks, so --version is answered even beside an option that would
        // not fit the command.
        if (m_version) return Version();
        // Validate and Finish both read the command, so it has to be resolved first.
        m_o.command = Resolve();
        if (auto e = Validate(); !e.empty()) return e;
        return Finish();
    }

private:
    void Add(CLI::Option* option, Scope scope) { m_declared.push_back({option, std::move(scope)}); }

    std::string Version() {
        m_o.command = Command::Version;
        return {};
    }

    // Names the first leftover argument. A dash makes it an unknown option whichever command was
    // typed; otherwise the command word decides the message, so "profile foo" and a bare "foo"
    // read differently.
    std::string Extras() const {
        const auto rest = m_app.remaining(true);
        if (rest.empty()) return "unexpected arguments";
        const std::string& word = rest.front();
        if (word.starts_with("-")) return fmt::format("unknown option '{}'", word);
        if (m_profile->parsed()) return fmt::format("unknown profile command '{}' (show, reset)", word);
        if (m_content->parsed()) return fmt::format("unknown content command '{}' (check)", word);
        if (m_simulate->parsed()) return fmt::format("'simulate' takes no command ('{}')", word);
        return fmt::format("unknown command '{}'", word);
    }

    // "profile" or "content" without a word that names what to do.
    std::string MissingSubcommand() const {
        const auto rest = m_app.remaining(true);
        const std::string word = rest.empty() ? "" : rest.front();
        // "profile" alone, or followed by something with a dash, lists the choices; "profile foo"
        // names foo as unknown.
        if (m_profile->parsed() && !m_show->parsed() && !m_reset->parsed())
            return word.empty() || word.starts_with("-") ? "'profile' needs one of: show, reset"
                                                          : fmt::format("unknown profile command '{}' (show, reset)", word);
        if (m_content->parsed() && !m_check->parsed())
            return word.empty() || word.starts_with("-") ? "'content' needs: check"
                                                          : fmt::format("unknown content command '{}' (check)", word);
        return {};
    }

    // Command words come first, then --headless, then --level, then --screenshot. A combination
    // that makes no sense still gets a command here and is refused by Validate: "profile show
    // --level 3" becomes ProfileShow, which --level does not list.
    Command Resolve() const {
        if (m_show->parsed()) return Command::ProfileShow;
        if (m_reset->parsed()) return Command::ProfileReset;
        if (m_check->parsed()) return Command::ContentCheck;
        if (m_simulate->parsed()) return Command::Simulate;
        if (m_headless) return Given("--level") ? Command::Headless : Command::GameHeadless;
        // With --level the screenshot option picks between a PNG and a window; without it the same
        // option picks the whole game from boot.
        if (Given("--level")) return m_o.screenshot ? Command::Screenshot : Command::Window;
        if (m_o.screenshot) return Command::GameScreenshot;
        return Command::Game;
    }

    // Counts on the main app, where the options are declared. CLI11 throws for a name that was not
    // declared, so the spelling must match an Add line.
    bool Given(const std::string& name) const { return m_app.count(name) > 0; }

    // Every given option belongs to the command it was given with.
    std::string Validate() const {
        for (const Declared& d : m_declared) {
            const auto& allowed = d.scope.commands;
            // Options left out, options for every command and options that list this command pass;
            // the first one that fails ends the check.
            if (d.option->count() == 0 || allowed.empty() ||
                std::find(allowed.begin(), allowed.end(), m_o.command) != allowed.end())
                continue;
            // From its long name: a hidden option has no display name.
            const auto& longNames = d.option->get_lnames();
            const std::string name = longNames.empty() ? d.option->get_name() : "--" + longNames.front();
            // With a command word, "content check --seed 1" gives "'content' does not take --seed:
            // it needs --level N".
            if (const char* word = CommandWord(m_o.command)) {
                // These two get their own text because simulate has near namesakes, --levels and
                // --seeds.
                if (m_o.command == Command::Simulate && (name == "--level" || name == "--seed"))
                    return "'simulate' plays seeds 0 to K-1 of the levels A-B: use --levels and --seeds";
                if (name == "--headless" || name == "--level") return fmt::format("{} takes no command ('{}')", name, word);
                return fmt::format("'{}' does not take {}: it needs {}", word, name, d.scope.need);
            }
            // Without a command word, "--headless --screenshot a.png" gives "--screenshot needs a
            // run without --headless".
            return fmt::format("{} needs {}", name, d.scope.need);
        }
        return {};
    }

    // Rules between options, and the defaults that depend on the command.
    std::string Finish() {
        Options& o = m_o;
        // Done before the switch, so that the rules below see the bot that was asked for.
        if (!m_bot.empty()) o.bot = m_bot;
        switch (o.command) {
            case Command::Headless:
                if (!Given("--level")) return "--headless needs --level N";
                // It replaces the profile: never the player's own by accident.
                if (o.arrivalProfile && !o.dataDir) return "--arrival-profile needs --data-dir";
                // Reading and writing one file in the same run would put the recording at stake,
                // so equal paths are refused.
                if (o.replay && o.record && *o.replay == *o.record) return "--replay and --record name the same file";
                if (o.record && o.bot != "idle")
                    return fmt::format("--record writes the player's input, and --bot {} plays through the game's "
                                       "operations, not input: the recording would hold nothing; use --bot idle",
                                       o.bot);
                if (o.replay && o.bot != "idle")
                    return fmt::format("--replay plays the recorded input: it takes no --bot ({})", o.bot);
                // The screen the UI lays itself out for, as a window of that size would.
                if (!m_size.empty()) ParseSize(m_size, o.width, o.height);
                // Width and height are set together and a parsed side is at least 16, so a width
                // of 0 means no size was given.
                if (o.width == 0) o.width = 1280, o.height = 720;
                break;
            case Command::GameHeadless:
                // No default is filled in here, unlike for a single headless match: without --size
                // the fields keep their initial values.
                if (!m_size.empty()) ParseSize(m_size, o.width, o.height);
                break;
            case Command::Game:
            case Command::Window:
                // The replay rules stand ahead of the fallthrough because the screenshot cases
                // below need just the size handling.
                if (o.replay && o.record && *o.replay == *o.record) return "--replay and --record name the same file";
                if (o.replay && o.bot != "idle")
                    return fmt::format("--replay plays the recorded input: it takes no --bot ({})", o.bot);
                [[fallthrough]];
            case Command::Screenshot:
            case Command::GameScreenshot:
                if (!m_size.empty()) ParseSize(m_size, o.width, o.height);
                // A window reaches this point too but keeps its size unset; a PNG needs a definite
                // frame number and size.
                if (o.command == Command::Screenshot || o.command == Command::GameScreenshot) {
                    if (!Given("--frames")) return "--screenshot needs --frames F";
                    if (o.width == 0) o.width = 1280, o.height = 720;
                }
                break;
            case Command::Simulate:
                if (!Given("--levels")) return "'simulate' needs --levels A-B";
                // The result can be ignored: the option's check has already accepted this same
                // text.
                ParseLevelRange(m_levels, o.firstLevel, o.lastLevel);
                // Tests the text given, not o.bot, so "simulate --bot idle" really plays idle.
                if (m_bot.empty()) o.bot = "greedy";
                break;
            default: break;
        }
        return {};
    }

    Options& m_o;
    CLI::App m_app;
    CLI::App *m_profile = nullptr, *m_show = nullptr, *m_reset = nullptr;
    CLI::App *m_content = nullptr, *m_check = nullptr, *m_simulate = nullptr;
    // In order of declaration, which decides the misuse that is reported when there are several.
    std::vector<Declared> m_declared;
    bool m_version = false, m_headless = false;
    std::string m_bot, m_size, m_levels;
};

}  // namespace

// The Options here is a throwaway that the declaration binds to; nothing is parsed into it.
std::string UsageText() {
    Options o;
    return Declaration(o).Help();
}

// The declaration writes into o while it parses, so o is declared first and is destroyed last. The
// result carries either options or an error text, never both.
ParseResult ParseArguments(const std::vector<std::string>& args) {
    Options o;
    Declaration d(o);
    std::string error = d.Parse(args);
    if (!error.empty()) return {std::nullopt, std::move(error)};
    return {o, {}};
}

}  // namespace duskmere::app
