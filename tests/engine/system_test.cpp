// What the game asks of the system: links are https only, and headless runs open nothing.

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/platform/system.h"

namespace {

// Feeds a table of links to OpenUrl on one engine and checks both the return value and the log: an
// accepted link leaves an "open url" line, a refused one exactly one error. The https link with a
// space shows that the scheme alone is not enough.
TEST(System, OnlyHttpsLinksAreOpenedAndHeadlessRunsLogThem) {
    engine::Engine eng(engine::EngineConfig{.language = "zh_CN"});
    struct Case {
        const char* url;
        bool opened;
    };
    const Case cases[] = {
        {"https://example.org/policy/privacy_zhs.html", true},
        {"http://example.org/policy/privacy_zhs.html", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://example.org/a b", false},
        {"", false},
    };
    for (const Case& c : cases) {
        // A new capture for each link ties the error count of 1 to that link, not to earlier
        // refusals.
        engine::LogCapture log;
        EXPECT_EQ(engine::system::OpenUrl(eng, c.url), c.opened) << c.url;
        if (c.opened) EXPECT_TRUE(log.Contains(std::string("open url ") + c.url)) << log.Text();
        else EXPECT_EQ(log.ErrorCount(), 1) << c.url;
    }
    EXPECT_EQ(engine::system::Language(eng), "zh_CN");
    EXPECT_EQ(engine::system::ScreenWidth(eng), 750);
    engine::system::Quit(eng);
    EXPECT_TRUE(eng.QuitRequested());
}

}  // namespace
