#pragma once
// Process-wide log with four levels. The sink is swappable so tests can capture lines
// and the command line can keep stdout clean for machine-readable output.

#include <functional>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

namespace engine {

// Debug: traces of the simulation (waves, spawns); a normal run of the game hides them.
enum class LogLevel { Debug = -1, Log = 0, Warning = 1, Error = 2 };

struct LogRecord {
    LogLevel level;
    std::string message;
};

class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Debug(std::string_view text) { Write(LogLevel::Debug, text); }
    static void Message(std::string_view text) { Write(LogLevel::Log, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }

    template <class... Args>
    static void Debug(fmt::format_string<Args...> f, Args&&... args) {
        Format(LogLevel::Debug, f, std::forward<Args>(args)...);
    }
    template <class... Args>
    static void Message(fmt::format_string<Args...> f, Args&&... args) {
        Format(LogLevel::Log, f, std::forward<Args>(args)...);
    }
    template <class... Args>
    static void Warning(fmt::format_string<Args...> f, Args&&... args) {
        Format(LogLevel::Warning, f, std::forward<Args>(args)...);
    }
    template <class... Args>
    static void Error(fmt::format_string<Args...> f, Args&&... args) {
        Format(LogLevel::Error, f, std::forward<Args>(args)...);
    }

    static void Write(LogLevel level, std::string_view text);

private:
    // Formats on the stack: a line of a few hundred characters costs no heap.
    template <class... Args>
    static void Format(LogLevel level, fmt::format_string<Args...> f, Args&&... args) {
        fmt::memory_buffer line;
        fmt::format_to(std::back_inserter(line), f, std::forward<Args>(args)...);
        Write(level, std::string_view(line.data(), line.size()));
    }

public:

    // Replaces the sink; returns the previous one. An empty sink restores the default
    // (stderr, lines below the threshold dropped).
    static Sink SetSink(Sink sink);
    // Lowest level the default sink prints (default: Debug, everything).
    static void SetThreshold(LogLevel level);
};

// Records every line written while it lives, on top of (not instead of) silencing the
// default sink. Nested captures restore each other in order.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogRecord>& Records() const { return m_records; }
    bool Contains(LogLevel level, std::string_view substring) const;
    bool Contains(std::string_view substring) const;
    std::size_t Count(LogLevel level) const;
    void Clear() { m_records.clear(); }

private:
    std::vector<LogRecord> m_records;
    Log::Sink m_previous;
};

}  // namespace engine
