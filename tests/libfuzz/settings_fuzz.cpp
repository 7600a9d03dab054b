// Fuzz target of the settings store's open path: a StoredSettings opened on a file holding the
// bytes, then a read of every key, a set of each kind and a flush, and a second open that must
// read the flushed values back. A damaged file costs one error line in all, from the open or the
// flush (it is moved aside and the settings go to a fresh file); the flush always succeeds.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <variant>

#include "engine/core/stored_settings.h"
#include "tests/libfuzz/log_lines.h"
#include "tests/libfuzz/scratch_dir.h"

namespace {

constexpr const char* kFolder = "store";
// Stores the program writes hold a few pages; bigger inputs only slow SQLite's checks down.
constexpr size_t kMaxInput = 1024 * 1024;

const libfuzz::ScratchDir& Scratch() {
    static libfuzz::ScratchDir scratch("settings-fuzz");
    return scratch;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > kMaxInput) return -1;
    const libfuzz::ScratchDir& scratch = Scratch();
    // A moved-aside copy or a journal of the last run must not meet this one.
    scratch.Clear(kFolder);
    const std::string path = scratch.Write(std::string(kFolder) + "/settings.db", data, size);

    libfuzz::LogLines log;
    bool damaged = false;
    {
        engine::StoredSettings store(path);
        log.Expect(0, 1, "opening the store");
        damaged = log.Errors() == 1;
        if (damaged && !store.All().empty()) log.Fail("a damaged store kept values");
        for (const auto& [key, value] : store.All()) {
            if (!store.HasKey(key)) log.Fail("a listed key is missing");
            if (const auto* text = std::get_if<std::string>(&value)) {
                if (store.GetString(key, "\x01") != *text) log.Fail("a text reads otherwise");
                if (store.GetInt(key, -7) != -7) log.Fail("a text reads as a number");
            } else {
                const int64_t number = std::get<int64_t>(value);
                const int fallback = number == -7 ? -8 : -7;
                const int expected = number < INT32_MIN || number > INT32_MAX ? fallback : int(number);
                if (store.GetInt(key, fallback) != expected) log.Fail("a number reads otherwise");
                if (store.GetString(key, "\x01") != "\x01") log.Fail("a number reads as a text");
            }
        }
        store.SetInt("libfuzz.number", -12345);
        store.SetString("libfuzz.text", std::string("a\0b\xe4\xb8\xad", 5));
        // Damage the open did not see may still show in the flush: one line, then a fresh file.
        if (!store.Flush()) log.Fail("the flush after the open failed");
        log.Expect(damaged ? 1 : 0, 1, "flushing the store");
        damaged = log.Errors() == 1;
    }
    {
        engine::StoredSettings again(path);
        log.Expect(damaged ? 1 : 0, damaged ? 1 : 0, "opening the flushed store again");
        if (again.GetInt("libfuzz.number") != -12345 ||
            again.GetString("libfuzz.text") != std::string("a\0b\xe4\xb8\xad", 5))
            log.Fail("the flushed values did not come back");
    }
    return 0;
}
