// The bamboo wind chimes in the real shell: opened as the entry toy, a tube dragged across the
// screen into its neighbours, then home by the home button or by the back key.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "e2e/shell_run.h"

namespace {

using namespace shelltest;

bool HasComponent(const json& object, const std::string& type) {
    return !Component(object, type).is_null();
}

TEST(BambooWindChimesE2E, ADragChimesTheTubesAndEitherWayHomeStopsThem) {
    // The middle tube hangs at x 0 with its centre 0.75 below the view's middle: 100 pixels a
    // unit on the portrait screen.
    const std::string drag =
        "wait 60\ndown 375 742\nmove 455 742\nmove 535 742\nmove 615 742\nwait 20\n";
    const std::string tube = "/GameContainer/Game(Clone)/Tubes/Tube3";
    for (const std::string home : {"click /Canvas/RTBtnGroup/Home", "key Back"}) {
        SCOPED_TRACE(home);
        Shell s;
        ASSERT_EQ(s.Play(drag + "dump-scene " + s.File("held.json") + "\nup 615 742\nwait 30\n" +
                             "dump-scene " + s.File("let_go.json") + "\n" + home +
                             "\nwait 2\ndump-scene " + s.File("home.json") + "\n",
                         "--entry Mini/BambooWindChimes"),
                  0)
            << s.log;
        EXPECT_EQ(s.log.find("error:"), std::string::npos) << s.log;

        const json heldDump = s.Json("held.json"), letGoDump = s.Json("let_go.json");
        const json* held = Find(heldDump, tube);
        ASSERT_NE(held, nullptr);
        EXPECT_TRUE(HasComponent(*held, "DragJoint2D")) << "the finger holds the tube";
        const json* letGo = Find(letGoDump, tube);
        ASSERT_NE(letGo, nullptr);
        EXPECT_FALSE(HasComponent(*letGo, "DragJoint2D")) << "and lets go when it lifts";

        const json d = s.Json("home.json");
        EXPECT_TRUE(Active(d, "/Canvas/Dashboard"));
        EXPECT_TRUE((*Find(d, "/GameContainer"))["children"].empty());

        // The music stops in the toy, the tubes chime as they knock, and home the music is back.
        const std::vector<std::string> audio = AudioLines(s.log);
        const auto at = [&](const std::string& line, size_t from = 0) {
            return size_t(
                std::find(audio.begin() + std::min(from, audio.size()), audio.end(), line) -
                audio.begin());
        };
        const size_t stop = at("stop Sounds/Music/Background");
        ASSERT_LT(stop, audio.size()) << s.log;
        const size_t chime = at("play Sounds/Toys/BambooChime1", stop);
        ASSERT_LT(chime, audio.size()) << "the dragged tube (the lowest note) chimes\n" << s.log;
        EXPECT_LT(at("play Sounds/Toys/BambooChime3", stop), audio.size())
            << "and so does the neighbour it knocks\n"
            << s.log;
        EXPECT_LT(at("play Sounds/Music/Background", chime), audio.size()) << s.log;
    }
}

}  // namespace
