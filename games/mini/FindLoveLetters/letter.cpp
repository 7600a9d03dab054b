/*
 * Marks an envelope as the love letter or an ordinary one, gives it a random picture and makes its
 * paper sounds. Game calls SetIsLoveLetter on each fresh envelope and then reads the chosen sprite
 * for the tip. Rustle and the contact handler share the envelope's AudioSource.
 */
#include "games/mini/FindLoveLetters/letter.h"

#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/core/reflection.h"
#include "engine/render/sprite_renderer.h"
#include "games/mini/drag/contact_sound.h"
#include "games/mini/drag/drag_game.h"
#include "support/utils.h"

namespace FindLoveLetters {

void Letter::SetIsLoveLetter(bool isHeart) {
    mIsLoveLetter = isHeart;
    if (engine::SceneObject* heart = mHeart.Get()) heart->SetActive(isHeart);
    RandomLetter();
}

// Indexes the list with a draw from 0 to count - 1; an empty list has no valid index, so it
// returns before drawing.
void Letter::RandomLetter() {
    if (mLetterSpriteList.empty()) return;
    const int count = static_cast<int>(mLetterSpriteList.size());
    // Outside the shell (a bench, a test without the managers) the engine's generator stands in.
    const int index =
        App::Utils::instance ? App::Utils::instance->GetRandomInt(count) : GetRandom().Below(count);
    mLetterSprite = mLetterSpriteList[static_cast<size_t>(index)];
    if (auto* renderer = Owner().GetComponent<engine::SpriteRenderer>())
        renderer->SetSprite(mLetterSprite);
}

void Letter::Rustle() {
    if (auto* source = Owner().GetComponent<engine::AudioSource>()) {
        // Set on each pick-up because contact knocks use the same source, and full volume must not
        // depend on what they left.
        source->SetVolume(1);
        source->Play();
    }
}

void Letter::OnFrame() {
    Mini::DragGame::ReleaseOnPointerUp(*this);
}

void Letter::OnContactBegin(const engine::Contact2D& contact) {
    Mini::ContactSound::Knock(Owner().GetComponent<engine::AudioSource>(),
                              Mini::ContactSound::Speed(contact));
}

void Letter::Register() {
    engine::TypeRegistry::Global()
        .Add<Letter>("FindLoveLetters.Letter")
        .Field("mLetterSpriteList", &Letter::mLetterSpriteList)
        .Field("mHeart", &Letter::mHeart)
        .Field("mLetterSprite", &Letter::mLetterSprite)
        .Field("mIsLoveLetter", &Letter::mIsLoveLetter)
        .Method("RandomLetter", &Letter::RandomLetter);
}

}  // namespace FindLoveLetters
