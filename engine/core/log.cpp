#include "engine/core/log.h"

#include <cstdio>

namespace engine {
namespace {

struct LogState {
    std::FILE* file = nullptr;
    Log::Sink sink;
};

LogState& State() {
    static LogState state;
    return state;
}

const char* Prefix(LogLevel level) { return level == LogLevel::Error ? "error: " : "info: "; }

}  // namespace

void Log::Info(std::string_view line) { Write(LogLevel::Info, line); }
void Log::Error(std::string_view line) { Write(LogLevel::Error, line); }

void Log::Write(LogLevel level, std::string_view line) {
    LogState& s = State();
    if (s.sink) {
        s.sink(level, line);
    } else {
        std::fprintf(stderr, "%s%.*s\n", Prefix(level), int(line.size()), line.data());
    }
    if (s.file) {
        std::fprintf(s.file, "%s%.*s\n", Prefix(level), int(line.size()), line.data());
        std::fflush(s.file);
    }
}

bool Log::OpenFile(const std::string& path) {
    CloseFile();
    State().file = std::fopen(path.c_str(), "w");
    if (!State().file) {
        Error("cannot open log file " + path);
        return false;
    }
    return true;
}

void Log::CloseFile() {
    if (State().file) std::fclose(State().file);
    State().file = nullptr;
}

void Log::SetSink(Sink sink) { State().sink = std::move(sink); }

LogCapture::LogCapture() {
    Log::SetSink([this](LogLevel level, std::string_view line) {
        mText += Prefix(level);
        mText += line;
        mText += '\n';
        if (level == LogLevel::Error) ++mErrors;
    });
}

LogCapture::~LogCapture() { Log::SetSink(nullptr); }

bool LogCapture::Contains(std::string_view needle) const {
    return mText.find(needle) != std::string::npos;
}

void LogCapture::Clear() {
    mText.clear();
    mErrors = 0;
}

}  // namespace engine
