#pragma once
// One envelope of the love-letter pile: a piece of the drag pattern (it lets go of the finger's
// drag joint on the pointer release) with a picture drawn from mLetterSpriteList.
//
// SetIsLoveLetter(isHeart) marks the envelope, shows mHeart only on the love letter, then picks
// the picture (RandomLetter: mLetterSpriteList[GetRandomInt(count)] from the shared random
// source, shown by the envelope's own SpriteRenderer). The love letter draws its picture the same
// way, so other envelopes may look like it; only the heart tells it apart.
//
// Sound: Rustle() plays the envelope's own AudioSource (paper) when the finger picks it up, and a
// contact with a wall rustles it by the knock rule (Mini::ContactSound::Knock), so envelopes that
// merely settle stay quiet.

#include <memory>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "engine/core/scene_object.h"
#include "engine/render/sprite.h"

namespace FindLoveLetters {

class Letter : public engine::Behaviour {
public:
    // The envelope pictures to choose from (filled on the template).
    std::vector<std::shared_ptr<engine::Sprite>> mLetterSpriteList;
    // The heart shown on the love letter only.
    engine::Ref<engine::SceneObject> mHeart;
    // This envelope's picture, chosen by RandomLetter; null until then.
    std::shared_ptr<engine::Sprite> mLetterSprite;
    bool mIsLoveLetter = false;

    void SetIsLoveLetter(bool isHeart);
    // Picks the picture. With an empty list nothing is chosen and the renderer keeps its own.
    void RandomLetter();
    const std::shared_ptr<engine::Sprite>& GetLetterSprite() const { return mLetterSprite; }
    bool IsLoveLetter() const { return mIsLoveLetter; }
    // The paper sound of an envelope picked up, at full volume.
    void Rustle();

    void OnFrame() override;
    void OnContactBegin(const engine::Contact2D& contact) override;

    static void Register();
};

}  // namespace FindLoveLetters
