/*
 * Gives each test its own temporary folder and several ways to prepare and inspect the store file
 * in it. StoreFolderTest makes the folder and sets mPath; ReadBytes and WriteBytes treat a file as
 * plain bytes, RawDb queries it through SQLite directly, and SetValues and StoredValues go through
 * StoredSettings itself.
 */
#pragma once
// Helpers shared by the store's fault tests: a fresh folder per test, raw bytes, and a plain
// SQLite connection to look at a file as another program would.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/stored_settings.h"

namespace engine::test {

namespace fs = std::filesystem;
using Values = std::map<std::string, StoredSettings::Value>;

inline std::string ReadBytes(const fs::path& path) {
    // A file that cannot be opened reads as an empty string, the same as an empty file.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    // The temporary stream closes at the end of this statement, so the bytes are handed over
    // before the function returns.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

struct RawDb {
    explicit RawDb(const std::string& path) { sqlite3_open(path.c_str(), &db); }
    ~RawDb() { sqlite3_close(db); }
    RawDb(const RawDb&) = delete;
    RawDb& operator=(const RawDb&) = delete;
    void Exec(const std::string& sql) {
        char* error = nullptr;
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
            << sql << ": " << (error ? error : "");
        sqlite3_free(error);
    }
    std::string Text(const std::string& sql) {
        sqlite3_stmt* stmt = nullptr;
        // Stays when the query yields no row, and also when sqlite3_step fails.
        std::string text = "(no row)";
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
            text = sqlite3_errmsg(db);
        } else if (sqlite3_step(stmt) == SQLITE_ROW) {
            auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
            // Copied here because the column's pointer dies with sqlite3_finalize.
            text = p ? p : "(null)";
        }
        sqlite3_finalize(stmt);
        return text;
    }
    sqlite3* db = nullptr;
};

// Sets every value on `s`, each as its kind (not flushed).
inline void SetValues(StoredSettings& s, const Values& values) {
    for (const auto& [key, value] : values) {
        if (const int64_t* n = std::get_if<int64_t>(&value)) {
            // Numbers pass through int, so test values must fit in one.
            s.SetInt(key, int(*n));
        } else {
            s.SetString(key, std::get<std::string>(value));
        }
    }
}

// What a new store on `path` reads.
inline Values StoredValues(const std::string& path) {
    // The temporary store is destroyed once the result is built, so its hold on the file ends
    // before the caller goes on.
    return StoredSettings(path).All();
}

class StoreFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "store-XXXXXX").string();
        // mkdtemp replaces the X's in place, so it needs the string's own writable buffer.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        mDir = pattern;
        mPath = (mDir / "data" / "settings.sqlite").string();
    }
    void TearDown() override { fs::remove_all(mDir); }

    // Files moved aside as damaged, in name order.
    std::vector<fs::path> MovedAside() const {
        std::vector<fs::path> moved;
        if (!fs::exists(mDir / "data")) return moved;
        for (const auto& entry : fs::directory_iterator(mDir / "data")) {
            if (entry.path().filename().string().starts_with("settings.sqlite.corrupt-")) {
                moved.push_back(entry.path());
            }
        }
        // directory_iterator gives no fixed order.
        std::sort(moved.begin(), moved.end());
        return moved;
    }

    fs::path mDir;
    std::string mPath;
    LogCapture mLog;
};

}  // namespace engine::test
