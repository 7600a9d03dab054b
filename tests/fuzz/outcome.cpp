/*
 * Turns the traces a finished child process leaves, its timeout flag, signal, exit code and text,
 * into one outcome. The evidence is tested in a fixed order (timeout, memory text,
 * undefined-behaviour message, sanitizer report, signal, exit code) and the first match decides,
 * so moving a test changes how mixed reports are sorted. For hangs, memory faults and address
 * reports the class name comes from the stack: frame lines are cut out of the text, runtime frames
 * are dropped and the names left are shortened. Nothing is kept between calls, so equal input
 * gives an equal class.
 */
#include "tests/fuzz/outcome.h"

#include <cctype>
#include <cstdlib>
#include <sstream>
#include <vector>

namespace fuzz {
namespace {

// One stack line. For a library without symbols, `function` holds the library's file name and
// `location` its full path, so the filters below work on both kinds.
struct Frame {
    std::string function;
    std::string location;
};

// "    #3 0x55d0 in engine::Foo::Bar(int) /src/engine/foo.cpp:12" -> function and location.
// Read by hand: std::regex recurses per character and overflows the stack on long reports.
std::vector<Frame> Frames(const std::string& report) {
    std::vector<Frame> frames;
    std::istringstream in(report);
    std::string line;
    while (std::getline(in, line)) {
        const size_t hash = line.find_first_not_of(' ');
        if (hash == std::string::npos || line[hash] != '#') continue;
        const size_t in_ = line.find(" in ", hash);
        const size_t lastSpace = line.rfind(' ');
        // The last space splits name from location, because a name may hold spaces itself, as in
        // "operator new(unsigned long)". The test also demands at least one character between " in
        // " and that space.
        if (in_ != std::string::npos && lastSpace > in_ + 4) {
            frames.push_back(
                {line.substr(in_ + 4, lastSpace - in_ - 4), line.substr(lastSpace + 1)});
        } else if (const size_t open = line.find(" ("); open != std::string::npos) {
            // A library without symbols: "#1 0x7efd  (/lib/libSDL2-2.0.so.0+0xa0822)".
            const std::string module = line.substr(open + 2, line.rfind('+') - open - 2);
            // Without a slash, rfind gives npos, and npos + 1 wraps to 0, so the whole module name
            // is kept.
            frames.push_back({module.substr(module.rfind('/') + 1), module});
        }
    }
    // A report with several stacks gives one list in the order of the text.
    return frames;
}

// The rest of the line after `marker`'s first occurrence; empty when none.
std::string After(const std::string& text, const std::string& marker) {
    const size_t at = text.find(marker);
    if (at == std::string::npos) return {};
    const size_t from = at + marker.size();
    const size_t end = text.find('\n', from);
    return text.substr(from, end == std::string::npos ? std::string::npos : end - from);
}

// The first word of `s` (letters and dashes).
std::string Word(const std::string& s) {
    size_t n = 0;
    while (n < s.size() && (std::isalpha(static_cast<unsigned char>(s[n])) || s[n] == '-')) ++n;
    return s.substr(0, n);
}

// Numbers in a message become N, so that findings of one cause but other values meet.
std::string WithoutNumbers(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size();) {
        // A digit right after a letter belongs to a name, so "int32" stays as it is.
        const bool start = std::isdigit(static_cast<unsigned char>(s[i])) &&
                           (i == 0 || !std::isalnum(static_cast<unsigned char>(s[i - 1])));
        if (!start) {
            out += s[i++];
            continue;
        }
        // Letters, dots and signs go along, so "1e+39" and "0x7ffd" each become a single N: "index
        // 12 out of bounds for type 'int [8]'" gives "index N out of bounds for type 'int [N]'". A
        // leading minus is not part of the number and stays.
        while (i < s.size() && (std::isalnum(static_cast<unsigned char>(s[i])) || s[i] == '.' ||
                                s[i] == '+' || s[i] == '-'))
            ++i;
        out += 'N';
    }
    return out;
}

// "engine::Foo<Bar>::Baz(int) const" -> "engine::Foo::Baz".
std::string ShortFunction(const std::string& f) {
    std::string out;
    int angle = 0;
    for (size_t i = 0; i < f.size(); ++i) {
        const char c = f[i];
        if (c == '(' && angle == 0 && f.compare(i, 20, "(anonymous namespace)") != 0) break;
        // The depth rises before the append below and falls after it, so both brackets vanish with
        // what they enclose. A '>' outside brackets, as in "operator->", is kept and does not push
        // the depth below zero.
        if (c == '<') ++angle;
        if (angle == 0) out += c;
        if (c == '>' && angle > 0) --angle;
    }
    return out;
}

// True for frames of the sanitizers, the allocator and the C and C++ runtime, which say nothing
// about the cause. An entry matches anywhere in the function or location, so a short new entry
// also hides project frames that contain it.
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

// With the source folder "/p", "/p/src/a.cpp:12:5" becomes "src/a.cpp:12". The added slash keeps a
// sibling such as "/p2" from matching.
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
        // Frames of the fuzz harness itself do not count as project code, though they lie under
        // the source folder.
        const bool project = !sourceDir.empty() && f.location.rfind(sourceDir + "/", 0) == 0 &&
                             f.location.find("/tests/fuzz/") == std::string::npos;
        if (project) {
            own = ShortFunction(f.function);
            break;
        }
    }
    // Hangs and memory faults ask for this form: where such a run happens to stop inside a library
    // varies, the project function that led there less so.
    if (projectOnly) return !own.empty() ? own : !top.empty() ? top : "unknown";
    // When both names are the same, one is enough; otherwise the class reads like "memcpy <
    // engine::Foo::Load".
    if (own.empty() || own == top) return top.empty() ? "unknown" : top;
    return top + " < " + own;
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

// Each run of other characters becomes one underscore, and a leading run is dropped:
// "heap-use-after-free in a::B < c::D" gives "heap-use-after-free_in_a_B_c_D". Classes that agree
// in their first 90 kept characters share a slug.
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
    // The last "errors " in stdout counts; 7 is the length of that marker. Text that is not a
    // number reads as 0.
    if (const size_t at = out.rfind("errors "); at != std::string::npos)
        o.errorLines = std::atoi(out.c_str() + at + 7);
    // With no count or a count of 0, the lines of stderr that begin with "error: " are counted
    // instead; the marker in mid-line is ignored.
    if (o.errorLines == 0) {
        for (size_t at = err.find("error: "); at != std::string::npos;
             at = err.find("error: ", at + 1))
            if (at == 0 || err[at - 1] == '\n') ++o.errorLines;
    }
    std::string asanTool = "AddressSanitizer";
    std::string asanLine = After(err, "ERROR: AddressSanitizer: ");
    if (asanLine.empty()) {
        asanTool = "LeakSanitizer";
        asanLine = After(err, "ERROR: LeakSanitizer: ");
    }
    std::string asanKind = Word(After(err, "SUMMARY: AddressSanitizer: "));
    // A summary that starts with a digit yields no word, so the first word of the ERROR line is
    // used.
    if (asanKind.empty()) asanKind = Word(asanLine);
    // Some of these phrases also occur in AddressSanitizer reports, so this result must be used
    // before the crash test below.
    const bool oomText = err.find("rss limit exhausted") != std::string::npos ||
                         err.find("out-of-memory") != std::string::npos ||
                         err.find("allocation-size-too-big") != std::string::npos ||
                         err.find("std::bad_alloc") != std::string::npos ||
                         err.find("allocator is out of memory") != std::string::npos;

    // Comes first, so that no signal, exit code or report text can turn a timed-out run into a
    // crash.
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
    if (const size_t at = err.find(": runtime error: "); at != std::string::npos) {
        const size_t lineStart = err.rfind('\n', at);
        const std::string where =
            err.substr(lineStart == std::string::npos ? 0 : lineStart + 1,
                       at - (lineStart == std::string::npos ? 0 : lineStart + 1));
        const std::string message = After(err.substr(at), ": runtime error: ");
        // Values differ between findings of one cause; the message's shape and place do not.
        std::string shape = message;
        // The value may be "nan" or "inf", which hold no digit for WithoutNumbers to replace, so
        // everything before the phrase becomes X.
        if (const size_t range = shape.find(" is outside the range"); range != std::string::npos)
            shape = "X" + shape.substr(range);
        o.kind = OutcomeKind::Crash;
        o.cls = "ubsan " + RelativeLocation(where, sourceDir) + " " + WithoutNumbers(shape);
        o.summary = "runtime error: " + message;
        return o;
    }
    if (!asanLine.empty()) {
        o.kind = OutcomeKind::Crash;
        o.cls = asanKind + " in " + StackClass(err, sourceDir, false);
        o.summary = asanTool + ": " + asanKind;
        return o;
    }
    // Reached only when no report text matched, so the signal number is all there is to tell such
    // crashes apart.
    if (r.signal != 0) {
        o.kind = OutcomeKind::Crash;
        o.cls = "signal " + std::to_string(r.signal);
        o.summary = o.cls;
        return o;
    }
    // A fresh Outcome is already Ok; errorLines may still be above 0.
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
