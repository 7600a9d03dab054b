# The libraries of an Android build, under the names the desktop build gets from pkg-config, so
# the engine's CMake is the same for both. Android has no pkg-config: each library is built for
# the ABI beforehand and installed with its own CMake package under a prefix given in
# CMAKE_PREFIX_PATH (see android/README.md). Only configured when ANDROID is set (the NDK's
# toolchain file), and then instead of the pkg-config look-ups.
include_guard(GLOBAL)

# The toolchain limits look-ups to the sysroot; the prefixes hold the ABI's own builds.
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)

find_package(SDL2 CONFIG REQUIRED)
find_package(SDL2_image CONFIG REQUIRED)
find_package(SDL2_ttf CONFIG REQUIRED)
find_package(OpenAL CONFIG REQUIRED)
find_package(SndFile CONFIG REQUIRED)
find_package(box2d CONFIG REQUIRED)
find_package(Bullet CONFIG REQUIRED)
find_package(libdeflate CONFIG REQUIRED)

function(quova_alias name)
  if(NOT TARGET ${name})
    add_library(${name} INTERFACE IMPORTED GLOBAL)
    target_link_libraries(${name} INTERFACE ${ARGN})
  endif()
endfunction()

quova_alias(PkgConfig::SDL2 SDL2::SDL2)
quova_alias(PkgConfig::SDL2_MEDIA SDL2_image::SDL2_image SDL2_ttf::SDL2_ttf)
quova_alias(PkgConfig::AUDIO OpenAL::OpenAL SndFile::sndfile)
quova_alias(PkgConfig::DEFLATE libdeflate::libdeflate_static)
# Bullet's package gives variables, not targets: its collision and math libraries by name.
quova_alias(PkgConfig::BULLET)
target_include_directories(PkgConfig::BULLET INTERFACE ${BULLET_INCLUDE_DIRS})
target_link_directories(PkgConfig::BULLET INTERFACE ${BULLET_LIBRARY_DIRS})
target_link_libraries(PkgConfig::BULLET INTERFACE BulletCollision LinearMath)

# Text draws with the system's CJK face; Android keeps its fonts here.
set(QUOVA_FONT_CJK /system/fonts/NotoSansCJK-Regular.ttc CACHE FILEPATH "CJK font on the device")
set(QUOVA_FONT_CJK_BOLD /system/fonts/NotoSansCJK-Regular.ttc CACHE FILEPATH
    "bold CJK font on the device")

# Inside the package the assets are read through SDL from the APK's "assets/assets" folder.
set(QUOVA_RUNTIME_ASSET_DIR assets)
