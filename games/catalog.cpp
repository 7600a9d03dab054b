#include "games/catalog.h"

#include "games/guess_the_idiom/register.h"
#include "games/mini/FindLoveLetters/register.h"
#include "games/mini/MiniBalance/register.h"
#include "games/mini/MiniBambooWindChimes/register.h"
#include "games/mini/MiniBubbleWrap/register.h"
#include "games/mini/MiniFirework/register.h"
#include "games/mini/MiniFidgetSpinner/register.h"
#include "games/mini/MiniPingPongCup/register.h"
#include "games/mini/MiniPea/register.h"
#include "games/mini/MiniLotus/register.h"
#include "games/mini/MiniSteelBall/register.h"
#include "games/mini/MiniSwitchesAndButtons/register.h"
#include "games/mini/MiniWoodcube/register.h"
#include "games/mini/PsychedelicSwing/register.h"
#include "games/mini/MiniXylophone/register.h"
#include "games/mini/SmileyBoomBoom/register.h"
#include "games/unblock_puzzle_escape/register.h"

namespace game {

namespace {

// One line per game. A game with code passes its namespace's Register function.
constexpr CatalogEntry kCatalog[] = {
    {"Challenge", "RavedOdoDaded", RavedOdoDaded::Register},
    // The same idiom game with a template folder of its own for TV boxes and landscape phones;
    // its types are those registered by the line above.
    {"Challenge", "RavedOdoDaded_TV", nullptr},
    {"Mini", "WoodCube", MiniWoodcube::Register},
    {"Mini", "Lotus", MiniLotus::Register},
    {"Mini", "Firework", MiniFirework::Register},
    {"Mini", "Xylophone", MiniXylophone::Register},
    {"Mini", "BubbleWrap", MiniBubbleWrap::Register},
    {"Mini", "Balance", MiniBalance::Register},
    {"Mini", "PingPongCup", MiniPingPongCup::Register},
    {"Mini", "BambooWindChimes", MiniBambooWindChimes::Register},
    {"Mini", "FidgetSpinner", MiniFidgetSpinner::Register},
    {"Mini", "SwitchesAndButtons", MiniSwitchesAndButtons::Register},
    {"Mini", "SteelBall", MiniSteelBall::Register},
    {"Mini", "Pea", MiniPea::Register},
    {"Mini", "PsychedelicSwing", PsychedelicSwing::Register},
    {"Mini", "FindLoveLetters", FindLoveLetters::Register},
    {"Mini", "SmileyBoomBoom", SmileyBoomBoom::Register},
};

// The sliding-block puzzle has its menus and levels but no play yet, so it stays off the
// dashboard.
constexpr CatalogEntry kUnlisted[] = {
    {"Challenge", "UnblockPuzzleEscape", UnblockPuzzleEscape::Register},
};

}  // namespace

std::span<const CatalogEntry> Catalog() {
    return kCatalog;
}

std::span<const CatalogEntry> UnlistedGames() {
    return kUnlisted;
}

void RegisterCatalog(std::span<const CatalogEntry> entries) {
    for (const CatalogEntry& e : entries)
        if (e.registerTypes) e.registerTypes();
}

}  // namespace game
