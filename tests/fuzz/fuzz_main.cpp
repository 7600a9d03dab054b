// quova_fuzz: mutation fuzzing of the shipped data files (scenes, templates, animation clips,
// sprite metadata, materials), the shrinking of its findings, and the replay of a corpus of them.
//
//   quova_fuzz fuzz --data DIR... --assets DIR --out DIR [--count N] [--seed N] [--jobs N]
//                   [--timeout S] [--memory-mb N] [--frames N] [--mutations N]
//   quova_fuzz check --data DIR... --assets DIR          every file as shipped loads cleanly
//   quova_fuzz minimize --finding FILE.mut.json --assets DIR --out FILE.json [--runs N]
//   quova_fuzz replay --corpus DIR --assets DIR          no input crashes, hangs or floods
//   quova_fuzz one --kind KIND --file FILE --path RES --assets DIR --work DIR [--frames N]
//                  [--taps 0|1]
//
// --data folders hold scenes/*.json and resources/**/*.json. Findings go to
// OUT/findings/<class>/ (the input, its mutable form *.mut.json and the child's stderr), and the
// counts to stdout and OUT/summary.txt. Exit status: 0 when the run did its work (findings are
// results, not failures), 1 when check or replay saw a fault, 2 for bad arguments.

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "tests/fuzz/harness_runner.h"
#include "tests/fuzz/minimizer.h"
#include "tests/fuzz/mutator.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using namespace fuzz;

struct Args {
    std::string command;
    std::map<std::string, std::vector<std::string>> values;
    std::string One(const std::string& key, const std::string& fallback = {}) const {
        auto it = values.find(key);
        return it == values.end() || it->second.empty() ? fallback : it->second.back();
    }
    long Number(const std::string& key, long fallback) const {
        const std::string v = One(key);
        if (v.empty()) return fallback;
        char* end = nullptr;
        const long n = std::strtol(v.c_str(), &end, 10);
        return end && *end == 0 && n >= 0 ? n : -1;
    }
};

int Usage(const std::string& problem) {
    std::fprintf(stderr, "quova_fuzz: %s (see the comment at the top of fuzz_main.cpp)\n",
                 problem.c_str());
    return 2;
}

std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string SelfPath() {
    std::error_code ec;
    return fs::read_symlink("/proc/self/exe", ec).string();
}

struct DataFile {
    InputKind kind;
    std::string file;          // full name
    std::string resourcePath;  // empty for scenes
    json doc;
};

// Every scene and resource file under the --data folders, in a stable order. A file at the same
// place under a later folder (the build tree's copy of a source file) is the same file.
bool ListData(const std::vector<std::string>& roots, std::vector<DataFile>& out) {
    std::set<std::string> seen;
    for (const std::string& root : roots) {
        std::vector<fs::path> files;
        std::error_code ec;
        for (const char* sub : {"scenes", "resources"}) {
            const fs::path dir = fs::path(root) / sub;
            if (!fs::is_directory(dir, ec)) continue;
            for (auto it = fs::recursive_directory_iterator(dir, ec);
                 it != fs::recursive_directory_iterator(); it.increment(ec))
                if (it->is_regular_file() && it->path().extension() == ".json")
                    files.push_back(it->path());
        }
        std::sort(files.begin(), files.end());
        for (const fs::path& f : files) {
            const std::string rel = fs::relative(f, root).generic_string();
            if (!seen.insert(rel).second) continue;
            DataFile d;
            d.kind = KindOfFile(rel);
            d.file = f.string();
            if (d.kind != InputKind::Scene) d.resourcePath = ResourcePathOf(rel.substr(10));
            d.doc = json::parse(ReadText(f), nullptr, false);
            if (d.doc.is_discarded()) {
                std::fprintf(stderr, "quova_fuzz: %s is not valid JSON\n", d.file.c_str());
                return false;
            }
            out.push_back(std::move(d));
        }
    }
    return true;
}

RunnerConfig Config(const Args& a, const std::string& workRoot) {
    RunnerConfig c;
    c.self = SelfPath();
    c.assetRoot = a.One("assets");
    c.sourceDir = QUOVA_SOURCE_DIR;
    c.workRoot = workRoot;
    c.jobs = int(a.Number("jobs", 4));
    c.timeoutSeconds = double(a.Number("timeout", 20));
    c.memoryMb = size_t(a.Number("memory-mb", 2048));
    c.frames = int(a.Number("frames", 30));
    c.taps = a.Number("taps", 1) != 0;
    return c;
}

fs::path MakeWorkRoot() {
    fs::path root = fs::temp_directory_path() / ("quova-fuzz-" + std::to_string(getpid()));
    fs::create_directories(root);
    return root;
}

struct ClassStats {
    OutcomeKind kind;
    long count = 0;
    std::string example;  // the first finding's input
    std::string summary;
};

int Fuzz(const Args& a) {
    std::vector<DataFile> data;
    if (!ListData(a.values.count("data") ? a.values.at("data") : std::vector<std::string>{}, data))
        return 2;
    if (data.empty()) return Usage("no data files under the --data folders");
    const fs::path out = a.One("out");
    if (out.empty()) return Usage("--out is needed");
    const long count = a.Number("count", 1000), seed = a.Number("seed", 1);
    const long mutations = a.Number("mutations", 3);
    if (count < 0 || seed < 0 || mutations < 1) return Usage("bad number");
    const fs::path work = MakeWorkRoot();
    HarnessRunner runner(Config(a, work.string()));

    std::map<OutcomeKind, long> totals;
    std::map<std::string, ClassStats> classes;
    std::map<long, MutatedDoc> docs;
    const auto start = std::chrono::steady_clock::now();
    // Scenes carry most of the game, so they get two turns in each round of the kinds; within a
    // kind the files take turns.
    std::map<InputKind, std::vector<size_t>> byKind;
    for (size_t f = 0; f < data.size(); ++f) byKind[data[f].kind].push_back(f);
    std::vector<InputKind> round;
    for (const auto& [kind, files] : byKind)
        for (int t = 0; t < (kind == InputKind::Scene ? 2 : 1); ++t) round.push_back(kind);
    auto fileOf = [&](long i) -> const DataFile& {
        const std::vector<size_t>& files = byKind[round[size_t(i) % round.size()]];
        return data[files[size_t(i) / round.size() % files.size()]];
    };
    auto make = [&](long i) -> std::optional<HarnessCase> {
        if (i >= count) return std::nullopt;
        const DataFile& d = fileOf(i);
        Mutator m(uint64_t(seed) * 0x9E3779B97F4A7C15ull + uint64_t(i));
        MutatedDoc doc = m.Mutate(d.doc, 1 + int(uint64_t(i * 7 + seed) % uint64_t(mutations)));
        HarnessCase c{d.kind, doc.Render(), d.resourcePath};
        docs[i] = std::move(doc);
        return c;
    };
    auto done = [&](long i, const HarnessCase& c, const Outcome& o, const std::string& err) {
        ++totals[o.kind];
        if (!o.cls.empty()) {
            ClassStats& s = classes[o.cls];
            s.kind = o.kind;
            // A few examples of each class are kept; the rest are only counted.
            if (s.count++ < 3) {
                const fs::path dir = out / "findings" / OutcomeReader::Slug(o.cls);
                fs::create_directories(dir);
                const std::string base = (dir / ("input-" + std::to_string(i))).string();
                std::ofstream(base + ".json", std::ios::binary) << c.text;
                json saved = docs[i].Save();
                saved["kind"] = InputKindName(c.kind);
                saved["path"] = c.resourcePath;
                saved["source"] = fileOf(i).file;
                saved["class"] = o.cls;
                saved["seed"] = seed;
                saved["index"] = i;
                std::ofstream(base + ".mut.json") << saved.dump(1);
                std::ofstream(base + ".log", std::ios::binary) << err.substr(0, 65536);
                if (s.example.empty()) {
                    s.example = base + ".json";
                    s.summary = o.summary;
                }
            }
        }
        docs.erase(i);
        const long n = i + 1;
        if (n % 500 == 0) {
            const double secs =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            std::fprintf(stderr, "fuzz: about %ld of %ld inputs, %.0f s\n", n, count, secs);
        }
    };
    const bool started = runner.RunStream(make, done);
    std::error_code ec;
    fs::remove_all(work, ec);

    std::ostringstream report;
    long inputs = 0;
    for (auto& [k, n] : totals) inputs += n;
    report << "inputs " << inputs << ", ok " << totals[OutcomeKind::Ok] << ", load errors "
           << totals[OutcomeKind::LoadError] << ", crashes " << totals[OutcomeKind::Crash]
           << ", hangs " << totals[OutcomeKind::Hang] << ", out of memory "
           << totals[OutcomeKind::OutOfMemory] << "\n";
    report << "classes " << classes.size() << ":\n";
    for (const auto& [cls, s] : classes)
        report << "  " << s.count << "  " << OutcomeReader::KindName(s.kind) << ": " << cls
               << "\n      e.g. " << s.example << "\n";
    std::fputs(report.str().c_str(), stdout);
    fs::create_directories(out);
    std::ofstream(out / "summary.txt") << report.str();
    return started ? 0 : 1;
}

int Check(const Args& a) {
    std::vector<DataFile> data;
    if (!ListData(a.values.count("data") ? a.values.at("data") : std::vector<std::string>{}, data))
        return 2;
    if (data.empty()) return Usage("no data files under the --data folders");
    const fs::path work = MakeWorkRoot();
    // Without taps: a tap may open a game whose files are not shipped yet, which says so.
    RunnerConfig config = Config(a, work.string());
    config.taps = false;
    HarnessRunner runner(config);
    std::vector<HarnessCase> cases;
    for (const DataFile& d : data) cases.push_back({d.kind, ReadText(d.file), d.resourcePath});
    const std::vector<Outcome> outcomes = runner.RunAll(cases);
    std::error_code ec;
    fs::remove_all(work, ec);
    int bad = 0;
    for (size_t i = 0; i < data.size(); ++i) {
        const Outcome& o = outcomes[i];
        const bool clean = o.kind == OutcomeKind::Ok && o.errorLines == 0;
        bad += !clean;
        std::printf("%s %s: %s, %d error lines%s%s\n", clean ? "ok  " : "FAIL",
                    data[i].file.c_str(), OutcomeReader::KindName(o.kind), o.errorLines,
                    o.cls.empty() ? "" : ", ", o.cls.c_str());
    }
    return bad ? 1 : 0;
}

int Minimize(const Args& a) {
    const std::string finding = a.One("finding"), target = a.One("out");
    if (finding.empty() || target.empty()) return Usage("--finding and --out are needed");
    const json saved = json::parse(ReadText(finding), nullptr, false);
    InputKind kind;
    if (saved.is_discarded() || !saved.contains("class") ||
        !ParseInputKind(saved.value("kind", ""), kind))
        return Usage("not a finding: " + finding);
    MutatedDoc doc = MutatedDoc::Load(saved);
    const fs::path work = MakeWorkRoot();
    HarnessRunner runner(Config(a, work.string()));
    Minimizer m(runner, kind, saved.value("path", ""), saved["class"], int(a.Number("runs", 300)));
    const bool reproduced = m.Run(doc);
    std::error_code ec;
    fs::remove_all(work, ec);
    if (!reproduced) {
        std::fprintf(stderr, "quova_fuzz: %s does not fail any more\n", finding.c_str());
        return 1;
    }
    std::ofstream(target, std::ios::binary) << doc.Render();
    std::printf("%s: %zu bytes after %d runs: %s\n", target.c_str(), doc.Render().size(), m.Runs(),
                m.Class().c_str());
    return 0;
}

// The corpus: index.json lists {"file", "kind", "path", "class"}; each file must load or fail
// with one error line, within the time limit and without a sanitizer's report.
int Replay(const Args& a) {
    const fs::path corpus = a.One("corpus");
    const json index = json::parse(ReadText(corpus / "index.json"), nullptr, false);
    if (!index.is_array() || index.empty()) return Usage("no index.json in " + corpus.string());
    std::vector<HarnessCase> cases;
    for (const json& e : index) {
        InputKind kind;
        if (!e.is_object() || !ParseInputKind(e.value("kind", ""), kind) ||
            !fs::is_regular_file(corpus / e.value("file", "")))
            return Usage("bad corpus entry " + e.dump());
        cases.push_back({kind, ReadText(corpus / e.value("file", "")), e.value("path", "")});
    }
    const fs::path work = MakeWorkRoot();
    HarnessRunner runner(Config(a, work.string()));
    const std::vector<Outcome> outcomes = runner.RunAll(cases);
    std::error_code ec;
    fs::remove_all(work, ec);
    int bad = 0;
    for (size_t i = 0; i < cases.size(); ++i) {
        const Outcome& o = outcomes[i];
        const bool fine =
            (o.kind == OutcomeKind::Ok || o.kind == OutcomeKind::LoadError) && o.errorLines <= 1;
        bad += !fine;
        std::printf("%s %s: %s, %d error lines%s%s\n", fine ? "ok  " : "FAIL",
                    index[i]["file"].get<std::string>().c_str(), OutcomeReader::KindName(o.kind),
                    o.errorLines, o.cls.empty() ? "" : ", ", o.cls.c_str());
    }
    std::printf("%d of %zu corpus inputs failed\n", bad, cases.size());
    return bad ? 1 : 0;
}

int One(const Args& a) {
    HarnessInput in;
    if (!ParseInputKind(a.One("kind"), in.kind))
        return Usage("--kind is scene, template, clip or sprite");
    in.file = a.One("file");
    in.resourcePath = a.One("path");
    in.assetRoot = a.One("assets");
    in.workDir = a.One("work");
    in.frames = int(a.Number("frames", 30));
    in.taps = a.Number("taps", 1) != 0;
    if (in.file.empty() || in.assetRoot.empty() || in.workDir.empty() || in.frames < 0)
        return Usage("one needs --file, --assets and --work");
    return LoadHarness::Run(in);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return Usage("no command");
    Args a;
    a.command = argv[1];
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("--", 0) != 0 || i + 1 >= argc) return Usage("bad argument " + arg);
        a.values[arg.substr(2)].push_back(argv[++i]);
    }
    for (const auto& [key, v] : a.values)
        if (key != "data" && v.size() > 1) return Usage("--" + key + " given twice");
    if (a.command != "one" && a.One("assets").empty()) return Usage("--assets is needed");
    if (a.command == "fuzz") return Fuzz(a);
    if (a.command == "check") return Check(a);
    if (a.command == "minimize") return Minimize(a);
    if (a.command == "replay") return Replay(a);
    if (a.command == "one") return One(a);
    return Usage("unknown command " + a.command);
}
