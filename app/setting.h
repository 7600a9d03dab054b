#pragma once
// The settings panel: the music and sound switches (stored at once, through the save manager),
// the privacy policy and user agreement, and the language choice with the current region's flag.
//
// Built once on its first frame (the first time it is shown): in TV mode the user agreement entry
// is hidden and the privacy entry opens the in-app reader instead of a web page; the switches
// show the stored values and report flips; the flag follows every region change. Shown and
// hidden by AppManager::ShowSetting / HideSetting; its focus table is the TVFocusPanel beside it.
//
// The web pages live on the build's policy host (QUOVA_POLICY_HOST, an https address without a
// path): host + "/policy/privacy_zhs.html" and host + "/policy/agreement_zhs.html".

#include <string>

#include "app/switch_btn.h"
#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "engine/ui/image.h"

namespace App {

class Setting : public engine::Behaviour {
public:
    engine::Ref<SwitchBtn> mMusicSwitch;
    engine::Ref<SwitchBtn> mSoundSwitch;
    engine::Ref<engine::SceneObject> mUserAgreement;
    engine::Ref<engine::SceneObject> mTVPrivacy;
    engine::Ref<engine::SceneObject> mLanguageSelect;
    // Shows the current region's flag.
    engine::Ref<engine::Image> mRegion;

    static std::string PrivacyPolicyLink();
    static std::string UserAgreementLink();

    void OpenPrivacyPolicy();
    void OpenUserAgreement();
    // Opens the language panel, except in the idiom build, which offers no language choice.
    void OpenLanguageSelect();
    void OnLanguageChange();
    void OnChangeMusic(bool on);
    void OnChangeSound(bool on);

    void OnStart() override;
    void OnDestroy() override;

    static void Register();

private:
    void Init();
};

}  // namespace App
