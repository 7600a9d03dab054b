#pragma once
// The game layer as a program sees it: plain functions that the program wraps in its own hooks.
// Nothing here knows which program calls them.

#include <string>

namespace game {

// Registers the shell's component types, then every game of the catalogue (games/catalog.h),
// with engine::TypeRegistry::Global(). Safe to call more than once: the registry keeps the
// first registration of each name.
void RegisterGameTypes();

// Applies the program's --entry-device and --entry options (empty when not given; see
// QuovaApp::GamesData::ApplyLaunchOverride). False with `error` set to one line naming the entry
// when it cannot be used; nothing changes then.
bool ApplyEntryOverride(const std::string& entryDevice, const std::string& entry,
                        std::string& error);

// Whether this build, after ApplyEntryOverride, wants a landscape screen.
bool IsLandscapeBuild();

}  // namespace game
