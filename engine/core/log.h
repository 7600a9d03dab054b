#pragma once
// The developer log: information and error lines, written to stderr and, when set, to a log file.
// Tests install a capture sink to check or silence the lines they expect.
//
// Debug lines are diagnostics that per-frame code may write: they are dropped unless turned on
// (SetDebug; the runner's --log-debug), and callers test DebugEnabled() before formatting, so an
// unread diagnostic costs one branch and no allocation.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Debug, Info, Error };

class Log {
public:
    static void Info(std::string_view line);
    static void Error(std::string_view line);
    // Written only while debug lines are on ("debug: " + line).
    static void Debug(std::string_view line);
    static bool DebugEnabled();
    static void SetDebug(bool on);
    static void Write(LogLevel level, std::string_view line);

    // Also appends every line to `path` (truncated at open). Returns false, with an error line,
    // when the file cannot be opened.
    static bool OpenFile(const std::string& path);
    static void CloseFile();

    // While a sink is installed, lines go to it instead of stderr (the log file still gets them).
    using Sink = std::function<void(LogLevel, std::string_view)>;
    static void SetSink(Sink sink);
};

// Text from a file made safe for one error line: wrapped in single quotes, with control
// characters, quotes, backslashes and bytes that are not UTF-8 escaped (\n, \t, \', \\, \x00,
// \u0085), cut after `max` characters (a UTF-8 character or an escape counts as one) with "..."
// before the closing quote. Never cuts inside a character.
std::string Quoted(std::string_view text, size_t max = 60);

// Captures log lines for the life of the object (a test fixture).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::string& Text() const { return mText; }
    bool Contains(std::string_view needle) const;
    int ErrorCount() const { return mErrors; }
    void Clear();

private:
    std::string mText;
    int mErrors = 0;
};

}  // namespace engine
