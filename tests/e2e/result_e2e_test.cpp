// The result panel and the gold from the outside: a stand-in game shows a solved level's outcome
// or changes the gold on its first frame, and the runs are read from dumps of the real scene.

#include <gtest/gtest.h>

#include <fstream>

#include "e2e/shell_run.h"

namespace {

using namespace shelltest;

const std::string kResult = "/Canvas/CommonGameResult";

// Puts a stand-in game with the given Fixture.ResultGame fields where the idiom game's template
// lives; returns the options that open it.
std::string ResultGame(const Shell& s, const json& fields) {
    // The folder lies in the run's own directory and repeats the path named by --entry, under the
    // root handed to --resources.
    const fs::path folder = s.dir / "overlay/resources/Games/Challenge/RavedOdoDaded/Prefab";
    fs::create_directories(folder);
    json game = {{"name", "Game"}, {"components", json::array({fields})}};
    // The type is added here, so callers pass only the game's own fields.
    game["components"][0]["type"] = "Fixture.ResultGame";
    // The stream is a temporary, closed at the end of this statement. The file is therefore
    // complete before Play, which takes this function's result as an argument, starts the shell.
    std::ofstream(folder / "Game.json") << game.dump(1);
    return "--entry Challenge/RavedOdoDaded --resources " + (s.dir / "overlay").string();
}

// Returns a reference into `dump`, so a caller that passes a temporary dump must use the result
// within the same expression. An object must exist at `path`, because Find gives null for a
// missing one.
const json& Fields(const json& dump, const std::string& path, const std::string& type) {
    return Component(*Find(dump, path), type)["fields"];
}

bool Interactable(const json& dump, const std::string& button) {
    return Component(*Find(dump, kResult + "/Panel/BtnGroup/" + button), "Button")["interactable"];
}

// The text is copied out as a string, so unlike the result of Fields it may outlive the dump.
std::string TextAt(const json& dump, const std::string& path) {
    return Component(*Find(dump, path), "Text")["text"];
}

// Holds edges, not a corner and a size. Inside accepts touching edges and forgives 0.01 for
// rounding: against a right edge of 750, 750.005 is inside and 750.02 is not.
struct Rect {
    float x0, y0, x1, y1;
    bool Inside(const Rect& r) const {
        return x0 >= r.x0 - 0.01f && y0 >= r.y0 - 0.01f && x1 <= r.x1 + 0.01f && y1 <= r.y1 + 0.01f;
    }
};

// An element's rectangle on the canvas (the canvas's reference resolution equals the screen in
// these runs), composed down the path from the canvas as the engine lays it out at rest.
Rect CanvasRect(const json& dump, const std::string& path, float w, float h) {
    // At the top of each round `r` is the parent's rectangle, at first the whole canvas; each
    // round replaces it with the child's. The path must start with "/Canvas/", since the walk
    // begins just after that prefix.
    Rect r{0, 0, w, h};
    std::string at = "/Canvas";
    size_t start = at.size() + 1;
    while (start <= path.size()) {
        // For "/Canvas/CommonGameResult/Panel" the first round stops at the slash before Panel and
        // handles CommonGameResult. The second finds no slash, so substr takes the whole path.
        const size_t slash = path.find('/', start);
        at = path.substr(0, slash);
        const json& t = Component(*Find(dump, at), "RectTransform");
        const float pw = r.x1 - r.x0, ph = r.y1 - r.y0;
        const auto lerp = [](float a, float b, float k) { return a + (b - a) * k; };
        // The pivot's place is the point between the anchors at the pivot's share, plus the
        // position. With a parent from 0 to 750, anchors and pivot at 0.5, position 0 and size
        // 600, px is 375 and the element runs from 75 to 675.
        const float px = r.x0 + pw * lerp(t["anchorMin"][0], t["anchorMax"][0], t["pivot"][0]) +
                         t["position"][0].get<float>();
        const float py = r.y0 + ph * lerp(t["anchorMin"][1], t["anchorMax"][1], t["pivot"][1]) +
                         t["position"][1].get<float>();
        // The size is taken as the element's full extent; nothing is added for anchors that
        // stretch.
        const float sw = t["size"][0], sh = t["size"][1];
        r = {px - t["pivot"][0].get<float>() * sw, py - t["pivot"][1].get<float>() * sh,
             px + (1 - t["pivot"][0].get<float>()) * sw,
             py + (1 - t["pivot"][1].get<float>()) * sh};
        // Without this exit, npos + 1 would wrap to 0 and the walk would begin again at the front
        // of the path.
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return r;
}

TEST(ResultE2E, ABonusOnAPhoneShowsThePopUpAt1point2AndTheClaimPaysFifty) {
    Shell s;
    // The claim comes before NextLevel because the pop-up covers the panel's buttons. The scene
    // and the store are both dumped between the two clicks, so they show what the claim alone did.
    const std::string script = DumpAt({1, 70, 74, 88, 92}, s) + "click " + kResult +
                               "/BonusPanel/Card/Claim\nwait 1\ndump-scene " +
                               s.File("claimed.json") + "\ndump-store " + s.File("store.json") +
                               "\nclick " + kResult + "/Panel/BtnGroup/NextLevel\nwait 1\n" +
                               "dump-scene " + s.File("next.json") + "\n";
    ASSERT_EQ(
        s.Play(script, ResultGame(s, {{"mOutcome", {3, 18, 1, 1}}, {"mDesc", "答案: 画蛇添足"}})),
        0)
        << s.log;
    // Shown on the game's first frame (time 0): frames 70 and 74 are 1.15 s and 1.22 s after.
    const json first = s.Json("f1.json");
    EXPECT_TRUE(Active(first, kResult));
    EXPECT_EQ(TextAt(first, kResult + "/Panel/StarBar/BonusProgress"), "1/20");
    EXPECT_EQ(TextAt(first, kResult + "/Panel/Desc"), "答案: 画蛇添足");
    EXPECT_FALSE(Active(s.Json("f70.json"), kResult + "/BonusPanel"));
    EXPECT_TRUE(Active(s.Json("f74.json"), kResult + "/BonusPanel"));
    // By the same count, frames 88 and 92 are 1.45 s and 1.52 s after the first: on a phone the
    // buttons become usable between them, later than the pop-up appears.
    EXPECT_FALSE(Interactable(s.Json("f88.json"), "NextLevel"));
    EXPECT_TRUE(Interactable(s.Json("f92.json"), "NextLevel"));
    EXPECT_TRUE(Interactable(s.Json("f92.json"), "Restart"));

    const json claimed = s.Json("claimed.json");
    EXPECT_FALSE(Active(claimed, kResult + "/BonusPanel"));
    EXPECT_TRUE(Active(claimed, kResult)) << "the claim leaves the panel up";
    EXPECT_EQ(TextAt(claimed, "/Canvas/GoldGroup/Amount"), "50");
    EXPECT_EQ(TextAt(claimed, "/Canvas/GoldAnima"), "+50");
    EXPECT_TRUE(Active(claimed, "/Canvas/GoldAnima"));
    // The store is read before the level is left, so the 50 was saved by the claim itself and not
    // by moving on.
    EXPECT_EQ(s.Json("store.json")["QuovaApp_Gold"], 50);

    const json next = s.Json("next.json");
    // The count is exactly 1, so a click delivered twice would fail here as well as one that was
    // lost.
    EXPECT_EQ(Fields(next, "/GameContainer/Game(Clone)", "Fixture.ResultGame")["mNextLevels"], 1);
    EXPECT_FALSE(Active(next, kResult)) << "the game's callback hid the panel";
}

TEST(ResultE2E, TheSameOutcomeOnTVShowsNoPopUpAndTheRemoteMovesOn) {
    Shell s;
    const std::string script = DumpAt({70, 74, 100}, s) + "key Left\nwait 2\ndump-scene " +
                               s.File("left.json") + "\nkey Return\nwait 2\ndump-scene " +
                               s.File("restart.json") + "\ndump-store " + s.File("store.json") +
                               "\n";
    // The outcome is the one from the phone test, so the missing pop-up and the earlier buttons
    // come from the device.
    ASSERT_EQ(s.Play(script, ResultGame(s, {{"mOutcome", {3, 18, 1, 1}}}) + " --entry-device TV"),
              0)
        << s.log;
    EXPECT_FALSE(Interactable(s.Json("f70.json"), "NextLevel"));
    const json usable = s.Json("f74.json");
    EXPECT_TRUE(Interactable(usable, "NextLevel")) << "usable at 1.2 s";
    // Frame 100 is 1.65 s in, well past the 1.2 s at which a phone shows the pop-up, so its
    // absence is not a matter of looking too early.
    const json later = s.Json("f100.json");
    EXPECT_FALSE(Active(later, kResult + "/BonusPanel"));
    // The focus starts on NextLevel. The script's Left therefore moves it to Restart, and Return
    // presses that, which is why mRestarts is 1 below.
    EXPECT_EQ(Fields(later, "/Managers", "App.TVFocusManager")["focused"],
              kResult + "/Panel/BtnGroup/NextLevel");
    // The index is 1 while the panel is up and 0 once it has closed; a panel that registered
    // itself twice would show a different number.
    EXPECT_EQ(Fields(later, "/Managers", "App.TVFocusManager")["mIndex"], 1);
    EXPECT_EQ(Fields(s.Json("left.json"), "/Managers", "App.TVFocusManager")["focused"],
              kResult + "/Panel/BtnGroup/Restart");

    const json restart = s.Json("restart.json");
    EXPECT_EQ(Fields(restart, "/GameContainer/Game(Clone)", "Fixture.ResultGame")["mRestarts"], 1);
    EXPECT_FALSE(Active(restart, kResult));
    EXPECT_EQ(Fields(restart, "/Managers", "App.TVFocusManager")["mIndex"], 0)
        << "the panel's table came off once";
    EXPECT_EQ(s.Json("store.json")["QuovaApp_Gold"], 0) << "no bonus gold on TV";
}

TEST(ResultE2E, SpendingMoreThanTheBalanceShowsTheMessageBox) {
    Shell s;
    // The game gains 30 and then asks for 50. The spend is refused whole, so the label and the
    // store both stay at 30, not 0 or -20.
    ASSERT_EQ(s.Play("wait 60\ndump-scene " + s.File("scene.json") + "\ndump-store " +
                         s.File("store.json") + "\n",
                     ResultGame(s, {{"mGoldChanges", {30, -50}}})),
              0)
        << s.log;
    const json scene = s.Json("scene.json");
    EXPECT_TRUE(Active(scene, "/Canvas/Confirm"));
    EXPECT_EQ(TextAt(scene, "/Canvas/Confirm/Panel/Title"), "金币不足");
    EXPECT_EQ(TextAt(scene, "/Canvas/Confirm/Panel/Desc"), "当前金币:30, 需要金币: 50");
    EXPECT_EQ(TextAt(scene, "/Canvas/GoldGroup/Amount"), "30");
    EXPECT_EQ(TextAt(scene, "/Canvas/GoldAnima"), "+30") << "the refused spend left the label";
    EXPECT_EQ(s.Json("store.json")["QuovaApp_Gold"], 30);
}

TEST(ResultE2E, ThePanelAndThePopUpLieInsideTheCanvasInEveryShape) {
    const struct {
        const char* device;
        float w, h;
    } shapes[] = {{"PhonePortrait", 750, 1334}, {"PhoneLandscape", 1334, 750}, {"TV", 1334, 750}};
    for (const auto& shape : shapes) {
        SCOPED_TRACE(shape.device);
        Shell s;
        // Frame 100 is past the pop-up's 1.2 s, and CanvasRect describes the layout at rest, so
        // the dump is taken late.
        ASSERT_EQ(s.Play("wait 100\ndump-scene " + s.File("scene.json") + "\nscreenshot " +
                             s.File("shot.png") + "\n",
                         ResultGame(s, {{"mOutcome", {3, 18, 1, 1}}}) + " --entry-device " +
                             shape.device),
                  0)
            << s.log;
        const json d = s.Json("scene.json");
        const Rect canvas{0, 0, shape.w, shape.h};
        // The rectangles come from the dumped layout whether or not an object is active, so the
        // card is measured on TV too, where it stays hidden.
        for (const char* part :
             {"/Panel", "/Dai", "/Dai/Ribbon", "/Dai/Stars", "/BonusPanel/Card"}) {
            const Rect r = CanvasRect(d, kResult + part, shape.w, shape.h);
            EXPECT_TRUE(r.Inside(canvas))
                << part << ": " << r.x0 << " " << r.y0 << " " << r.x1 << " " << r.y1;
        }
        // Where the pop-up is shown, it hides the panel's buttons completely.
        const Rect card = CanvasRect(d, kResult + "/BonusPanel/Card", shape.w, shape.h);
        for (const char* button : {"Restart", "NextLevel"}) {
            const Rect b = CanvasRect(d, kResult + "/Panel/BtnGroup/" + button, shape.w, shape.h);
            EXPECT_TRUE(b.Inside(CanvasRect(d, kResult + "/Panel", shape.w, shape.h))) << button;
            EXPECT_TRUE(b.Inside(card)) << button << " peeks out from under the pop-up";
        }
        // This works both ways: phones must show the pop-up and TV must not. The device is wrapped
        // in a string because comparing two char pointers would compare addresses.
        EXPECT_EQ(Active(d, kResult + "/BonusPanel"), std::string(shape.device) != "TV");
    }
}

}  // namespace
