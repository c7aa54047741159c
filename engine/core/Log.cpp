#include "engine/core/Log.h"

#include <cstdio>
#include <mutex>

namespace engine {
namespace {

std::mutex g_mutex;  // the simulator logs from worker threads
Log::Sink g_sink;
LogLevel g_threshold = LogLevel::Debug;

const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Warning: return "[warning] ";
        case LogLevel::Error: return "[error] ";
        default: return "";
    }
}

}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
    Sink sink;
    {
        std::lock_guard lock(g_mutex);
        sink = g_sink;
        if (!sink) {
            if (level < g_threshold) return;
            std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(text.size()), text.data());
            return;
        }
    }
    sink(level, text);
}

Log::Sink Log::SetSink(Sink sink) {
    std::lock_guard lock(g_mutex);
    Sink previous = std::move(g_sink);
    g_sink = std::move(sink);
    return previous;
}

void Log::SetThreshold(LogLevel level) {
    std::lock_guard lock(g_mutex);
    g_threshold = level;
}

LogCapture::LogCapture() {
    m_previous = Log::SetSink([this](LogLevel level, std::string_view text) {
        m_records.push_back({level, std::string(text)});
    });
}

LogCapture::~LogCapture() { Log::SetSink(std::move(m_previous)); }

bool LogCapture::Contains(LogLevel level, std::string_view substring) const {
    for (const auto& r : m_records)
        if (r.level == level && r.message.find(substring) != std::string::npos) return true;
    return false;
}

bool LogCapture::Contains(std::string_view substring) const {
    for (const auto& r : m_records)
        if (r.message.find(substring) != std::string::npos) return true;
    return false;
}

std::size_t LogCapture::Count(LogLevel level) const {
    std::size_t n = 0;
    for (const auto& r : m_records) n += r.level == level;
    return n;
}

}  // namespace engine
