// Fuzz target of the runner's script parser (ParseScript). A script either parses into commands
// that keep the header's promises (the right count of numbers, each finite and in bounds, known
// key names, lines in order), or fails with one error line "FILE:LINE: problem" that is short,
// valid UTF-8 and free of control characters, whatever bytes the script held.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/log.h"
#include "runner/script.h"
#include "tests/libfuzz/log_lines.h"

namespace {

using Kind = runner::ScriptCommand::Kind;

constexpr const char* kFileName = "fuzz.script";
// The longest problem the parser writes, with its quoted text cut at 40 characters of up to 6
// bytes each (an escape such as \u0085), is well under this.
constexpr size_t kMaxErrorBytes = 600;

// Whether `text` is valid UTF-8 without control characters (C0, DEL and C1).
bool PrintableUtf8(std::string_view text) {
    for (size_t i = 0; i < text.size();) {
        const auto c = uint8_t(text[i]);
        if (c < 0x80) {
            if (c < 0x20 || c == 0x7f) return false;
            ++i;
            continue;
        }
        size_t length = 0;
        uint32_t code = 0, least = 0;
        if (c >= 0xc2 && c <= 0xdf) length = 2, code = c & 0x1f, least = 0x80;
        else if (c >= 0xe0 && c <= 0xef) length = 3, code = c & 0x0f, least = 0x800;
        else if (c >= 0xf0 && c <= 0xf4) length = 4, code = c & 0x07, least = 0x10000;
        else return false;
        if (i + length > text.size()) return false;
        for (size_t k = 1; k < length; ++k) {
            const auto next = uint8_t(text[i + k]);
            if ((next & 0xc0) != 0x80) return false;
            code = code << 6 | (next & 0x3f);
        }
        if (code < least || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff) ||
            (code >= 0x80 && code <= 0x9f))
            return false;
        i += length;
    }
    return true;
}

void CheckCommand(const runner::ScriptCommand& c, const libfuzz::LogLines& log) {
    auto fail = [&](const char* what) {
        log.Fail("line " + std::to_string(c.line) + ": " + what);
    };
    size_t numbers = 0, coordinates = 0;
    switch (c.kind) {
        case Kind::Wait:
        case Kind::WaitSeconds: numbers = 1; break;
        case Kind::Down:
        case Kind::Move:
        case Kind::Up:
        case Kind::Tap: numbers = coordinates = 2; break;
        case Kind::Drag:
            numbers = 5;
            coordinates = 4;
            break;
        default: break;
    }
    if (c.numbers.size() != numbers) fail("a command with the wrong count of numbers");
    for (float v : c.numbers)
        if (!std::isfinite(v)) fail("a number that is not finite");
    for (size_t i = 0; i < coordinates; ++i)
        if (std::fabs(c.numbers[i]) > 1e6f) fail("a coordinate out of bounds");
    const auto whole = [](float v, float low, float high) {
        return v >= low && v <= high && v == std::floor(v);
    };
    if (c.kind == Kind::Wait && !whole(c.numbers[0], 0, 1e7f)) fail("a wait out of bounds");
    if (c.kind == Kind::WaitSeconds && !(c.numbers[0] >= 0 && c.numbers[0] <= 1e5f))
        fail("a wait-seconds out of bounds");
    if (c.kind == Kind::Drag && !whole(c.numbers[4], 1, 1e5f)) fail("a drag's frames out of bounds");
    engine::Key key;
    std::optional<engine::PadButton> pad;
    if (c.kind == Kind::Key && !runner::LookUpKey(c.text, key, pad)) fail("an unknown key name");
    const bool takesText = c.kind == Kind::Key || c.kind == Kind::Click ||
                           c.kind == Kind::ClickText || c.kind == Kind::Screenshot ||
                           c.kind == Kind::DumpScene || c.kind == Kind::DumpStore;
    if (takesText == c.text.empty()) fail("a command's text is missing or stray");
    if ((c.kind == Kind::ClickText) == c.label.empty()) fail("a label is missing or stray");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    libfuzz::LogLines log;
    std::string error;
    const std::optional<runner::Script> script = runner::ParseScript(text, kFileName, error);
    log.Expect(0, 0, "parsing a script");
    if (!script) {
        const std::string prefix = std::string(kFileName) + ":";
        if (error.rfind(prefix, 0) != 0) log.Fail("an error without FILE:LINE: " + error);
        if (error.size() > kMaxErrorBytes)
            log.Fail("an error line of " + std::to_string(error.size()) + " bytes");
        if (!PrintableUtf8(error)) log.Fail("an error line with control characters or bad UTF-8: " +
                     engine::Quoted(error, 200));
        return 0;
    }
    if (script->fileName != kFileName) log.Fail("the script lost its file name");
    int lastLine = 0;
    for (const runner::ScriptCommand& c : script->commands) {
        if (c.line <= lastLine) log.Fail("commands out of line order");
        lastLine = c.line;
        CheckCommand(c, log);
    }
    return 0;
}
