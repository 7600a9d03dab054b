#pragma once
// The language panel's region names, each written in its own language, so the same rows end
// every string table.

#include "i18n/string_grid.h"

namespace QuovaApp {

// `rows` followed by one row per region ("Region_US" ... "Region_KR").
StringGrid WithRegionNames(StringGrid rows);

}  // namespace QuovaApp
