// Frame benchmark: loads a scene or a template headless, runs frames and prints where the time
// goes (logic, physics, drawing), the start-up time, the cost of instantiating the template and
// the peak memory.
//
//   quova_bench --template Bench/Behaviours1000 --frames 2000
//   quova_bench --scene path/to/Scene.json --frames 600
//   quova_bench --sprites 5000 --frames 300
//
// Scenes find their resources in the build's generated asset folder unless --assets says
// otherwise; templates in bench/data. --sprites draws N small sprites spread over ten depths and
// four sorting orders, for the cost of ordering the world.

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
#include "engine/engine_types.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"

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

// A camera and `count` sprites on a grid over the screen, at ten depths and four orders.
bool AddSprites(engine::Engine& eng, int count) {
    engine::Scene& scene = eng.GetScene();
    engine::SceneObject* camObj = scene.CreateObject("Camera");
    camObj->SetLocalPosition({0, 0, -10});
    camObj->AddComponent<engine::Camera>()->orthographicSize = 6.67f;
    const char* icons[] = {"Icons/MiniWoodCube", "Icons/MiniLotus", "Icons/MiniFirework"};
    std::shared_ptr<engine::Sprite> loaded[3];
    for (int i = 0; i < 3; ++i)
        if (!(loaded[i] = eng.GetResources().Load<engine::Sprite>(icons[i]))) return false;
    const int columns = 50;
    for (int i = 0; i < count; ++i) {
        engine::SceneObject* o = scene.CreateObject("Sprite");
        const float x = -3.5f + 7.0f * float(i % columns) / float(columns);
        const float y = -6.5f + 13.0f * float(i / columns % 100) / 100.0f;
        o->SetLocalPosition({x, y, float(i * 7 % 10)});
        o->SetLocalScale({0.02f, 0.02f, 1});
        auto* r = o->AddComponent<engine::SpriteRenderer>();
        r->sprite = loaded[i % 3];
        r->sortingOrder = i * 13 % 4;
    }
    return true;
}

int Usage() {
    std::fprintf(stderr,
                 "usage: quova_bench (--template PATH | --scene FILE.json | --sprites N)\n"
                 "                   [--frames N] [--instantiations N] [--assets DIR]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string templatePath, scenePath, assets;
    long frames = 1000;
    int sprites = 0;
    int instantiations = 200;
    for (int i = 1; i < argc; ++i) {
        auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        const char* v = nullptr;
        if (!std::strcmp(argv[i], "--template") && (v = next())) templatePath = v;
        else if (!std::strcmp(argv[i], "--scene") && (v = next())) scenePath = v;
        else if (!std::strcmp(argv[i], "--frames") && (v = next())) frames = std::atol(v);
        else if (!std::strcmp(argv[i], "--instantiations") && (v = next())) instantiations = std::atoi(v);
        else if (!std::strcmp(argv[i], "--assets") && (v = next())) assets = v;
        else if (!std::strcmp(argv[i], "--sprites") && (v = next())) sprites = std::atoi(v);
        else return Usage();
    }
    if (int(!templatePath.empty()) + int(!scenePath.empty()) + int(sprites > 0) != 1 ||
        frames < 1)
        return Usage();
    if (assets.empty())
        assets = templatePath.empty() ? QUOVA_DEFAULT_ASSET_DIR : QUOVA_BENCH_ASSETS;

    const double t0 = Now();
    // As the program does: scenes name the engine's types as well as the game's.
    engine::RegisterEngineTypes();
    game::RegisterGameTypes();
    engine::TypeRegistry::Global().Add<Empty>("Bench.Empty");
    engine::Engine eng(engine::EngineConfig{.assetRoot = assets, .seeded = true, .seed = 1});
    std::shared_ptr<engine::Template> tmpl;
    if (sprites > 0) {
        if (!AddSprites(eng, sprites)) return 1;
    } else if (!templatePath.empty()) {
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
                !templatePath.empty() ? templatePath.c_str()
                : !scenePath.empty()  ? scenePath.c_str()
                                      : "sprites",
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
