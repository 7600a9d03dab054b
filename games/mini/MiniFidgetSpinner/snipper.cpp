/*
 * Turns a body's angular velocity into sound and blur. OnStart fetches the body and the audio
 * source, then each OnFrame reads the speed once and feeds it through the stateless Pitch and
 * Volume, and after that into the blur's alpha. Sound and blur are handled separately, so either
 * may be absent.
 */
#include "games/mini/MiniFidgetSpinner/snipper.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/core/scene_object.h"
#include "games/mini/drag/drag_game.h"

namespace MiniFidgetSpinner {

void Snipper::Register() {
    engine::TypeRegistry::Global()
        .Add<Snipper>("MiniFidgetSpinner.Snipper")
        .Field("mBody", &Snipper::mBody)
        .Field("mAudio", &Snipper::mAudio)
        .Field("mFullVolumeSpeed", &Snipper::mFullVolumeSpeed)
        .Field("mBlur", &Snipper::mBlur)
        .Field("mBlurFrom", &Snipper::mBlurFrom)
        .Field("mBlurFull", &Snipper::mBlurFull)
        .Field("mBlurAlpha", &Snipper::mBlurAlpha);
}

float Snipper::Pitch(float degreesPerSecond) {
    const float p = std::fabs(degreesPerSecond) / kPitchSpeed;
    // A NaN or infinite speed becomes 0 here, so neither reaches the audio source as a pitch.
    return std::isfinite(p) ? p : 0;
}

float Snipper::Volume(float degreesPerSecond, float fullSpeed) {
    const float speed = std::fabs(degreesPerSecond);
    // The negated comparison makes NaN count as silent too.
    if (!(speed >= kSilentSpeed)) return 0;
    if (!(fullSpeed > 0)) return 1;
    return std::min(speed / fullSpeed, 1.0f);
}

void Snipper::OnStart() {
    mBody = engine::Ref<engine::Body2D>(Owner().GetComponent<engine::Body2D>());
    mAudio = engine::Ref<engine::AudioSource>(Owner().GetComponent<engine::AudioSource>());
}

void Snipper::OnFrame() {
    Mini::DragGame::ReleaseOnPointerUp(*this);
    const engine::Body2D* body = mBody.Get();
    const float speed = body ? body->AngularVelocity() : 0;
    const float pitch = Pitch(speed);
    if (engine::Log::DebugEnabled()) {
        // A stack buffer: the line costs no allocation even while it is read.
        char line[64];
        std::snprintf(line, sizeof line, "FidgetSpinner pitch=%.3f", double(pitch));
        engine::Log::Debug(line);
    }
    if (engine::AudioSource* audio = mAudio.Get()) {
        audio->SetPitch(pitch);
        const float volume = Volume(speed, mFullVolumeSpeed);
        audio->SetVolume(volume);
        if (volume <= 0) {
            if (audio->IsPlaying()) audio->Stop();
        } else if (!audio->IsPlaying()) {
            // Reached only while the loop is idle; a whirr already playing just has its pitch and
            // volume changed.
            audio->Play();
        }
    }
    if (engine::SpriteRenderer* blur = mBlur.Get()) {
        const float span = mBlurFull - mBlurFrom;
        // With the default limits, 900 degrees a second gives (900 - 300) / 1200 = 0.5, and so an
        // alpha of 0.45.
        const float t = span > 0 ? (std::fabs(speed) - mBlurFrom) / span : 1;
        engine::Color c = blur->GetColor();
        // The finite check comes before the clamp because std::clamp would let NaN through.
        c.a = std::clamp(std::isfinite(t) ? t : 0.0f, 0.0f, 1.0f) * mBlurAlpha;
        blur->SetColor(c);
    }
}

}  // namespace MiniFidgetSpinner
