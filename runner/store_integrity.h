#pragma once
// SQLite's integrity check of a stored-settings file, through a second, read-only connection.

#include <string>

namespace runner {

// True when the file at `path` passes PRAGMA integrity_check, or does not exist (a store that
// ran in memory); false with one line in `error` otherwise.
bool CheckStoreIntegrity(const std::string& path, std::string& error);

}  // namespace runner
