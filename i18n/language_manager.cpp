/*
 * Keeps the current region, answers text lookups from that region's table and tells listeners when
 * the region changes. OnStart loads or picks the region, builds one hash map per region that has a
 * grid and points mCurrent at the right one; lookups read only through mCurrent. SetRegion moves
 * mCurrent first, then stores the region, then walks the listeners, so they already read the new
 * texts. Removal during a walk only marks a listener; Compact erases it once mCalling is back at
 * zero.
 */
#include "i18n/language_manager.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/core/stored_settings.h"
#include "engine/platform/system.h"
#include "i18n/language_cn.h"
#include "i18n/language_us.h"

namespace App {

LanguageManager* LanguageManager::instance = nullptr;

// Cuts the language at its first separator and lowercases it: "zh_CN" gives "zh" and so "CN",
// while "en-GB" gives "en", which has no row and becomes "US". Without a separator `cut` is npos
// and substr takes the whole string.
std::string LanguageManager::RegionForSystemLanguage(std::string_view language) {
    const size_t cut = language.find_first_of("_-.@");
    std::string lang(language.substr(0, cut));
    // tolower is undefined for negative values, hence the cast to unsigned char.
    for (char& c : lang) c = char(std::tolower(static_cast<unsigned char>(c)));
    static const std::pair<const char*, const char*> kRegions[] = {
        {"zh", "CN"}, {"fr", "FR"}, {"it", "IT"}, {"ja", "JP"},
        {"ko", "KR"}, {"ru", "RU"}, {"es", "ES"},
    };
    for (const auto& [code, region] : kRegions)
        if (lang == code) return region;
    return "US";
}

// Empties the chain first, so listeners registered before this start are dropped. The manager's
// own listener then comes first in the chain and counts in ListenerCount.
void LanguageManager::OnStart() {
    mListener.clear();
    mNeedsCompact = false;
    AddListener([this] { OnRegionChange(); }, false);
    Init();
    // Set last, so whoever finds `instance` non-null also finds the tables built.
    instance = this;
}

void LanguageManager::OnDestroy() {
    // Leaves the pointer alone when another manager has since taken it over.
    if (instance == this) instance = nullptr;
}

void LanguageManager::Init() {
    engine::StoredSettings& s = Settings();
    if (!s.HasKey(mKey)) InitBySystemLangauge();
    mRegion = s.GetString(mKey, "");
    engine::Log::Info("LanguageManager.Region = " + mRegion);

    mRegionData = {{"US", &QuovaApp::LanguageUS::data()},
                   {"UK", &QuovaApp::LanguageUS::data()},
                   {"CN", &QuovaApp::LanguageCN::data()}};
    mRegionTable.clear();
    // Texts are copied into the maps. emplace keeps the first row of a duplicate key, so a later
    // one would be ignored.
    for (const auto& [region, grid] : mRegionData) {
        Table& table = mRegionTable[region];
        table.reserve(grid->size());
        for (const auto& row : *grid) table.emplace(row[0], row[1]);
    }
    SelectTable();
}

void LanguageManager::InitBySystemLangauge() {
    mRegion = RegionForSystemLanguage(engine::system::Language(GetEngine()));
    // Written for the first start only; the next flush of a player's change takes it along.
    Settings().SetString(mKey, mRegion);
}

// mCurrent points into mRegionTable, so this must run again whenever that map is rebuilt or
// mRegion changes. With "FR" the find fails and the US table is used, while mRegion stays "FR" and
// still selects the French flag.
void LanguageManager::SelectTable() {
    auto it = mRegionTable.find(mRegion);
    if (it == mRegionTable.end()) it = mRegionTable.find("US");
    mCurrent = it == mRegionTable.end() ? nullptr : &it->second;
}

std::string LanguageManager::GetTransText(const std::string& key,
                                          const std::vector<std::string>& /*args*/) const {
    return TransTextRef(key);
}

// May return `key` itself, so don't bind the result to a reference when passing a temporary or a
// literal; GetTransText returns a copy for that case.
const std::string& LanguageManager::TransTextRef(const std::string& key) const {
    static const std::string kEmpty;
    if (key.empty()) return kEmpty;
    if (mCurrent) {
        auto it = mCurrent->find(key);
        if (it != mCurrent->end()) return it->second;
    }
    return key;
}

const std::shared_ptr<engine::Sprite>& LanguageManager::GetRegionSprite() const {
    const std::pair<const char*, const std::shared_ptr<engine::Sprite>*> flags[] = {
        {"US", &mLangUS}, {"UK", &mLangUK}, {"IT", &mLangIT}, {"FR", &mLangFR}, {"ES", &mLangES},
        {"RU", &mLangRU}, {"CN", &mLangCN}, {"JP", &mLangJP}, {"KR", &mLangKR},
    };
    for (const auto& [code, flag] : flags)
        if (mRegion == code) return *flag;
    return mLangUS;
}

void LanguageManager::SetRegion(const std::string& region) {
    mRegion = region;
    // Must come before CallChain, or listeners would fetch texts of the previous region.
    SelectTable();
    Settings().SetString(mKey, mRegion);
    Settings().Flush();
    CallChain();
}

void LanguageManager::AddListener(Callback func, bool autoExec) {
    if (!func) return;
    mListener.push_back({engine::Handle{}, false, false, std::move(func)});
    if (autoExec) CallOne(mListener.back());
}

void LanguageManager::AddListener(engine::Handle owner, Callback func, bool autoExec) {
    if (!func) return;
    // The owner is held as a handle, not a pointer, so IsLive can ask whether the object still
    // exists before each call.
    mListener.push_back({owner, true, false, std::move(func)});
    Listener& added = mListener.back();
    if (autoExec && IsLive(added)) CallOne(added);
}

void LanguageManager::CallOne(Listener& l) {
    // Counted as a walk, so that a listener removed while it runs is kept until it returns; the
    // deque keeps it in place if it registers more listeners.
    ++mCalling;
    l.func();
    // Only the outermost call compacts: if a listener calls SetRegion, mCalling goes from 1 to 2
    // and back to 1, and the outer walk's indices stay valid.
    --mCalling;
    if (mCalling == 0) Compact();
}

void LanguageManager::RemoveListeners(engine::Handle owner) {
    for (Listener& l : mListener) {
        if (l.owned && l.owner == owner && !l.removed) {
            // Marking is enough to silence the listener, since IsLive rejects it even later in the
            // walk now running.
            l.removed = true;
            mNeedsCompact = true;
        }
    }
    // A listener may be running right now; its function is destroyed only after the walk.
    if (mCalling == 0) Compact();
}

size_t LanguageManager::ListenerCount() const {
    return size_t(std::count_if(mListener.begin(), mListener.end(),
                                [this](const Listener& l) { return IsLive(l); }));
}

bool LanguageManager::IsLive(const Listener& l) const {
    return !l.removed && (!l.owned || engine::Object::Resolve(l.owner) != nullptr);
}

void LanguageManager::CallChain() {
    ++mCalling;
    // Listeners appended meanwhile wait for the next change; the count is fixed before the walk.
    const size_t count = mListener.size();
    for (size_t i = 0; i < count && i < mListener.size(); ++i) {
        Listener& l = mListener[i];
        if (!IsLive(l)) {
            // The owner is gone for good, so the entry is marked here and erased by the next
            // Compact.
            l.removed = true;
            mNeedsCompact = true;
            continue;
        }
        l.func();
    }
    --mCalling;
    if (mCalling == 0) Compact();
}

void LanguageManager::Compact() {
    if (!mNeedsCompact) return;
    mNeedsCompact = false;
    std::erase_if(mListener, [](const Listener& l) { return l.removed; });
}

void LanguageManager::Register() {
    // After the save manager (-300), before the audio (-200) and app (0) managers.
    engine::TypeRegistry::Global()
        .Add<LanguageManager>("App.LanguageManager")
        .RunOrder(-250)
        .Field("mLangUS", &LanguageManager::mLangUS)
        .Field("mLangUK", &LanguageManager::mLangUK)
        .Field("mLangIT", &LanguageManager::mLangIT)
        .Field("mLangFR", &LanguageManager::mLangFR)
        .Field("mLangES", &LanguageManager::mLangES)
        .Field("mLangRU", &LanguageManager::mLangRU)
        .Field("mLangCN", &LanguageManager::mLangCN)
        .Field("mLangJP", &LanguageManager::mLangJP)
        .Field("mLangKR", &LanguageManager::mLangKR)
        .Field("mKey", &LanguageManager::mKey)
        .Field("mRegion", &LanguageManager::mRegion)
        .Method("SetRegion", &LanguageManager::SetRegion);
}

}  // namespace App
