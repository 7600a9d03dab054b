#pragma once
// The games of this build, one line each in catalog.cpp: the kind, the name and the function
// that registers the game's component types. The shell's lists (QuovaApp::GamesData) and the
// type registration (game::RegisterGameTypes) are both read from here, so a new game is one line.
//
// A game's kind and name are its template folder, Games/<kind>/<name>/Prefab/Game, and its
// dashboard label key. The catalogue is constant data; main thread or not, reading it is safe.

#include <span>
#include <string_view>

namespace game {

struct CatalogEntry {
    // "Challenge" or "Mini".
    std::string_view kind;
    // Unique across the catalogue; case-sensitive.
    std::string_view name;
    // Registers the game's behaviours with engine::TypeRegistry::Global(); nullptr while the
    // game has no code of its own.
    void (*registerTypes)();
};

// Every game, in dashboard order within its kind.
std::span<const CatalogEntry> Catalog();

// Games with code and a template that the catalogue leaves out: no dashboard tile and no
// compiled-in entry reaches them, but the program's --entry opens them (QuovaApp::GamesData::
// FindEntryGame looks here after the catalogue). Their types are registered with the rest.
std::span<const CatalogEntry> UnlistedGames();

// Calls each entry's register function once, in order, skipping nullptr.
void RegisterCatalog(std::span<const CatalogEntry> entries);

}  // namespace game
