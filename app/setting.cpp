/*
 * Connects the panel's switches, links and flag to the managers that hold the settings. OnStart
 * runs Init once, which loads the stored music and sound values into the switches and hooks their
 * flips back to OnChangeMusic and OnChangeSound. The three Open methods are reachable by the names
 * given in Register. The language listener is kept under this object's handle from Init until
 * OnDestroy.
 */
#include "app/setting.h"

#include "app/audio_manager.h"
#include "app/games_data.h"
#include "app/save_manager.h"
#include "engine/core/reflection.h"
#include "engine/core/scene_object.h"
#include "engine/platform/system.h"
#include "i18n/language_manager.h"

#ifndef QUOVA_POLICY_HOST
#error "QUOVA_POLICY_HOST is set by the build (app/CMakeLists.txt)"
#endif

namespace App {

std::string Setting::PrivacyPolicyLink() {
    return std::string(QUOVA_POLICY_HOST) + "/policy/privacy_zhs.html";
}

std::string Setting::UserAgreementLink() {
    return std::string(QUOVA_POLICY_HOST) + "/policy/agreement_zhs.html";
}

void Setting::OnStart() {
    Init();
}

void Setting::Init() {
    if (QuovaApp::GamesData::isTV())
        if (engine::SceneObject* entry = mUserAgreement.Get()) entry->SetActive(false);
    // Without both managers the panel stays unwired: no switch values, no callbacks and no
    // language listener, though the TV step above has already run.
    if (!AudioManager::instance || !SaveManager::instance) return;
    if (SwitchBtn* music = mMusicSwitch.Get()) {
        music->SetValue(SaveManager::instance->GetMusic());
        music->SetCallback([this](bool on) { OnChangeMusic(on); });
    }
    if (SwitchBtn* sound = mSoundSwitch.Get()) {
        sound->SetValue(SaveManager::instance->GetSound());
        sound->SetCallback([this](bool on) { OnChangeSound(on); });
    }
    if (LanguageManager::instance)
        LanguageManager::instance->AddListener(
            GetHandle(), [this] { OnLanguageChange(); }, true);
}

void Setting::OnDestroy() {
    // The listener captures this, so it must be gone before the object is; the handle it was added
    // under finds it again.
    if (LanguageManager::instance) LanguageManager::instance->RemoveListeners(GetHandle());
}

void Setting::OnChangeMusic(bool on) {
    // PlayOrStopMusic takes no argument, so the new value is stored before it runs.
    if (SaveManager::instance) SaveManager::instance->SetMusic(on);
    if (AudioManager::instance) AudioManager::instance->PlayOrStopMusic();
}

void Setting::OnChangeSound(bool on) {
    if (SaveManager::instance) SaveManager::instance->SetSound(on);
}

void Setting::OpenPrivacyPolicy() {
    if (QuovaApp::GamesData::isTV()) {
        if (engine::SceneObject* reader = mTVPrivacy.Get()) reader->SetActive(true);
        // In TV mode the web page stays closed even when no reader is set.
        return;
    }
    engine::system::OpenUrl(GetEngine(), PrivacyPolicyLink());
}

void Setting::OpenUserAgreement() {
    engine::system::OpenUrl(GetEngine(), UserAgreementLink());
}

void Setting::OpenLanguageSelect() {
    // Both strings must match; another challenge still opens the panel.
    if (QuovaApp::GamesData::EntryType == "Challenge" &&
        QuovaApp::GamesData::EntryName == "RavedOdoDaded")
        return;
    if (engine::SceneObject* panel = mLanguageSelect.Get()) panel->SetActive(true);
}

void Setting::OnLanguageChange() {
    engine::Image* flag = mRegion.Get();
    if (flag && LanguageManager::instance)
        flag->SetSprite(LanguageManager::instance->GetRegionSprite());
}

void Setting::Register() {
    engine::TypeRegistry::Global()
        .Add<Setting>("App.Setting")
        .Field("mMusicSwitch", &Setting::mMusicSwitch)
        .Field("mSoundSwitch", &Setting::mSoundSwitch)
        .Field("mUserAgreement", &Setting::mUserAgreement)
        .Field("mTVPrivacy", &Setting::mTVPrivacy)
        .Field("mLanguageSelect", &Setting::mLanguageSelect)
        .Field("mRegion", &Setting::mRegion)
        .Method("OpenPrivacyPolicy", &Setting::OpenPrivacyPolicy)
        .Method("OpenUserAgreement", &Setting::OpenUserAgreement)
        .Method("OpenLanguageSelect", &Setting::OpenLanguageSelect);
}

}  // namespace App
