#pragma once
// The English string table, also used for "UK" and for the regions without a table of their own.
// Column 0 is the key, column 1 the text; "\n" is a line break. Keys are unique.

#include "i18n/string_grid.h"

namespace QuovaApp {

class LanguageUS {
public:
    // Built at first use and never changed; the reference stays valid for the whole run.
    static const StringGrid& data();
};

}  // namespace QuovaApp
