#pragma once
// The shell's sound: the background music and the button tap, both following the stored
// switches of the save manager.

#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/behaviour.h"
#include "engine/core/object.h"

namespace App {

class AudioManager : public engine::Behaviour {
public:
    static AudioManager* instance;

    engine::Ref<engine::AudioSource> mMusicPlayer;
    engine::Ref<engine::AudioSource> mSoundPlayer;
    std::shared_ptr<engine::AudioClip> mTapClip;

    // Starts the music from its beginning when the music switch is on, else stops it.
    void PlayOrStopMusic();
    void StopMusic();
    // The tap sound, once, when the sound switch is on.
    void PlayBtnSound();
    // Any short sound of the shell or a game, once on the sound player, when the sound switch is
    // on; overlapping plays are allowed. A missing clip plays nothing.
    void PlaySound(const std::shared_ptr<engine::AudioClip>& clip);

    // First frame: registers itself and plays or stops the music.
    void OnStart() override;
    void OnDestroy() override;

    static void Register();
};

}  // namespace App
