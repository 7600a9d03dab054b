#include "runner/store_integrity.h"

#include <sqlite3.h>

#include <filesystem>

namespace runner {

bool CheckStoreIntegrity(const std::string& path, std::string& error) {
    std::error_code ec;
    if (path.empty() || !std::filesystem::exists(path, ec)) return true;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        error = "store: cannot open " + path + " to check it: " +
                (db ? sqlite3_errmsg(db) : "out of memory");
        sqlite3_close(db);
        return false;
    }
    sqlite3_stmt* st = nullptr;
    std::string verdict;
    int rc = sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr);
    // The first row says "ok" or names the first problem; later rows only add more.
    if (rc == SQLITE_OK && (rc = sqlite3_step(st)) == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(st, 0);
        verdict = text ? reinterpret_cast<const char*>(text) : "";
    }
    if (verdict.empty()) verdict = sqlite3_errmsg(db);
    sqlite3_finalize(st);
    sqlite3_close(db);
    if (verdict == "ok") return true;
    // SQLite may put several problems in one row, a line each: the first names the fault.
    if (const size_t nl = verdict.find('\n'); nl != std::string::npos)
        verdict = verdict.substr(0, nl) + " (and more)";
    error = "store: " + path + " fails the integrity check: " + verdict;
    return false;
}

}  // namespace runner
