#pragma once
// Shrinks a finding: removes keys and items of the mutated document, in ever smaller chunks
// from the root down, keeping each removal after which the input still fails the same way
// (same outcome class). Raw placeholders stay whole.

#include <string>

#include "tests/fuzz/harness_runner.h"
#include "tests/fuzz/mutated_doc.h"

namespace fuzz {

class Minimizer {
public:
    Minimizer(HarnessRunner& runner, InputKind kind, std::string resourcePath, std::string cls,
              int maxRuns)
        : mRunner(runner),
          mKind(kind),
          mPath(std::move(resourcePath)),
          mClass(std::move(cls)),
          mMaxRuns(maxRuns) {}

    // False when `doc` does not crash, hang or run out of memory to begin with. The class kept
    // is the one this first run shows.
    bool Run(MutatedDoc& doc);
    const std::string& Class() const { return mClass; }
    int Runs() const { return mRuns; }

private:
    // Tries the candidates in parallel; the index of the first that keeps the class, or -1.
    int FirstFailing(const std::vector<MutatedDoc>& candidates);
    bool ShrinkNode(MutatedDoc& doc, const std::string& pointer);

    HarnessRunner& mRunner;
    InputKind mKind;
    std::string mPath;
    std::string mClass;
    int mMaxRuns;
    int mRuns = 0;
};

}  // namespace fuzz
