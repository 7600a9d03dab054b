/*
 * Writes each case to a directory of its own under workRoot, starts mConfig.self with the "one"
 * command on it, and turns the child's end and output into an Outcome. The case index ties the
 * steps together: it names the directory, is the job's tag and is the key under which the case
 * waits for its result. RunAll is RunStream fed from a vector.
 */
#include "tests/fuzz/harness_runner.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace fuzz {
namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

bool HarnessRunner::RunStream(const Make& make, const Done& done) {
    ChildPool pool(mConfig.jobs, mConfig.timeoutSeconds, mConfig.memoryMb);
    std::map<long, HarnessCase> running;
    // The output files are read before the directory goes, and the case stays in running until
    // done returns, since done gets a reference to it.
    auto finish = [&](const ChildResult& r) {
        const fs::path dir = fs::path(mConfig.workRoot) / std::to_string(r.tag);
        const std::string out = ReadAll(dir / "stdout.txt");
        const std::string err = ReadAll(dir / "stderr.txt");
        const Outcome o = OutcomeReader::Read(r, out, err, mConfig.sourceDir);
        done(r.tag, running[r.tag], o, err);
        running.erase(r.tag);
        std::error_code ec;
        fs::remove_all(dir, ec);
    };
    bool started = true;
    for (long i = 0; started; ++i) {
        std::optional<HarnessCase> c = make(i);
        if (!c) break;
        const fs::path dir = fs::path(mConfig.workRoot) / std::to_string(i);
        std::error_code ec;
        fs::remove_all(dir, ec);
        fs::create_directories(dir, ec);
        const fs::path input = dir / "input.json";
        std::ofstream(input, std::ios::binary) << c->text;
        ChildJob job;
        job.argv = {mConfig.self, "one",
                    "--kind",     InputKindName(c->kind),
                    "--file",     input.string(),
                    "--path",     c->resourcePath,
                    "--assets",   mConfig.assetRoot,
                    "--work",     dir.string(),
                    "--frames",   std::to_string(mConfig.frames),
                    "--taps",     mConfig.taps ? "1" : "0"};
        job.outFile = (dir / "stdout.txt").string();
        job.errFile = (dir / "stderr.txt").string();
        job.tag = i;
        running[i] = std::move(*c);
        started = pool.Start(std::move(job));
        ChildResult r;
        // Hands over whatever has ended and, with all slots busy, blocks until one is free: with 4
        // jobs, a start that fills the fourth slot waits for an end before make is asked again.
        while ((pool.Running() >= size_t(mConfig.jobs) || pool.HasDone()) && pool.Wait(r))
            finish(r);
    }
    ChildResult r;
    while (pool.Wait(r)) finish(r);
    return started;
}

std::vector<Outcome> HarnessRunner::RunAll(const std::vector<HarnessCase>& cases) {
    std::vector<Outcome> outcomes(cases.size());
    RunStream(
        [&cases](long i) -> std::optional<HarnessCase> {
            if (size_t(i) >= cases.size()) return std::nullopt;
            return cases[size_t(i)];
        },
        [&outcomes](long i, const HarnessCase&, const Outcome& o, const std::string&) {
            // Children can end in any order; the index puts each outcome at its case's place.
            outcomes[size_t(i)] = o;
        });
    return outcomes;
}

}  // namespace fuzz
