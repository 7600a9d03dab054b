// The fuzzer's own parts whose faults would hide findings: reading a child's end (a crash
// counted as a load error is a fault lost) and the rendering of raw mutations.

#include <gtest/gtest.h>

#include "tests/fuzz/mutated_doc.h"
#include "tests/fuzz/mutator.h"
#include "tests/fuzz/outcome.h"

namespace {

using fuzz::ChildResult;
using fuzz::Outcome;
using fuzz::OutcomeKind;
using fuzz::OutcomeReader;

// Two frames, the first in a library and the second under /src. The class expected for it keeps
// both function names, library first, without template arguments, parameters or addresses.
const char* const kAsanStackOverflow =
    "==1==ERROR: AddressSanitizer: stack-overflow on address 0x7ffc (pc 0x55 bp 0x7f sp 0x7f T0)\n"
    "    #0 0x55d0 in nlohmann::detail::parser<nlohmann::basic_json<>>::parse(bool) "
    "/usr/include/nlohmann/detail/input/parser.hpp:100\n"
    "    #1 0x55d1 in engine::LoadSceneFile(engine::Engine&, std::string const&) "
    "/src/engine/core/template.cpp:270\n"
    "SUMMARY: AddressSanitizer: stack-overflow /usr/include/nlohmann/parser.hpp:100 in parse\n";

// The offending value, 1e+39, varies between inputs, so the expected class has X in its place; the
// column 17 and the /src/ prefix are gone too.
const char* const kUbsan =
    "/src/engine/ui/text.cpp:42:17: runtime error: 1e+39 is outside the range of "
    "representable values of type 'int'\n"
    "    #0 0x55d0 in engine::Text::Layout() /src/engine/ui/text.cpp:42\n";

TEST(FuzzOutcome, ReadsEachWayAChildCanEnd) {
    struct Case {
        const char* name;
        ChildResult result;
        std::string out, err;
        OutcomeKind kind;
        std::string cls;
    };
    // Fields left alone keep their defaults, so killed has exitCode -1 and only signal 11 tells
    // how it ended.
    ChildResult exit0, exit1, exit86, killed, late;
    exit0.exitCode = 0;
    exit1.exitCode = 1;
    exit86.exitCode = 86;
    killed.signal = 11;
    // Both a timeout and exit code 86: the time limit's SIGABRT can make a sanitizer build report
    // and exit as if it had crashed. Expecting Hang pins down that timedOut outranks the exit
    // code.
    late.timedOut = true;
    late.exitCode = 86;
    // Exit code 86 alone cannot separate a crash from a refused allocation; the text on stderr
    // does. In the allocation row the expected class passes over malloc and the frame without a
    // function name, and settles on engine::Mesh::Build, the first frame under /src.
    const Case cases[] = {
        {"normal end", exit0, "errors 0\n", "", OutcomeKind::Ok, ""},
        {"load error", exit1, "errors 1\n", "error: bad\n", OutcomeKind::LoadError, ""},
        {"stack overflow", exit86, "", kAsanStackOverflow, OutcomeKind::Crash,
         "stack-overflow in nlohmann::detail::parser::parse < engine::LoadSceneFile"},
        {"undefined behaviour", exit86, "", kUbsan, OutcomeKind::Crash,
         "ubsan engine/ui/text.cpp:42 X is outside the range of representable values of "
         "type 'int'"},
        {"allocation too big", exit86, "",
         "==1==ERROR: AddressSanitizer: requested allocation size 0x1160 exceeds maximum\n"
         "    #0 0x1 in malloc /x/asan_malloc_linux.cpp:69\n"
         "    #1 0x7efd  (/lib/x86_64-linux-gnu/libstdc++.so.6+0xa0822)\n"
         "    #1 0x2 in engine::Mesh::Build() /src/engine/render/mesh.cpp:9\n"
         "SUMMARY: AddressSanitizer: allocation-size-too-big /x/asan_malloc_linux.cpp:69\n",
         OutcomeKind::OutOfMemory, "out-of-memory in engine::Mesh::Build"},
        {"plain signal", killed, "", "", OutcomeKind::Crash, "signal 11"},
        {"past its time", late, "", "==1==ERROR: AddressSanitizer: ABRT on unknown address\n",
         OutcomeKind::Hang, "hang in unknown"},
    };
    for (const Case& c : cases) {
        const Outcome o = OutcomeReader::Read(c.result, c.out, c.err, "/src");
        EXPECT_EQ(o.kind, c.kind) << c.name;
        EXPECT_EQ(o.cls, c.cls) << c.name;
    }
}

TEST(FuzzOutcome, UndefinedBehaviourOfOneCauseIsOneClass) {
    ChildResult r;
    r.exitCode = 86;
    std::string other = kUbsan;
    other.replace(other.find("1e+39"), 5, "-inf");
    EXPECT_EQ(OutcomeReader::Read(r, "", kUbsan, "/src").cls,
              OutcomeReader::Read(r, "", other, "/src").cls);
}

TEST(FuzzMutatedDoc, RawTextReplacesItsPlaceholderEvenInsideAnother) {
    fuzz::MutatedDoc m;
    // 1e400 is beyond the range of a double, so the document holds a placeholder and the raw text
    // goes in at Render.
    m.doc = {{"a", m.Raw("1e400")}};
    // A nesting of the document as it is, placeholder included.
    const std::string inner = m.doc.dump();
    // This raw text contains the first placeholder, so Render must also reach placeholders that
    // come in with other raw text.
    m.doc["b"] = m.Raw("[[" + inner + "]]");
    EXPECT_EQ(m.Render(), "{\n \"a\": 1e400,\n \"b\": [[{\"a\":1e400}]]\n}");
    // Saved and loaded, it renders the same.
    EXPECT_EQ(fuzz::MutatedDoc::Load(m.Save()).Render(), m.Render());
}

TEST(FuzzMutator, TheSameSeedGivesTheSameInput) {
    const nlohmann::json doc = {{"objects", {{{"name", "A"}, {"position", {1, 2, 3}}}}}};
    for (uint64_t seed = 0; seed < 50; ++seed) {
        // Two fresh mutators per seed, so no state carries over from one result to the other.
        const std::string a = fuzz::Mutator(seed).Mutate(doc, 3).Render();
        EXPECT_EQ(a, fuzz::Mutator(seed).Mutate(doc, 3).Render()) << seed;
    }
}

}  // namespace
