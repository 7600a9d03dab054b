// Cost of a region change: 200 localised labels under a canvas, all listening to the language
// manager, switched between English and Chinese. Times SetRegion (every label relabelled when it
// returns) and the frame after it, whose logic holds the labels' resizes. Prints the first (cold)
// change, then median and worst over the rest.
//
//   i18n_bench [changes]

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/engine_types.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "i18n/i18n_text.h"
#include "i18n/language_manager.h"
#include "i18n/language_us.h"
#include "i18n/register_i18n.h"
#include "i18n/string_grid.h"

namespace {

using Clock = std::chrono::steady_clock;

double Millis(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

struct Summary {
    double median = 0, worst = 0;
};

// Takes a copy because it sorts. The median is the element at size / 2: of 399 timings that is
// index 199, with 199 on either side; an even count gives the upper of the two middle values. An
// empty series yields zeros, as back() needs an element.
Summary Summarise(std::vector<double> v) {
    if (v.empty()) return {};
    std::sort(v.begin(), v.end());
    return {v[v.size() / 2], v.back()};
}

}  // namespace

int main(int argc, char** argv) {
    // At least 2, because the first change is reported apart and the summaries need one more; an
    // argument that is no number reads as 0 and so becomes 2.
    const int changes = argc > 1 ? std::max(2, std::atoi(argv[1])) : 400;
    constexpr int kLabels = 200;

    engine::LogCapture quiet;
    engine::RegisterEngineTypes();
    game::RegisterI18nTypes();
    engine::Engine eng;
    engine::Scene& scene = eng.GetScene();
    auto* manager = scene.CreateObject("Managers")->AddComponent<App::LanguageManager>();
    engine::SceneObject* canvas = scene.CreateObject("Canvas");
    canvas->AddComponent<engine::Canvas>();

    // The catalogue names and titles, as on the dashboard; a narrow box so that many shrink.
    const QuovaApp::StringGrid& rows = QuovaApp::LanguageUS::data();
    std::vector<App::i18n_Text*> labels;
    for (int i = 0; i < kLabels; ++i) {
        engine::SceneObject* o = scene.CreateObject("Label" + std::to_string(i), canvas);
        o->AddComponent<engine::RectTransform>()->SetSize({160, 80});
        o->AddComponent<engine::Text>()->SetFontSize(32);
        auto* label = o->AddComponent<App::i18n_Text>();
        // Column 0 serves as the key. The first 22 rows are reused in turn: 200 = 9 * 22 + 2, so
        // rows 0 and 1 go to 10 labels each and the others to 9.
        label->mKey = rows[size_t(i) % 22][0];
        label->mMaxWidth = 140;
        labels.push_back(label);
    }
    // Two untimed frames let the manager and the labels start first, so that work is not counted
    // in the first change.
    eng.RunFrame(1.0f / 60.0f);
    eng.RunFrame(1.0f / 60.0f);

    double coldChange = 0, coldFrame = 0;
    std::vector<double> change, frameLogic, frameAll;
    for (int c = 0; c < changes; ++c) {
        const auto start = Clock::now();
        // Alternating makes each pass after the first a real change. With the default 400, the
        // last pass is c = 399 and ends on US.
        manager->SetRegion(c % 2 == 0 ? "CN" : "US");
        const double ms = Millis(Clock::now() - start);
        const auto frameStart = Clock::now();
        eng.RunFrame(1.0f / 60.0f);
        const double all = Millis(Clock::now() - frameStart);
        if (c == 0) {
            coldChange = ms;
            // logic is in seconds, the report in milliseconds.
            coldFrame = eng.LastFrame().logic * 1000;
            continue;
        }
        change.push_back(ms);
        frameLogic.push_back(eng.LastFrame().logic * 1000);
        frameAll.push_back(all);
    }
    // Counts only the state left by the last change: US after an even number of changes, CN after
    // an odd one.
    int shrunk = 0;
    for (const App::i18n_Text* l : labels)
        if (l->Owner().GetComponent<engine::Text>()->GetFontSize() < 32) ++shrunk;

    const Summary a = Summarise(change), b = Summarise(frameLogic), d = Summarise(frameAll);
    std::printf("i18n_bench: %d labels, %d region changes (US <-> CN), %d labels shrunk now\n",
                kLabels, changes, shrunk);
    std::printf("  %-46s %8.3f ms\n", "first change: SetRegion (cold)", coldChange);
    std::printf("  %-46s %8.3f ms\n", "first change: next frame's logic (resizes)", coldFrame);
    std::printf("  %-46s median %7.3f ms   worst %7.3f ms\n", "SetRegion, every label relabelled",
                a.median, a.worst);
    // This time is part of the whole-frame time printed next, so the two are not to be added.
    std::printf("  %-46s median %7.3f ms   worst %7.3f ms\n", "next frame's logic (the resizes)",
                b.median, b.worst);
    std::printf("  %-46s median %7.3f ms   worst %7.3f ms\n", "next frame, drawing included",
                d.median, d.worst);
    return 0;
}
