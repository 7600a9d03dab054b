#pragma once
// The player's language region and the text lookups of the shell and the games.
//
// Regions are two capital letters: "US", "UK", "IT", "FR", "ES", "RU", "CN", "JP", "KR". Tables
// exist for "US" and "CN"; "UK", the six others and any other code answer from the US table.
//
// Start-up (first frame): the stored region under mKey wins; while nothing is stored, the
// engine's system language picks one (InitBySystemLangauge) and is stored without a flush. Then
// one log line "LanguageManager.Region = " + region, the tables are built and `instance` is set.
// `instance` is cleared when this manager is destroyed. Its run order starts it after the save
// manager (-300) and before the audio (-200) and app (0) managers.
//
// Listeners are parameterless callbacks called in registration order by SetRegion. A listener
// added with an owner (the listening behaviour's handle) is never called once that owner is
// destroyed, and is dropped; RemoveListeners drops an owner's listeners at once. Listeners may
// add or remove listeners, destroy objects and change the region while they run: a listener added
// during a change waits for the next change. Main thread only.

#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "engine/render/sprite.h"
#include "i18n/string_grid.h"

namespace App {

class LanguageManager : public engine::Behaviour {
public:
    using Callback = std::function<void()>;
    using Table = std::unordered_map<std::string, std::string>;

    static LanguageManager* instance;

    // Flag sprites, one per region; set on the scene object.
    std::shared_ptr<engine::Sprite> mLangUS;
    std::shared_ptr<engine::Sprite> mLangUK;
    std::shared_ptr<engine::Sprite> mLangIT;
    std::shared_ptr<engine::Sprite> mLangFR;
    std::shared_ptr<engine::Sprite> mLangES;
    std::shared_ptr<engine::Sprite> mLangRU;
    std::shared_ptr<engine::Sprite> mLangCN;
    std::shared_ptr<engine::Sprite> mLangJP;
    std::shared_ptr<engine::Sprite> mLangKR;

    // The stored-settings key of the chosen region (a string holding one region code).
    std::string mKey = "QuovaApp_LanguageRegion_Select";
    // The current region code; "US" until start-up.
    std::string mRegion = "US";
    // Region code -> grid: "US" and "UK" -> LanguageUS, "CN" -> LanguageCN.
    std::unordered_map<std::string, const QuovaApp::StringGrid*> mRegionData;
    // Region code -> (key -> text), built from mRegionData at start-up.
    std::unordered_map<std::string, Table> mRegionTable;

    // The text of `key` in the current region: "" for "", the key itself when it has no row.
    // Regions without a table answer from the US table. `args` is accepted and ignored (texts
    // have no placeholders). Before start-up every key answers itself.
    std::string GetTransText(const std::string& key,
                             const std::vector<std::string>& args = {}) const;
    // The same answer by reference, without a copy: a table's text, an empty string, or `key`
    // itself (so it lives as long as `key` does).
    const std::string& TransTextRef(const std::string& key) const;
    const std::string& GetRegion() const { return mRegion; }
    // The current region's flag; the US flag for any code other than the nine.
    const std::shared_ptr<engine::Sprite>& GetRegionSprite() const;
    // Makes `region` current (any string is accepted), stores it under mKey, flushes, then calls
    // every listener in registration order.
    void SetRegion(const std::string& region);

    // Appends `func` to the chain; when autoExec, calls it once at once (it alone). An empty
    // function is ignored. `owner`: the listening object's handle; once it no longer resolves
    // the listener is skipped and dropped.
    void AddListener(Callback func, bool autoExec);
    void AddListener(engine::Handle owner, Callback func, bool autoExec);
    // Drops every listener registered with `owner` (safe while the chain is being called).
    void RemoveListeners(engine::Handle owner);
    // Live listeners, the manager's own included.
    size_t ListenerCount() const;

    // The region of a system language such as "zh_CN", "en_US" or "fr": by its language part
    // (before "_" or "-", any case): zh -> CN, fr -> FR, it -> IT, ja -> JP, ko -> KR, ru -> RU,
    // es -> ES, anything else -> US. No language maps to "UK".
    static std::string RegionForSystemLanguage(std::string_view language);

    void OnStart() override;
    void OnDestroy() override;

    static void Register();

private:
    struct Listener {
        engine::Handle owner;  // none: always called
        bool owned = false;
        bool removed = false;
        Callback func;
    };

    void Init();
    void InitBySystemLangauge();
    void OnRegionChange() {}
    void SelectTable();
    bool IsLive(const Listener& l) const;
    void CallChain();
    void CallOne(Listener& l);
    void Compact();

    // A deque keeps each listener in place while listeners append to it mid-call.
    std::deque<Listener> mListener;
    const Table* mCurrent = nullptr;  // mRegion's table, or the US table
    int mCalling = 0;                 // depth of chain walks in progress
    bool mNeedsCompact = false;
};

}  // namespace App
