// The love-letter toy in the real shell: found through the scene dump, the envelopes lying over
// the love letter are dragged aside one by one (each rustles), the love letter itself is then
// grabbed and pays 10 gold with its chime, once; grabbing it again pays nothing; the home button
// and the back key lead to the dashboard with the music playing again.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "e2e/shell_run.h"

namespace {

using namespace shelltest;

const std::string kToy = "/GameContainer/Game(Clone)";
const std::string kOptions = "--entry Mini/FindLoveLetters --seed 17";
constexpr int kMaxShoves = 14;

struct Point {
    float x, y;
};

// Portrait 750 x 1334 with the toy's orthographic size of 6.67: 100 pixels a unit.
Point ToScreen(float x, float y) {
    return {375 + x * 100, 667 - y * 100};
}

std::string At(Point p) {
    return std::to_string(static_cast<int>(p.x)) + " " + std::to_string(static_cast<int>(p.y));
}

size_t Count(const std::vector<std::string>& lines, const std::string& prefix) {
    return static_cast<size_t>(std::count_if(
        lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; }));
}

std::string GoldText(const json& dump) {
    const json* amount = Find(dump, "/Canvas/GoldGroup/Amount");
    return amount ? Component(*amount, "Text")["text"].get<std::string>() : "<none>";
}

// The name of the envelope holding the finger's drag joint, or "".
std::string Held(const json& dump) {
    for (const json& e : (*Find(dump, kToy + "/Letters"))["children"])
        if (!Component(e, "DragJoint2D").is_null()) return e["name"].get<std::string>();
    return "";
}

// Presses on `on`, drags what it picks up to `to` and lets go there, dumping while it is held.
std::string Shove(Point on, Point to, const std::string& heldDump) {
    std::string s = "down " + At(on) + "\nwait 2\n";
    if (!heldDump.empty()) s += "dump-scene " + heldDump + "\n";
    for (int i = 1; i <= 4; ++i) {
        const float t = i / 4.0f;
        s += "move " + At({on.x + (to.x - on.x) * t, on.y + (to.y - on.y) * t}) + "\nwait 3\n";
    }
    return s + "wait 12\nup " + At(to) + "\nwait 3\n";
}

TEST(FindLoveLettersE2E, EnvelopesDraggedAsideUncoverTheLoveLetterWhichPaysTenGoldOnce) {
    // Where the seeded pile put the love letter.
    Shell look;
    ASSERT_EQ(look.Play("wait 60\ndump-scene " + look.File("pile.json") + "\n", kOptions), 0)
        << look.log;
    const json pile = look.Json("pile.json");
    const json& envelopes = (*Find(pile, kToy + "/Letters"))["children"];
    ASSERT_EQ(envelopes.size(), 100u);
    ASSERT_EQ(envelopes[0]["name"], "LoveLetter");
    const float lx = envelopes[0]["position"][0].get<float>();
    const float ly = envelopes[0]["position"][1].get<float>();
    const Point love = ToScreen(lx, ly);
    // Envelopes go to the lower corner away from the love letter, out of its way.
    const Point aside = ToScreen(lx > 0 ? -2.6f : 2.6f, -5.5f);

    // Pressing again and again on the love letter's middle takes off the envelope on top each
    // time; the first press that holds the love letter itself is the find.
    Shell probe;
    std::string script = "wait 60\n";
    for (int k = 0; k < kMaxShoves; ++k)
        script += Shove(love, aside, probe.File("held" + std::to_string(k) + ".json"));
    ASSERT_EQ(probe.Play(script, kOptions), 0) << probe.log;
    int find = -1;
    for (int k = 0; k < kMaxShoves && find < 0; ++k) {
        const std::string held = Held(probe.Json("held" + std::to_string(k) + ".json"));
        ASSERT_FALSE(held.empty()) << "press " << k << " picks an envelope up";
        if (held == "LoveLetter") find = k;
    }
    ASSERT_GE(find, 1) << "the seeded pile hides the love letter under other envelopes";

    for (const char* leave : {"click /Canvas/RTBtnGroup/Home", "key Back"}) {
        SCOPED_TRACE(leave);
        Shell s;
        std::string play = "wait 60\ndump-scene " + s.File("start.json") + "\n";
        for (int k = 0; k < find; ++k) play += Shove(love, aside, "");
        // The love letter: held, then let go, then grabbed again well within 3.5 s.
        play += "down " + At(love) + "\nwait 2\ndump-scene " + s.File("found.json") + "\nup " +
                At(love) + "\nwait 30\ndown " + At(love) + "\nwait 2\ndump-scene " +
                s.File("again.json") + "\nup " + At(love) + "\nwait 10\n" + leave +
                "\nwait 2\ndump-scene " + s.File("home.json") + "\n";
        ASSERT_EQ(s.Play(play, kOptions), 0) << s.log;

        const json start = s.Json("start.json"), found = s.Json("found.json");
        EXPECT_EQ(Held(found), "LoveLetter");
        EXPECT_EQ(Held(s.Json("again.json")), "LoveLetter");
        const int before = std::stoi(GoldText(start));
        EXPECT_EQ(GoldText(found), std::to_string(before + 10));
        EXPECT_EQ(GoldText(s.Json("home.json")), std::to_string(before + 10)) << "paid once";

        const std::vector<std::string> audio = AudioLines(s.log);
        EXPECT_EQ(Count(audio, "play Sounds/Toys/LoveFound"), 1u) << s.log;
        EXPECT_GE(Count(audio, "play Sounds/Toys/Paper"), static_cast<size_t>(find) + 2)
            << "every envelope picked up rustles\n"
            << s.log;
        EXPECT_EQ(Count(audio, "play Sounds/Music/Background"), 2u)
            << "played at start and again at home, never in the toy\n"
            << s.log;
        const json home = s.Json("home.json");
        EXPECT_TRUE(Active(home, "/Canvas/Dashboard"));
        EXPECT_TRUE((*Find(home, "/GameContainer"))["children"].empty());
        EXPECT_TRUE(
            Component(*Find(home, "/Managers/Music"), "AudioSource")["playing"].get<bool>());
        EXPECT_EQ(s.log.find("error"), std::string::npos) << s.log;
    }
}

}  // namespace
