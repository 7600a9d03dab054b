#pragma once
// Runs inputs through the harness, each in a child process of this program ("one" mode) with the
// pool's limits, and reads what each came to.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tests/fuzz/load_harness.h"
#include "tests/fuzz/outcome.h"

namespace fuzz {

struct HarnessCase {
    InputKind kind = InputKind::Scene;
    std::string text;          // the file's content
    std::string resourcePath;  // all kinds but scenes
};

struct RunnerConfig {
    std::string self;       // this program
    std::string assetRoot;  // the build tree's assets/
    std::string sourceDir;  // for telling the project's stack frames apart
    std::string workRoot;   // scratch folder, one subfolder per running input
    int jobs = 4;
    double timeoutSeconds = 20;
    size_t memoryMb = 2048;
    int frames = 30;
    bool taps = true;
};

class HarnessRunner {
public:
    explicit HarnessRunner(RunnerConfig config) : mConfig(std::move(config)) {}

    // Runs make(0), make(1), ... until it gives nullopt, up to `jobs` at once; done() gets each
    // input's index, outcome and stderr as it ends (not in order). False when a child could not
    // be started.
    using Make = std::function<std::optional<HarnessCase>(long index)>;
    using Done = std::function<void(long index, const HarnessCase&, const Outcome&,
                                    const std::string& stderrText)>;
    bool RunStream(const Make& make, const Done& done);

    // All of `cases`, outcomes in order.
    std::vector<Outcome> RunAll(const std::vector<HarnessCase>& cases);

    const RunnerConfig& Config() const { return mConfig; }

private:
    RunnerConfig mConfig;
};

}  // namespace fuzz
