/*
 * Plays music and short sounds through two separate sources, reading the switches from SaveManager
 * at each call. A changed music switch is therefore heard only once PlayOrStopMusic runs again.
 */
#include "app/audio_manager.h"

#include "app/save_manager.h"
#include "engine/core/reflection.h"

namespace App {

AudioManager* AudioManager::instance = nullptr;

void AudioManager::PlayOrStopMusic() {
    engine::AudioSource* music = mMusicPlayer.Get();
    if (!music) return;
    // A missing save manager counts as switched off, so the music stops.
    if (SaveManager::instance && SaveManager::instance->GetMusic()) {
        music->Play();
    } else {
        music->Stop();
    }
}

// Leaves the stored switch alone, so a later PlayOrStopMusic can start the music again.
void AudioManager::StopMusic() {
    if (engine::AudioSource* music = mMusicPlayer.Get()) music->Stop();
}

void AudioManager::PlayBtnSound() {
    PlaySound(mTapClip);
}

void AudioManager::PlaySound(const std::shared_ptr<engine::AudioClip>& clip) {
    engine::AudioSource* player = mSoundPlayer.Get();
    if (!player || !clip) return;
    // Tested when a sound starts; one already playing is not cut off.
    if (SaveManager::instance && SaveManager::instance->GetSound()) player->PlayOneShot(clip);
}

void AudioManager::OnStart() {
    instance = this;
    PlayOrStopMusic();
}

void AudioManager::OnDestroy() {
    // Leaves the pointer alone if another instance has taken it.
    if (instance == this) instance = nullptr;
}

void AudioManager::Register() {
    // Starts after the save manager, whose switches it reads, and before the app manager.
    engine::TypeRegistry::Global()
        .Add<AudioManager>("App.AudioManager")
        .RunOrder(-200)
        .Field("mMusicPlayer", &AudioManager::mMusicPlayer)
        .Field("mSoundPlayer", &AudioManager::mSoundPlayer)
        .Field("mTapClip", &AudioManager::mTapClip)
        .Method("PlayOrStopMusic", &AudioManager::PlayOrStopMusic)
        .Method("StopMusic", &AudioManager::StopMusic)
        .Method("PlayBtnSound", &AudioManager::PlayBtnSound);
}

}  // namespace App
