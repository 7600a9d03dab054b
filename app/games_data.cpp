/*
 * Holds the entry configuration as mutable statics and turns the game catalogue into lists of
 * `Game` records. A launch override rewrites the statics, and `FindEntryGame` and the device
 * queries read them at each call, so their answers change with it. The lists depend on the
 * catalogue alone and are unaffected by an override.
 */
#include "app/games_data.h"

#include <string_view>
#include <utility>

#include "engine/core/log.h"
#include "games/catalog.h"

namespace QuovaApp {

Game::Game(std::string type, std::string name, bool isFree)
    : mType(std::move(type)), mName(std::move(name)), mIsFree(isFree) {}

// This build: a portrait phone build that opens the idiom game straight after the launcher.
std::string GamesData::EntryDevice = "PhonePortrait";
std::string GamesData::EntryType = "Challenge";
std::string GamesData::EntryName = "RavedOdoDaded";
bool GamesData::ShowPrivacy = true;
bool GamesData::ShowChallenge = true;
bool GamesData::ShowMini = true;

namespace {

// The scan keeps catalogue order, and each record gets its own string copies of the kind and name.
std::vector<Game> GamesOfKind(std::string_view kind) {
    std::vector<Game> games;
    for (const game::CatalogEntry& e : game::Catalog())
        if (e.kind == kind) games.emplace_back(std::string(e.kind), std::string(e.name), true);
    return games;
}

// The result points into `games`, so callers must pass a list that outlives it; the function-local
// static lists here do.
const Game* FindIn(const std::vector<Game>& games) {
    for (const Game& g : games)
        if (g.mType == GamesData::EntryType && g.mName == GamesData::EntryName) return &g;
    return nullptr;
}

// Games off the dashboard that only the program's --entry opens.
const std::vector<Game>& UnlistedGames() {
    static const std::vector<Game> games = [] {
        std::vector<Game> list;
        for (const game::CatalogEntry& e : game::UnlistedGames())
            list.emplace_back(std::string(e.kind), std::string(e.name), true);
        return list;
    }();
    return games;
}

}  // namespace

const std::vector<Game>& GamesData::ChallengeGames() {
    // Filled on the first call rather than at program start, so the list does not depend on the
    // order in which static objects of different source files are initialised.
    static const std::vector<Game> games = GamesOfKind("Challenge");
    return games;
}

const std::vector<Game>& GamesData::MiniGames() {
    static const std::vector<Game> games = GamesOfKind("Mini");
    return games;
}

const Game* GamesData::FindEntryGame() {
    // The name is looked for in the list of the entry's kind only, then off the catalogue.
    const Game* game = EntryType == "Challenge" ? FindIn(ChallengeGames())
                       : EntryType == "Mini"    ? FindIn(MiniGames())
                                                : nullptr;
    // Only the two known kinds go on to the unlisted games. With "Mini" and a name that
    // `MiniGames` lacks, the search continues there; with "*" it ends here with nullptr.
    if (game || (EntryType != "Challenge" && EntryType != "Mini")) return game;
    return FindIn(UnlistedGames());
}

bool GamesData::isLandscape() {
    return EntryDevice == "PhoneLandscape" || EntryDevice == "TV";
}

bool GamesData::isTV() {
    return EntryDevice == "TV";
}

bool GamesData::ApplyLaunchOverride(const std::string& entryDevice, const std::string& entry) {
    std::string type, name;
    if (entry == "*") {
        type = entry;
    } else if (!entry.empty()) {
        const size_t slash = entry.find('/');
        // Exactly one slash with text on both sides passes. "Mini/Abc" has its slash at 4 and
        // splits into "Mini" and "Abc"; "/Abc", "Mini/", "Mini" and "Mini/A/b" are all refused.
        if (slash == std::string::npos || slash == 0 || slash + 1 == entry.size() ||
            entry.find('/', slash + 1) != std::string::npos) {
            engine::Log::Error("the entry '" + entry + "' is neither * nor TYPE/NAME; keeping " +
                               EntryType + (EntryType == "*" ? "" : "/" + EntryName));
            return false;
        }
        type = entry.substr(0, slash);
        name = entry.substr(slash + 1);
    }
    // Checked before anything changes, so a refused entry leaves the device alone too.
    if (!entryDevice.empty()) EntryDevice = entryDevice;
    // For "*" only `type` was filled, so the name check below leaves `EntryName` as it was.
    if (!type.empty()) EntryType = type;
    if (!name.empty()) EntryName = name;
    return true;
}

}  // namespace QuovaApp
