// The smiley toy in the real shell: a pull past the break strains the face, the release sends it
// bouncing off the walls with boing sounds, it glides home and rests there round and cheerful;
// the home button and the back key lead to the dashboard with the music playing again, and the
// dashboard's tile opens the toy.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "e2e/shell_run.h"

namespace {

using namespace shelltest;

// This path exists while the toy is open. After the way home GameContainer has no children, so the
// helpers below, which dereference the result of Find unchecked, must be given dumps taken inside
// the toy.
const std::string kBall = "/GameContainer/Game(Clone)/Ball";

// The result refers into the dump passed in, so the caller has to keep that dump in a variable for
// as long as it uses the fields.
const json& BallFields(const json& dump) {
    return Component(*Find(dump, kBall), "SmileyBoomBoom.Ball")["fields"];
}
int Status(const json& dump) {
    return BallFields(dump)["mStatus"].get<int>();
}
std::string Face(const json& dump) {
    return Component(*Find(dump, kBall), "MeshRenderer")["material"]["$material"]
        .get<std::string>();
}

// rfind with start position 0 can match at the beginning of the line and nowhere else, so this is
// a starts-with test: "stop" lines of the same sound are not counted.
size_t Count(const std::vector<std::string>& lines, const std::string& prefix) {
    return static_cast<size_t>(std::count_if(
        lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; }));
}

// Down on the face in the middle of the portrait screen, a pull straight down to 3.5 units
// (333 pixels at 93.75 pixels a unit), and the release.
std::string PullAndLetGo(const Shell& s) {
    // The pull is 1000 - 667 = 333 pixels, and 333 / 93.75 gives about 3.55 units, the distance
    // the test expects. x stays at 375, so the pull has no sideways part. pulled.json must be
    // written before the "up", while the finger still holds the face; flying.json follows 3 frames
    // after the release and rest.json another 240 later.
    return "down 375 667\nwait 2\nmove 375 800\nwait 2\nmove 375 900\nwait 2\nmove 375 1000\n"
           "wait 3\ndump-scene " +
           s.File("pulled.json") + "\nup 375 1000\nwait 3\ndump-scene " + s.File("flying.json") +
           "\nwait 240\ndump-scene " + s.File("rest.json") + "\n";
}

TEST(SmileyBoomBoomE2E, APullPastTheBreakBouncesTheFaceHomeAndBothWaysOutLeadHome) {
    for (const char* leave : {"click /Canvas/RTBtnGroup/Home", "key Back"}) {
        SCOPED_TRACE(leave);
        Shell s;
        // 60 frames take the run past the launcher, which closes in frame 52, before the finger
        // goes down.
        const std::string script = "wait 60\ndump-scene " + s.File("open.json") + "\n" +
                                   PullAndLetGo(s) + leave + "\nwait 2\ndump-scene " +
                                   s.File("home.json") + "\n";
        ASSERT_EQ(s.Play(script, "--entry Mini/SmileyBoomBoom"), 0) << s.log;

        const json open = s.Json("open.json");
        EXPECT_EQ(Status(open), 0);
        EXPECT_FALSE(
            Component(*Find(open, "/Managers/Music"), "AudioSource")["playing"].get<bool>())
            << "the toy stops the music";

        const json pulled = s.Json("pulled.json");
        EXPECT_EQ(Status(pulled), 2) << "DragBreak";
        EXPECT_NEAR(BallFields(pulled)["mForceDis"].get<float>(), 3.55f, 0.05f);
        EXPECT_EQ(Face(pulled), "Games/Mini/SmileyBoomBoom/Strained");
        const json& stretch = Component(*Find(pulled, "/GameContainer/Game(Clone)"), "AudioSource");
        // The stretch volume is the pull distance over 7, here 3.55 / 7 or about 0.51. Its source
        // sits on the toy's root object, not on the ball.
        EXPECT_NEAR(stretch["volume"].get<float>(), 3.55f / 7, 0.01f);
        EXPECT_EQ(stretch["clip"], "Sounds/Toys/RubberStretch");

        const json flying = s.Json("flying.json");
        EXPECT_EQ(Status(flying), 3) << "TanTan";
        const json& body = Component(*Find(flying, kBall), "Body2D");
        // Screen y grows downwards but world y grows upwards, so a pull towards the bottom of the
        // screen must give a positive y velocity.
        EXPECT_GT(body["velocity"][1].get<float>(), 60) << "shot upwards, against the pull";

        const json rest = s.Json("rest.json");
        EXPECT_EQ(Status(rest), 0) << "home and Idle again";
        const json& at = (*Find(rest, kBall))["position"];
        // 0.02 units is just under 2 pixels at 93.75 pixels a unit.
        EXPECT_LE(std::fabs(at[0].get<float>()), 0.02f);
        EXPECT_LE(std::fabs(at[1].get<float>()), 0.02f);
        EXPECT_EQ(Component(*Find(rest, kBall), "Body2D")["kind"], "Dynamic");
        EXPECT_EQ(Face(rest), "Games/Mini/SmileyBoomBoom/Happy");

        const std::vector<std::string> audio = AudioLines(s.log);
        // A lower bound, since the number of bounces comes out of the physics; the music count
        // below is exact.
        EXPECT_GE(Count(audio, "play Sounds/Toys/RubberBoing"), 2u) << s.log;
        EXPECT_EQ(Count(audio, "play Sounds/Music/Background"), 2u)
            << "played at start and again at home, never in the toy\n"
            << s.log;
        const json home = s.Json("home.json");
        EXPECT_TRUE(Active(home, "/Canvas/Dashboard"));
        EXPECT_TRUE((*Find(home, "/GameContainer"))["children"].empty());
        EXPECT_TRUE(
            Component(*Find(home, "/Managers/Music"), "AudioSource")["playing"].get<bool>());
        // Searches for the bare word, without the colon used in the tile test, and Play's log
        // holds both standard output and standard error.
        EXPECT_EQ(s.log.find("error"), std::string::npos) << s.log;
    }
}

TEST(SmileyBoomBoomE2E, TheDashboardTileOpensTheToy) {
    Shell s;
    // The tile can be clicked once the dashboard is showing, hence the 60 frames first. The path
    // includes the row, so moving the tile to another row of the list means changing it here.
    const std::string script =
        "wait 60\nclick /Canvas/Dashboard/Scroll/Content/List/Row8/SmileyBoomBoom\nwait 30\n"
        "dump-scene " +
        s.File("in.json") +
        "\ndrag 375 667 600 400 20\nwait 5\nkey Back\n"
        "wait 5\ndump-scene " +
        s.File("out.json") + "\n";
    ASSERT_EQ(s.Play(script, "--entry '*'"), 0) << s.log;
    const json in = s.Json("in.json");
    // Stops the test here if the click opened nothing, since the dashboard checks that follow are
    // about leaving an open toy.
    ASSERT_NE(Find(in, kBall), nullptr) << "the smiley is open";
    EXPECT_FALSE(Active(in, "/Canvas/Dashboard"));
    EXPECT_TRUE(Active(s.Json("out.json"), "/Canvas/Dashboard"));
    EXPECT_EQ(s.log.find("error:"), std::string::npos) << s.log;
}

}  // namespace
