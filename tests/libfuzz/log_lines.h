#pragma once
// The log lines of one fuzz run, held in memory while the object lives (nothing reaches stderr,
// which at thousands of runs a second would drown the fuzzer's own output), and the checks every
// target makes of them: a refusal the loaders report is one error line, a repaired problem (a
// stand-in picture, a clip missing its targets) one line of its own, no error line repeats, and a
// line is one line.

#include <string>
#include <string_view>
#include <vector>

namespace libfuzz {

class LogLines {
public:
    LogLines();
    ~LogLines();
    LogLines(const LogLines&) = delete;
    LogLines& operator=(const LogLines&) = delete;

    int Errors() const { return mErrors; }
    // Stops the process (a finding) with `what` and every line held, unless at most `most`
    // error lines were logged, at least `least`, none repeats and none holds a line break.
    void Expect(int least, int most, std::string_view what) const;
    // Stops the process with `what` and every line held (a broken promise of the code under test).
    [[noreturn]] void Fail(std::string_view what) const;

private:
    std::vector<std::string> mLines;
    int mErrors = 0;
};

}  // namespace libfuzz
