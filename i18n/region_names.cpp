/*
 * Appends the nine shared region-name rows to the end of a string table.
 */
#include "i18n/region_names.h"

namespace QuovaApp {

StringGrid WithRegionNames(StringGrid rows) {
    static const StringGrid kNames = {
        {"Region_US", "English (US)"}, {"Region_UK", "English (UK)"}, {"Region_IT", "Italiano"},
        {"Region_FR", "Français"},     {"Region_ES", "Español"},      {"Region_RU", "Русский"},
        {"Region_CN", "简体中文"},     {"Region_JP", "日本語"},       {"Region_KR", "한국어"},
    };
    rows.insert(rows.end(), kNames.begin(), kNames.end());
    // `rows` is a by-value parameter, so returning it moves the grid instead of copying it.
    return rows;
}

}  // namespace QuovaApp
