/*
 * Describes the running shell to an automated player as scene paths, tap lists and key names;
 * nothing here presses a button itself. `GetMonkeyGuide` gives the fixed paths for the current
 * entry device, while the other functions look at the live scene, the idiom game or the focus
 * tables at each call. Their answers hold only for that moment, so a caller should ask again after
 * each step that may change the screen. The focus functions share `Shown` as their test of whether
 * an item can be used.
 */
#include "app/monkey_guide.h"

#include <deque>
#include <map>
#include <set>

#include "app/app_manager.h"
#include "app/games_data.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "games/catalog.h"
#include "i18n/language_manager.h"
#include "games/guess_the_idiom/game_manager.h"
#include "tv/focus.h"
#include "tv/tv_focus_manager.h"

namespace game {
namespace {

const std::string kList = "/Canvas/Dashboard/Scroll/Content/List";
const std::string kIdiom = "/GameContainer/Game(Clone)/Canvas/";

bool Shown(engine::Scene& scene, const std::string& path) {
    const engine::SceneObject* o = scene.Find(path);
    return o && o->GetComponent<engine::RectTransform>();
}

// The managers of the scene, active or not (a second one would be a fault to catch).
std::vector<App::TVFocusManager*> Managers(engine::Scene& scene) {
    std::vector<App::TVFocusManager*> all;
    for (size_t i = 0; i < scene.RootCount(); ++i) {
        // Searches root by root, because a manager may sit under any root object; only those
        // active and enabled are kept.
        std::vector<App::TVFocusManager*> found;
        scene.Root(i)->GetComponentsInChildren(found);
        for (App::TVFocusManager* m : found)
            if (m->IsActiveAndEnabled()) all.push_back(m);
    }
    return all;
}

// One visible cell is enough for the table to count as showing. `f.mData` must not be null, which
// `FocusedItemCount` checks first.
bool TableShows(engine::Scene& scene, const App::Focus& f) {
    for (const App::FocusRow& row : *f.mData)
        if (Shown(scene, f.GetCurrFull(row[0]))) return true;
    return false;
}

// The first catalogue entry with the open game's name decides; a name that is not in the catalogue
// counts as no toy.
bool ToyOpen() {
    const std::string name = OpenGameName();
    for (const CatalogEntry& e : Catalog())
        if (e.name == name) return e.kind == "Mini";
    return false;
}

// The UTF-8 characters of `s`.
std::vector<std::string> Characters(const std::string& s) {
    std::vector<std::string> out;
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        // The lead byte gives the length: 十 starts with 0xE5, which is below 0xF0 but not below
        // 0xE0, so three bytes are taken. This relies on `s` being well-formed UTF-8.
        const size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        out.push_back(s.substr(i, n));
        i += n;
    }
    return out;
}

}  // namespace

// The paths depend on the entry device and `ShowPrivacy` as they are at the call, so a guide taken
// before a launch override may describe the wrong build.
MonkeyGuide GetMonkeyGuide() {
    const bool tv = QuovaApp::GamesData::isTV();
    MonkeyGuide g;
    g.dashboard = "/Canvas/Dashboard";
    g.game = "/GameContainer/Game(Clone)";
    g.home = "/Canvas/RTBtnGroup/Home";
    g.setting = "/Canvas/RTBtnGroup/Setting";
    g.language = "/Canvas/Setting/Panel/Language/Region";
    g.privacy = tv ? "/Canvas/Setting/Panel/PrivacyPolice" : "";
    g.panels = {{"settings", "/Canvas/Setting", "/Canvas/Setting/Panel/Close"},
                {"language", "/Canvas/Language", "/Canvas/Language/Panel/Close"},
                {"confirm", "/Canvas/Confirm", "/Canvas/Confirm/Panel/Close"},
                {"result", "/Canvas/CommonGameResult", "/Canvas/CommonGameResult/Panel/BtnGroup/NextLevel"}};
    if (!tv)
        g.panels.push_back(
            {"level selector", "/Canvas/CommonLevelSelector", "/Canvas/CommonLevelSelector/Panel/Close"});
    // The first-run consent shows in every build (the idiom game asks for it), and its link
    // opens the privacy reader.
    if (QuovaApp::GamesData::ShowPrivacy) {
        g.consent = "/Canvas/TVFirst";
        g.consentPrivacy = "/Canvas/TVFirst/Panel/T2";
        g.consentAgree = "/Canvas/TVFirst/Panel/Agree";
        g.panels.push_back({"consent", g.consent, g.consentAgree});
        g.panels.push_back({"privacy", "/Canvas/TVPrivacy", "/Canvas/TVPrivacy/Close"});
    }
    g.idiomStart = kIdiom + "MainMenu/BtnStart";
    g.idiomLevels = tv ? "" : kIdiom + "MainMenu/BtnLevel";
    g.idiomHint = kIdiom + "Game/BtnGroup/Hint";
    for (const CatalogEntry& e : Catalog())
        if (e.kind == "Challenge") g.challenges.emplace_back(e.name);
    return g;
}

std::vector<std::string> DashboardTiles(engine::Scene& scene) {
    std::vector<std::string> tiles;
    const engine::SceneObject* list = scene.Find(kList);
    if (!list) return tiles;
    for (size_t r = 0; r < list->ChildCount(); ++r) {
        const engine::SceneObject* row = list->Child(r);
        // `rfind` with position 0 is a prefix test: "Row" and "Row2" pass, other children of the
        // list are skipped.
        if (row->Name().rfind("Row", 0) != 0) continue;
        for (size_t i = 0; i < row->ChildCount(); ++i)
            if (row->Child(i)->GetComponent<engine::Button>())
                tiles.push_back(kList + "/" + row->Name() + "/" + row->Child(i)->Name());
    }
    return tiles;
}

std::vector<MonkeyTap> IdiomAnswerTaps(engine::Scene& scene) {
    const std::string grid = kIdiom + "Game/IdiomPanel/CharBox";
    const engine::SceneObject* box = scene.Find(grid);
    if (!box) return {};
    // Random input may have chosen characters already: the restart button clears them. Each
    // character then by its own button (an answer may repeat one, as 十全十美 does), so the
    // remote can walk to it as a finger taps it.
    std::vector<MonkeyTap> taps{{kIdiom + "Game/BtnGroup/Restart", ""}};
    // Cells already spent, by child index. For 十全十美 the first 十 takes the first cell showing it,
    // say cell 2; the second 十 then skips cell 2 and takes the next match. Without this both taps
    // would land on the same button.
    std::set<size_t> used;
    for (const std::string& c : Characters(RavedOdoDaded::GameManager::GetInstance().GetIdiomResult())) {
        for (size_t i = 0; i < box->ChildCount(); ++i) {
            const engine::SceneObject* cell = box->Child(i);
            std::vector<engine::Text*> texts;
            cell->GetComponentsInChildren(texts, true);
            // The first text found in a cell is taken as its character. A character that matches
            // no free cell adds no tap, so the list can be shorter than the answer.
            if (used.count(i) || texts.empty() || texts[0]->GetText() != c) continue;
            used.insert(i);
            taps.push_back({grid + "/" + cell->Name(), ""});
            break;
        }
    }
    return taps;
}

std::string OpenGameName() {
    return App::AppManager::instance ? App::AppManager::instance->OpenGameName() : "";
}

std::string CurrentLanguage() {
    return App::LanguageManager::instance ? App::LanguageManager::instance->GetRegion() : "";
}

int FocusedItemCount(engine::Scene& scene) {
    if (!QuovaApp::GamesData::isTV()) return -1;
    // `current` counts managers whose table shows, `focused` those among them whose focused item
    // shows too. One visible table with a hidden focused item therefore gives 0, while no visible
    // table gives -1.
    int current = 0, focused = 0;
    for (App::TVFocusManager* m : Managers(scene)) {
        const App::Focus* f = m->GetFocus();
        if (!f || !f->mData || !TableShows(scene, *f)) continue;
        // A toy has no table of its own: the base slot keeps the dashboard's, whose focus
        // holds on the hidden tile until the dashboard shows again (the back key leaves a toy).
        if (m->mIndex == 0 && ToyOpen()) continue;
        ++current;
        if (Shown(scene, f->GetCurrFull(""))) ++focused;
    }
    return current == 0 ? -1 : focused;
}

// Finds a shortest route through the focus table and returns only its first key, so the caller
// presses it and asks again until "Return" comes back.
std::string FocusKeyToward(engine::Scene& scene, const std::string& target) {
    App::TVFocusManager* m = App::TVFocusManager::instance;
    const App::Focus* f = m ? m->GetFocus() : nullptr;
    if (!f || !f->mData) return "";
    if (f->GetCurrFull("") == target) return "Return";
    // Breadth first over the cells the remote can reach, remembering each one's first step.
    std::map<std::string, const App::FocusRow*> rows;
    // Indexes the table by cell name; `emplace` keeps the first row if a name occurs twice.
    for (const App::FocusRow& row : *f->mData) rows.emplace(row[0], &row);
    static const char* const kKeys[] = {"", "Up", "Down", "Left", "Right"};
    // Doubles as the visited set, which keeps the search finite when cells lead back to each
    // other. The start is entered with 0, a step that is never returned because no route comes
    // back to it.
    std::map<std::string, int> firstStep{{f->mCurr, 0}};
    std::deque<std::string> queue{f->mCurr};
    while (!queue.empty()) {
        const std::string cell = queue.front();
        queue.pop_front();
        const auto row = rows.find(cell);
        // A cell without a row of its own can be reached but leads nowhere further.
        if (row == rows.end()) continue;
        for (int dir = 1; dir <= 4; ++dir) {
            // Columns 1 to 4 of a row name the neighbours in the order of `kKeys`: up, down, left,
            // right.
            const std::string& next = (*row->second)[size_t(dir)];
            if (next.empty() || firstStep.count(next) || !Shown(scene, f->GetCurrFull(next)))
                continue;
            // A neighbour of the start records its own direction; cells further on inherit it. If
            // Right leads from A to B and Down from B to C, C also gets 4, so a target at C
            // returns "Right".
            const int step = cell == f->mCurr ? dir : firstStep[cell];
            if (f->GetCurrFull(next) == target) return kKeys[step];
            firstStep[next] = step;
            queue.push_back(next);
        }
    }
    return "";
}

}  // namespace game
