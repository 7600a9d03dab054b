/*
 * Supplies the English texts as one grid of key and text rows, built on the first call and shared
 * by later ones. LanguageManager::Init copies it into two separate maps, one for "US" and one for
 * "UK", so both regions show the same words. The "US" map also serves as the fallback: SelectTable
 * takes it when the current region has no table, as with "FR" or "JP". The fallback works on whole
 * tables, not on single keys.
 */
#include "i18n/language_us.h"

#include "i18n/region_names.h"

namespace QuovaApp {

// Lookups match the key exactly, case included, so renaming a key here means renaming it in
// LanguageCN and wherever it is asked for; otherwise the screen shows the raw key. The order of
// rows has no effect on lookups, but a key must not be repeated, because the map keeps the first
// row and drops the second. That also holds for the "Region_" keys, which WithRegionNames adds
// after these rows: a row with such a key here would win over the shared one.
const StringGrid& LanguageUS::data() {
    // Adjacent literals are joined with nothing between them, so each piece of a long text must
    // carry its own trailing space: "our privacy " and "policy" become "our privacy policy".
    // Breaks inside short names, as in "PingPong\nCup", are part of the text and split it over two
    // lines.
    static const StringGrid grid = WithRegionNames({
        // Dashboard titles, game names (the catalogue names are the keys) and scene labels.
        {"ChallengeTitle", "Challenge Game"},
        {"MiniTitle", "Antistress&Relaxation"},
        {"Setting", "Setting"},
        {"PrivacyPolice", "Privacy Policy"},
        {"UserAgreement", "User Agreement"},
        {"RavedOdoDaded", "Guess\nThe Idiom"},
        {"WoodCube", "Wood Cube"},
        {"Lotus", "Lotus"},
        {"Firework", "Firework"},
        {"Xylophone", "Xylophone"},
        {"BubbleWrap", "BubbleWrap"},
        {"Balance", "Balance"},
        {"PingPongCup", "PingPong\nCup"},
        {"BambooWindChimes", "Bamboo\nWind Chimes"},
        {"FidgetSpinner", "Fidget\nSpinner"},
        {"SwitchesAndButtons", "Switches\nButtons"},
        {"SteelBall", "Steel\nBall"},
        {"Pea", "Pea"},
        {"PsychedelicSwing", "Psychedelic\nSwing"},
        {"FindLoveLetters", "Find\nLetters"},
        {"SmileyBoomBoom", "Smiley\nBoomBoom"},
        {"FindLetterAndGetBonus", "Find The Letter To Get The Reward"},
        // The sliding-block game, opened only by --entry for now.
        {"UnblockPuzzleEscape", "Bee Escape"},
        {"StartGame", "Start"},
        // The shell's panels.
        {"ResultTitle", "Level Complete"},
        {"Restart", "Restart"},
        {"NextLevel", "Next Level"},
        {"Claim", "Claim"},
        {"SelectLevel", "Select Level"},
        {"Music", "Music"},
        {"Sound", "Sound"},
        {"Language", "Language"},
        {"Notice", "Notice"},
        {"OK", "OK"},
        {"ConsentTitle", "Your Privacy"},
        {"ConsentBody",
         "Thank you for your trust! Before you start, please read and agree to our privacy "
         "policy. We keep your game progress only on this device and collect no personal "
         "information."},
        {"ConsentLink", "《Privacy Policy》"},
        {"Quit", "Quit"},
        {"Agree", "Agree"},
        {"PrevPage", "Previous"},
        {"NextPage", "Next"},
        {"Close", "Close"},
        {"PrivacyText",
         "This notice tells you what the game keeps and what it never does. It is short, "
         "because the game asks for very little.\n"
         "\n"
         "1. What the game keeps\n"
         "So that you can carry on where you stopped, the game remembers your gold, the levels "
         "you have unlocked and the stars you earned in each of them, whether music and sound "
         "are on, the language you chose, and whether you agreed to this notice.\n"
         "\n"
         "2. Where it is kept\n"
         "All of this is kept in one settings file on this device. It is never copied anywhere "
         "else, and nobody but you can see it.\n"
         "\n"
         "3. What is not collected\n"
         "There is no account and no sign-in. The game never asks for your name, age, contacts, "
         "photos or location, and it collects no personal information at all.\n"
         "\n"
         "4. No network, no ads, no analytics\n"
         "The game works fully offline. It sends nothing over the network, shows no ads and "
         "contains no analytics or tracking of any kind.\n"
         "\n"
         "5. Nothing is shared\n"
         "Because nothing leaves your device, nothing is shared with, sold to or shown to third "
         "parties.\n"
         "\n"
         "6. Removing your data\n"
         "The settings file is removed when you uninstall the game or clear its data in your "
         "device's settings. After that nothing about your play remains anywhere.\n"
         "\n"
         "7. Children\n"
         "Players of every age are welcome. The game collects nothing from anyone, children "
         "included, so a child can play without anything being gathered about them.\n"
         "\n"
         "8. Changes and questions\n"
         "If this notice ever changes, the new version will be shown in the game, and you can "
         "read it here at any time. If you have a question, please reach us through the contact "
         "details on the game's store page."},
    });
    // Returned by reference to the static, so the address LanguageManager stores in mRegionData
    // stays valid.
    return grid;
}

}  // namespace QuovaApp
