// Frame benchmark: loads a scene or a template headless, runs frames and prints where the time
// goes (logic, physics, drawing), the start-up time, the cost of instantiating the template and
// the peak memory.
//
//   quova_bench --template Bench/Behaviours1000 --frames 2000
//   quova_bench --scene path/to/Scene.json --frames 600

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/game_types.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/core/template.h"

namespace {

// A behaviour with an empty frame step: measures the engine's own cost per behaviour.
class Empty : public engine::Behaviour {
public:
    void OnFrame() override {}
};

double Now() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

struct Series {
    std::vector<double> values;
    double Percentile(double p) {
        if (values.empty()) return 0;
        std::sort(values.begin(), values.end());
        const size_t i = std::min(values.size() - 1, size_t(p * double(values.size() - 1) + 0.5));
        return values[i];
    }
};

void Print(const char* what, Series& s) {
    std::printf("%-12s median %9.2f us   p99 %9.2f us\n", what, s.Percentile(0.5) * 1e6,
                s.Percentile(0.99) * 1e6);
}

int Usage() {
    std::fprintf(stderr,
                 "usage: quova_bench (--template PATH | --scene FILE.json) [--frames N]\n"
                 "                   [--instantiations N] [--assets DIR]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string templatePath, scenePath, assets = QUOVA_BENCH_ASSETS;
    long frames = 1000;
    int instantiations = 200;
    for (int i = 1; i < argc; ++i) {
        auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        const char* v = nullptr;
        if (!std::strcmp(argv[i], "--template") && (v = next())) templatePath = v;
        else if (!std::strcmp(argv[i], "--scene") && (v = next())) scenePath = v;
        else if (!std::strcmp(argv[i], "--frames") && (v = next())) frames = std::atol(v);
        else if (!std::strcmp(argv[i], "--instantiations") && (v = next())) instantiations = std::atoi(v);
        else if (!std::strcmp(argv[i], "--assets") && (v = next())) assets = v;
        else return Usage();
    }
    if (templatePath.empty() == scenePath.empty()) return Usage();

    const double t0 = Now();
    game::RegisterGameTypes();
    engine::TypeRegistry::Global().Add<Empty>("Bench.Empty");
    engine::Engine eng(engine::EngineConfig{.assetRoot = assets, .seeded = true, .seed = 1});
    std::shared_ptr<engine::Template> tmpl;
    if (!templatePath.empty()) {
        tmpl = eng.GetResources().Load<engine::Template>(templatePath);
        if (!tmpl || !engine::Instantiate(eng, *tmpl, nullptr)) return 1;
    } else if (!engine::LoadSceneFile(eng, scenePath)) {
        return 1;
    }
    eng.RunFrame(1.0f / 60.0f);
    const double startup = Now() - t0;

    Series logic, physics, drawing, total;
    for (long f = 0; f < frames; ++f) {
        const double a = Now();
        eng.RunFrame(1.0f / 60.0f);
        total.values.push_back(Now() - a);
        logic.values.push_back(eng.LastFrame().logic);
        physics.values.push_back(eng.LastFrame().physics);
        drawing.values.push_back(eng.LastFrame().drawing);
    }

    std::printf("%s: %zu behaviours in the frame list, %ld frames\n",
                templatePath.empty() ? scenePath.c_str() : templatePath.c_str(),
                eng.GetScene().FrameListSize(), frames);
    std::printf("start-up     %9.2f ms (registration, load, first frame)\n", startup * 1e3);
    Print("frame", total);
    Print("  logic", logic);
    Print("  physics", physics);
    Print("  drawing", drawing);

    if (tmpl) {
        // Instantiate and destroy again, so each run builds into the same scene size.
        Series inst;
        for (int i = 0; i < instantiations; ++i) {
            const double a = Now();
            engine::SceneObject* o = engine::Instantiate(eng, *tmpl, nullptr);
            inst.values.push_back(Now() - a);
            eng.GetScene().DestroyNow(o);
            eng.GetScene().FlushDestroys();
        }
        Print("instantiate", inst);
    }

    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("peak memory  %9.1f MB\n", double(usage.ru_maxrss) / 1024.0);
    return 0;
}
