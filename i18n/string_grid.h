#pragma once
// A compiled-in string table: rows of (key, text), in the order they are written.

#include <array>
#include <string>
#include <vector>

namespace QuovaApp {

using StringGrid = std::vector<std::array<std::string, 2>>;

}  // namespace QuovaApp
