// Every shell panel fits the canvas in the three shapes: portrait phones, landscape phones and
// TV boxes. The real shell scene is loaded in this process and each panel shown in turn.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/game_types.h"
#include "app/games_data.h"
#include "engine/core/engine.h"
#include "engine/core/template.h"
#include "engine/engine_types.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/rect_transform.h"

namespace {

// Everything drawn below `o` that is shown, except the full-screen dim behind a panel; what a
// mask clips counts as the mask's rectangle (a scroll view's long text).
void CollectDrawn(engine::SceneObject& o, std::vector<engine::RectTransform*>& out) {
    // An inactive object ends the walk for its whole subtree, so a panel has to be switched on,
    // parents included, before anything of it is collected.
    if (!o.ActiveInHierarchy()) return;
    auto* rt = o.GetComponent<engine::RectTransform>();
    // The mask test comes before the Graphic test, so a masked object is measured even if it draws
    // nothing itself, and the return keeps its children out of the list.
    if (o.GetComponent<engine::RectMask>()) {
        if (rt) out.push_back(rt);
        return;
    }
    // "Dim" is skipped only as an entry of its own; the loop below still visits its children.
    if (rt && o.Name() != "Dim" && o.GetComponent<engine::Graphic>()) out.push_back(rt);
    for (size_t i = 0; i < o.ChildCount(); ++i) CollectDrawn(*o.Child(i), out);
}

TEST(PanelFit, EveryPanelLiesInsideTheCanvasInEveryShape) {
    const struct {
        const char* device;
        int w, h;
    } shapes[] = {{"PhonePortrait", 750, 1334}, {"PhoneLandscape", 1334, 750}, {"TV", 1334, 750}};
    const char* panels[] = {"Setting", "Confirm", "TVFirst", "TVPrivacy", "Language",
                            "CommonGameResult", "CommonGameResult/BonusPanel",
                            "CommonLevelSelector"};
    // These values are shared by the whole process and outlive each engine, so they are kept here
    // and put back after the last shape for tests that run later.
    const std::string savedDevice = QuovaApp::GamesData::EntryDevice;
    const std::string savedType = QuovaApp::GamesData::EntryType;
    for (const auto& shape : shapes) {
        SCOPED_TRACE(shape.device);
        engine::RegisterEngineTypes();
        game::RegisterGameTypes();
        std::string error;
        // The device is set before the engine is built and the scene loaded, so the shell starts
        // up with it already in place.
        ASSERT_TRUE(game::ApplyEntryOverride(shape.device, "*", error)) << error;
        engine::Engine eng(engine::EngineConfig{.assetRoot = QUOVA_DEFAULT_ASSET_DIR,
                                                .screenWidth = shape.w,
                                                .screenHeight = shape.h});
        ASSERT_TRUE(engine::LoadSceneFile(eng, std::string(QUOVA_DEFAULT_ASSET_DIR) +
                                                   "/scenes/Shell.json"));
        // Sixty steps of 1/60 s give the shell one second of its own time to start up before
        // anything is measured.
        for (int f = 0; f < 60; ++f) eng.RunFrame(1.0f / 60.0f);
        engine::SceneObject* canvasObject = eng.GetScene().Find("/Canvas");
        ASSERT_NE(canvasObject, nullptr);
        const engine::UIRect canvas = canvasObject->GetComponent<engine::Canvas>()->Rect();
        for (const char* panel : panels) {
            engine::SceneObject* p = canvasObject->FindChild(panel);
            ASSERT_NE(p, nullptr) << panel;
            // Shown means active all the way up: for "CommonGameResult/BonusPanel" this turns on
            // BonusPanel, then CommonGameResult, and stops at the canvas.
            for (engine::SceneObject* up = p; up && up != canvasObject; up = up->Parent())
                up->SetActive(true);
            // A few frames let the newly shown objects update before their rectangles are read.
            for (int f = 0; f < 3; ++f) eng.RunFrame(1.0f / 60.0f);
            std::vector<engine::RectTransform*> drawn;
            CollectDrawn(*p, drawn);
            // Without this, a panel that drew nothing would pass, since the loop below would have
            // nothing to check.
            EXPECT_FALSE(drawn.empty()) << panel;
            for (engine::RectTransform* rt : drawn) {
                const engine::UIRect r = rt->CanvasRect();
                // One canvas unit is allowed on each side: on a canvas from 0 to 750, a right edge
                // at 751 still passes and 752 fails.
                const float slack = 1;
                EXPECT_TRUE(r.x >= canvas.x - slack && r.y >= canvas.y - slack &&
                            r.x + r.w <= canvas.x + canvas.w + slack &&
                            r.y + r.h <= canvas.y + canvas.h + slack)
                    << rt->Owner().Path() << " at " << r.x << " " << r.y << " " << r.w << "x"
                    << r.h << " on a canvas " << canvas.w << "x" << canvas.h;
            }
            // The same chain is hidden again, so the next panel is not measured with this one
            // still showing.
            for (engine::SceneObject* up = p; up && up != canvasObject; up = up->Parent())
                up->SetActive(false);
        }
    }
    QuovaApp::GamesData::EntryDevice = savedDevice;
    QuovaApp::GamesData::EntryType = savedType;
}

}  // namespace
