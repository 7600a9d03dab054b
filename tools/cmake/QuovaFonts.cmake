# Finds the fonts that the art generator draws with and that the engine draws text with at run
# time. Each path is a cache variable, so a build elsewhere can point at its own copy:
#   -DQUOVA_FONT_CJK=... -DQUOVA_FONT_CJK_BOLD=... -DQUOVA_FONT_EMOJI=...
# A missing font does not stop the configure step (the engine and its tests build without it);
# it is reported once here, and the asset build then fails with one line naming the setting.
include_guard(GLOBAL)

set(QUOVA_FONT_SEARCH_DIRS
    /usr/share/fonts/opentype/noto
    /usr/share/fonts/truetype/noto
    /usr/share/fonts/noto-cjk
    /usr/share/fonts/noto
    /usr/local/share/fonts)

find_file(QUOVA_FONT_CJK NAMES NotoSansCJK-Regular.ttc NotoSansCJKsc-Regular.otf
          PATHS ${QUOVA_FONT_SEARCH_DIRS} NO_DEFAULT_PATH
          DOC "Noto Sans CJK (regular) collection; the face \"Noto Sans CJK SC\" is used")
find_file(QUOVA_FONT_CJK_BOLD NAMES NotoSansCJK-Bold.ttc NotoSansCJKsc-Bold.otf
          PATHS ${QUOVA_FONT_SEARCH_DIRS} NO_DEFAULT_PATH
          DOC "Noto Sans CJK (bold) collection; falls back to the regular one")
find_file(QUOVA_FONT_EMOJI NAMES NotoColorEmoji.ttf
          PATHS ${QUOVA_FONT_SEARCH_DIRS} NO_DEFAULT_PATH
          DOC "Noto Color Emoji (bitmap colour glyphs)")

# Family name of the simplified-Chinese face inside the collection; programs pick the face by it.
set(QUOVA_FONT_CJK_FAMILY "Noto Sans CJK SC" CACHE STRING "Family of the CJK face to use")

# An Android build names the device's fonts, which are not on the build machine, and draws no art.
if(ANDROID)
  return()
endif()

set(QUOVA_FONTS_MISSING "")
if(NOT QUOVA_FONT_CJK OR NOT EXISTS "${QUOVA_FONT_CJK}")
    list(APPEND QUOVA_FONTS_MISSING "QUOVA_FONT_CJK (package fonts-noto-cjk)")
endif()
if(NOT QUOVA_FONT_EMOJI OR NOT EXISTS "${QUOVA_FONT_EMOJI}")
    list(APPEND QUOVA_FONTS_MISSING "QUOVA_FONT_EMOJI (package fonts-noto-color-emoji)")
endif()
if(NOT QUOVA_FONT_CJK_BOLD OR NOT EXISTS "${QUOVA_FONT_CJK_BOLD}")
    set(QUOVA_FONT_CJK_BOLD_USED ${QUOVA_FONT_CJK})
else()
    set(QUOVA_FONT_CJK_BOLD_USED ${QUOVA_FONT_CJK_BOLD})
endif()

if(QUOVA_FONTS_MISSING)
    list(JOIN QUOVA_FONTS_MISSING ", " _quova_missing)
    message(WARNING "Fonts not found: ${_quova_missing}; install the package or set the path.")
else()
    message(STATUS "Fonts: ${QUOVA_FONT_CJK}, ${QUOVA_FONT_EMOJI}")
endif()
