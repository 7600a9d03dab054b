/*
 * Collects the log lines of one fuzz run and aborts the process when they break the expected
 * pattern. The constructor routes the log sink into mLines and mErrors, Expect judges both, and
 * each failed check ends in Fail.
 */
#include "tests/libfuzz/log_lines.h"

#include <cstdio>
#include <cstdlib>
#include <set>

#include "engine/core/log.h"

namespace libfuzz {

LogLines::LogLines() {
    // The sink holds this object's address and the destructor clears the sink outright, so the
    // lifetimes of two such objects must not overlap.
    engine::Log::SetSink([this](engine::LogLevel level, std::string_view line) {
        if (level == engine::LogLevel::Error) ++mErrors;
        mLines.push_back((level == engine::LogLevel::Error ? "error: " : "info: ") +
                         std::string(line));
    });
}

LogLines::~LogLines() { engine::Log::SetSink(nullptr); }

void LogLines::Expect(int least, int most, std::string_view what) const {
    if (mErrors < least || mErrors > most)
        Fail(std::string(what) + ": " + std::to_string(mErrors) + " error lines, expected " +
             std::to_string(least) + " to " + std::to_string(most));
    std::set<std::string_view> seen;
    for (const std::string& line : mLines) {
        if (line.find_first_of("\r\n") != std::string::npos)
            Fail(std::string(what) + ": a log line holds a line break");
        // The same error twice is a flood in the making (one line per object, say).
        if (line.rfind("error: ", 0) == 0 && !seen.insert(line).second)
            Fail(std::string(what) + ": an error line repeats");
    }
}

void LogLines::Fail(std::string_view what) const {
    // Detached first, so that no line logged from here on can grow mLines while it is printed.
    engine::Log::SetSink(nullptr);
    std::fprintf(stderr, "libfuzz: %.*s\n", int(what.size()), what.data());
    for (const std::string& line : mLines) std::fprintf(stderr, "  %s\n", line.c_str());
    std::fflush(stderr);
    std::abort();
}

}  // namespace libfuzz
