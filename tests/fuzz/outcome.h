#pragma once
// What one child run of the harness came to, read from its exit and its stderr: a normal end,
// a load error, a crash (sanitizer report or signal), a hang, or memory over the limit. Crashes,
// hangs and memory faults get a class: the report's kind and the top of its stack, so that
// findings with one cause land together.

#include <string>

#include "tests/fuzz/child_pool.h"

namespace fuzz {

enum class OutcomeKind { Ok, LoadError, Crash, Hang, OutOfMemory };

struct Outcome {
    OutcomeKind kind = OutcomeKind::Ok;
    std::string cls;      // empty for Ok and LoadError
    std::string summary;  // one line: the report's kind and where
    int errorLines = 0;   // "error: " lines the run logged
};

class OutcomeReader {
public:
    // `sourceDir` is the project's source folder: frames under it count as the project's own.
    static Outcome Read(const ChildResult& result, const std::string& stdoutText,
                        const std::string& stderrText, const std::string& sourceDir);
    static const char* KindName(OutcomeKind kind);
    // `cls` as a file name.
    static std::string Slug(const std::string& cls);
};

}  // namespace fuzz
