/*
 * Sends each log line to one live output, the sink if one is set and otherwise stderr or the
 * Android log, and then to the log file if that is open. Info, Error and, while debug is on, Debug
 * pass through Write, which reads the single process-wide LogState. LogCapture is a sink that
 * gathers lines as text and counts the errors. Quoted stands apart from that path: it makes text
 * printable by decoding it one UTF-8 character at a time.
 */
#include "engine/core/log.h"

#include <cstdint>
#include <cstdio>

#ifdef __ANDROID__
#include <android/log.h>

#include <string>
#endif

namespace engine {
namespace {

struct LogState {
    std::FILE* file = nullptr;
    Log::Sink sink;
    bool debug = false;
};

LogState& State() {
    static LogState state;
    return state;
}

const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return "debug: ";
        case LogLevel::Info: return "info: ";
        case LogLevel::Error: return "error: ";
    }
    return "info: ";
}

// The length of the well-formed UTF-8 character at the start of `s`, with its code point in
// `cp`; 0 when the bytes are not one (stray, overlong, surrogate or cut short).
size_t DecodeUtf8(std::string_view s, char32_t& cp) {
    // Reads the first byte unchecked, so `s` must not be empty; the loop condition in Quoted
    // ensures that.
    const auto b0 = uint8_t(s[0]);
    if (b0 < 0x80) {
        cp = b0;
        return 1;
    }
    size_t n = 0;
    // The smallest code point that needs n bytes. C0 80 decodes to 0, which is below 0x80, so it
    // is refused as overlong.
    char32_t least = 0;
    if ((b0 & 0xE0) == 0xC0) {
        n = 2, cp = b0 & 0x1F, least = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        n = 3, cp = b0 & 0x0F, least = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        n = 4, cp = b0 & 0x07, least = 0x10000;
    } else {
        return 0;
    }
    if (s.size() < n) return 0;
    for (size_t i = 1; i < n; ++i) {
        const auto b = uint8_t(s[i]);
        if ((b & 0xC0) != 0x80) return 0;
        // Each following byte adds six bits: C3 A9 gives (3 << 6) | 0x29 = 0xE9.
        cp = (cp << 6) | (b & 0x3F);
    }
    if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return n;
}

void AppendEscape(std::string& out, const char* format, unsigned value) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, format, value);
    out += buffer;
}

}  // namespace

std::string Quoted(std::string_view text, size_t max) {
    std::string out = "'";
    size_t shown = 0;
    for (size_t i = 0; i < text.size(); ++shown) {
        // Tested only while text remains, so exactly `max` characters are shown whole, without the
        // dots.
        if (shown == max) {
            out += "...";
            break;
        }
        char32_t cp = 0;
        const size_t n = DecodeUtf8(text.substr(i), cp);
        if (n == 0) {
            // A bad byte is escaped alone and decoding resumes at the next byte, so good text
            // after it survives. The cast stops a signed char from printing as FFFFFFxx.
            AppendEscape(out, "\\x%02X", uint8_t(text[i]));
            ++i;
            continue;
        }
        switch (cp) {
            case '\n': out += "\\n"; break;
            case '\t': out += "\\t"; break;
            case '\r': out += "\\r"; break;
            case '\'': out += "\\'"; break;
            case '\\': out += "\\\\"; break;
            default:
                if (cp < 0x20 || cp == 0x7F) {
                    AppendEscape(out, "\\x%02X", unsigned(cp));
                } else if ((cp >= 0x80 && cp < 0xA0) || cp == 0x2028 || cp == 0x2029) {
                    // C1 controls and the Unicode line separators break lines in some viewers.
                    AppendEscape(out, "\\u%04X", unsigned(cp));
                } else {
                    out.append(text.substr(i, n));
                }
        }
        i += n;
    }
    out += '\'';
    return out;
}

void Log::Info(std::string_view line) { Write(LogLevel::Info, line); }
void Log::Error(std::string_view line) { Write(LogLevel::Error, line); }

void Log::Debug(std::string_view line) {
    if (State().debug) Write(LogLevel::Debug, line);
}

bool Log::DebugEnabled() { return State().debug; }

void Log::SetDebug(bool on) { State().debug = on; }

void Log::Write(LogLevel level, std::string_view line) {
    LogState& s = State();
    if (s.sink) {
        s.sink(level, line);
    } else {
#ifdef __ANDROID__
        // An app's stderr goes nowhere: the system log (logcat) takes the lines instead.
        const std::string text(line);
        __android_log_write(level == LogLevel::Error ? ANDROID_LOG_ERROR : ANDROID_LOG_INFO,
                            "quova", text.c_str());
#else
        // A string_view need not end in a zero byte, so its length goes in as the precision.
        std::fprintf(stderr, "%s%.*s\n", Prefix(level), int(line.size()), line.data());
#endif
    }
    if (s.file) {
        std::fprintf(s.file, "%s%.*s\n", Prefix(level), int(line.size()), line.data());
        // Flushed after each line, so the lines written before a crash are already out of the
        // buffer.
        std::fflush(s.file);
    }
}

bool Log::OpenFile(const std::string& path) {
    // Closing first keeps an earlier file from leaking, and means the error line below cannot go
    // to a stale handle.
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
    // The sink holds `this`, so the object must stay at one address while installed; hence the
    // deleted copies.
    Log::SetSink([this](LogLevel level, std::string_view line) {
        mText += Prefix(level);
        mText += line;
        mText += '\n';
        if (level == LogLevel::Error) ++mErrors;
    });
}

// Goes back to the default output, not to a sink that was set before this one.
LogCapture::~LogCapture() { Log::SetSink(nullptr); }

bool LogCapture::Contains(std::string_view needle) const {
    return mText.find(needle) != std::string::npos;
}

void LogCapture::Clear() {
    mText.clear();
    mErrors = 0;
}

}  // namespace engine
