#pragma once
// The Simplified Chinese string table: the same keys as LanguageUS, in the same order.
// Column 0 is the key, column 1 the text; "\n" is a line break. Keys are unique.

#include "i18n/string_grid.h"

namespace QuovaApp {

class LanguageCN {
public:
    // Built at first use and never changed; the reference stays valid for the whole run.
    static const StringGrid& data();
};

}  // namespace QuovaApp
