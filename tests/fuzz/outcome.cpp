#include "tests/fuzz/outcome.h"

#include <cctype>
#include <cstdlib>
#include <regex>
#include <sstream>
#include <vector>

namespace fuzz {
namespace {

struct Frame {
    std::string function;
    std::string location;
};

// "    #3 0x55d0 in engine::Foo::Bar(int) /src/engine/foo.cpp:12" -> function and location.
std::vector<Frame> Frames(const std::string& report) {
    static const std::regex kFrame(R"(^\s*#\d+ 0x[0-9a-f]+ in (.+?) (\S+)$)");
    std::vector<Frame> frames;
    std::istringstream in(report);
    std::string line;
    while (std::getline(in, line)) {
        std::smatch m;
        if (std::regex_match(line, m, kFrame)) frames.push_back({m[1], m[2]});
    }
    return frames;
}

// "engine::Foo<Bar>::Baz(int) const" -> "engine::Foo::Baz".
std::string ShortFunction(const std::string& f) {
    std::string out;
    int angle = 0;
    for (size_t i = 0; i < f.size(); ++i) {
        const char c = f[i];
        if (c == '(' && angle == 0 && f.compare(i, 20, "(anonymous namespace)") != 0) break;
        if (c == '<') ++angle;
        if (angle == 0) out += c;
        if (c == '>' && angle > 0) --angle;
    }
    return out;
}

bool Runtime(const Frame& f) {
    for (const char* skip : {"libasan",
                             "libubsan",
                             "liblsan",
                             "sanitizer_common",
                             "__interceptor",
                             "libc.so",
                             "libstdc++",
                             "__sanitizer",
                             "__asan",
                             "__ubsan",
                             "operator new",
                             "malloc",
                             "calloc",
                             "realloc",
                             "__cxa_",
                             "abort",
                             "raise",
                             "__gnu_cxx::__verbose_terminate_handler",
                             "/usr/include/c++/",
                             "__libc_",
                             "std::terminate",
                             "__pthread_kill",
                             "__GI_"})
        if (f.function.find(skip) != std::string::npos ||
            f.location.find(skip) != std::string::npos)
            return true;
    return false;
}

std::string RelativeLocation(std::string location, const std::string& sourceDir) {
    if (!sourceDir.empty() && location.rfind(sourceDir + "/", 0) == 0)
        location = location.substr(sourceDir.size() + 1);
    if (const size_t colon = location.find(':'); colon != std::string::npos) {
        // Keeps the line, drops the column.
        if (const size_t second = location.find(':', colon + 1); second != std::string::npos)
            location.resize(second);
    }
    return location;
}

// "top" in the report's stack, and the first frame of the project's own code below it.
std::string StackClass(const std::string& report, const std::string& sourceDir, bool projectOnly) {
    const std::vector<Frame> frames = Frames(report);
    std::string top, own;
    for (const Frame& f : frames) {
        if (Runtime(f)) continue;
        if (top.empty()) top = ShortFunction(f.function);
        const bool project = !sourceDir.empty() && f.location.rfind(sourceDir + "/", 0) == 0 &&
                             f.location.find("/tests/fuzz/") == std::string::npos;
        if (project) {
            own = ShortFunction(f.function);
            break;
        }
    }
    if (projectOnly) return own.empty() ? top : own;
    if (own.empty() || own == top) return top.empty() ? "unknown" : top;
    return top + " < " + own;
}

std::string Find(const std::string& text, const std::regex& re, int group = 1) {
    std::smatch m;
    return std::regex_search(text, m, re) ? std::string(m[group]) : std::string();
}

}  // namespace

const char* OutcomeReader::KindName(OutcomeKind kind) {
    switch (kind) {
        case OutcomeKind::Ok:
            return "ok";
        case OutcomeKind::LoadError:
            return "load error";
        case OutcomeKind::Crash:
            return "crash";
        case OutcomeKind::Hang:
            return "hang";
        case OutcomeKind::OutOfMemory:
            return "out of memory";
    }
    return "?";
}

std::string OutcomeReader::Slug(const std::string& cls) {
    std::string s;
    for (char c : cls) {
        const bool keep = std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.';
        if (keep)
            s += c;
        else if (!s.empty() && s.back() != '_')
            s += '_';
    }
    if (s.size() > 90) s.resize(90);
    return s.empty() ? "unknown" : s;
}

Outcome OutcomeReader::Read(const ChildResult& r, const std::string& out, const std::string& err,
                            const std::string& sourceDir) {
    Outcome o;
    o.errorLines = std::atoi(Find(out, std::regex(R"(errors (\d+)\s*$)")).c_str());
    if (o.errorLines == 0) {
        for (size_t at = err.find("error: "); at != std::string::npos;
             at = err.find("error: ", at + 1))
            if (at == 0 || err[at - 1] == '\n') ++o.errorLines;
    }
    static const std::regex kAsan(
        R"(ERROR: (AddressSanitizer|LeakSanitizer): ([a-zA-Z-]+( rss limit exhausted)?))");
    static const std::regex kAsanSummary(R"(SUMMARY: AddressSanitizer: ([a-zA-Z-]+))");
    static const std::regex kUbsan(R"((\S+): runtime error: ([^\n]*))");
    const std::string asanTool = Find(err, kAsan, 1);
    std::string asanKind = Find(err, kAsanSummary);
    if (asanKind.empty()) asanKind = Find(err, kAsan, 2);
    const bool oomText = err.find("rss limit exhausted") != std::string::npos ||
                         err.find("out-of-memory") != std::string::npos ||
                         err.find("allocation-size-too-big") != std::string::npos ||
                         err.find("std::bad_alloc") != std::string::npos ||
                         err.find("allocator is out of memory") != std::string::npos;

    if (r.timedOut) {
        o.kind = OutcomeKind::Hang;
        o.cls = "hang in " + StackClass(err, sourceDir, true);
        o.summary = "no end after " + std::to_string(int(r.seconds)) + " s";
        return o;
    }
    if (oomText) {
        o.kind = OutcomeKind::OutOfMemory;
        o.cls = "out-of-memory in " + StackClass(err, sourceDir, true);
        o.summary = asanKind.empty() ? "memory over the limit" : asanKind;
        return o;
    }
    const std::string ubsanWhere = Find(err, kUbsan, 1);
    if (!ubsanWhere.empty()) {
        std::string message = Find(err, kUbsan, 2);
        // Values differ between findings of one cause; the message's shape and place do not.
        message = std::regex_replace(message, std::regex(R"(value \S+)"), "value X");
        message = std::regex_replace(message, std::regex(R"(-?\b[0-9][0-9a-fx.e+]*)"), "N");
        o.kind = OutcomeKind::Crash;
        o.cls = "ubsan " + RelativeLocation(ubsanWhere, sourceDir) + " " + message;
        o.summary = "runtime error: " + Find(err, kUbsan, 2);
        return o;
    }
    if (!asanTool.empty()) {
        o.kind = OutcomeKind::Crash;
        o.cls = asanKind + " in " + StackClass(err, sourceDir, false);
        o.summary = asanTool + ": " + asanKind;
        return o;
    }
    if (r.signal != 0) {
        o.kind = OutcomeKind::Crash;
        o.cls = "signal " + std::to_string(r.signal);
        o.summary = o.cls;
        return o;
    }
    if (r.exitCode == 0) return o;
    if (r.exitCode == 1) {
        o.kind = OutcomeKind::LoadError;
        return o;
    }
    o.kind = OutcomeKind::Crash;
    o.cls = "exit " + std::to_string(r.exitCode);
    o.summary = o.cls;
    return o;
}

}  // namespace fuzz
