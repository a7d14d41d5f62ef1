/*
 * Forwards calls to the mixer under the voice number taken at construction and given back at
 * destruction. With no mixer or a negative voice, commands do nothing and queries answer false or
 * 0. Volume, pan and depth are also stored here, before that check, so their getters return the
 * last value set even on a silent channel.
 */
#include "platform/audio/TChannel.h"

#include "platform/audio/TMixer.h"
#include "platform/audio/TSound.h"

TChannel::TChannel(TMixer* mixer) : mixer_(mixer) {
    if (mixer_)
        voice_ = mixer_->AllocVoice();
}

TChannel::~TChannel() {
    if (mixer_ && voice_ >= 0)
        mixer_->FreeVoice(voice_);
}

void TChannel::PlaySound(std::shared_ptr<const TSound> sound, bool paused) {
    // A null sound returns before the mixer is called, so it does not stop what the voice is
    // playing.
    if (!mixer_ || voice_ < 0 || !sound)
        return;
    // Read first, since the order of arguments is unspecified and the move below could empty the
    // pointer before it is used.
    bool loop = sound->IsLooping();
    mixer_->PlaySound(voice_, std::move(sound), loop, paused);
}

void TChannel::PlayStream(std::shared_ptr<TOggStream> stream, bool paused) {
    if (!mixer_ || voice_ < 0 || !stream)
        return;
    mixer_->PlayStream(voice_, std::move(stream), paused);
}

void TChannel::Stop() {
    if (mixer_ && voice_ >= 0)
        mixer_->Stop(voice_);
}

void TChannel::SetPaused(bool paused) {
    if (mixer_ && voice_ >= 0)
        mixer_->SetPaused(voice_, paused);
}

void TChannel::SetVolume(float volume) {
    volume_ = volume;
    if (mixer_ && voice_ >= 0)
        mixer_->SetVolume(voice_, volume);
}

void TChannel::SetPan(float pan) {
    pan_ = pan;
    if (mixer_ && voice_ >= 0)
        mixer_->SetPan(voice_, pan);
}

void TChannel::SetDepth(float depth) {
    depth_ = depth;
    if (mixer_ && voice_ >= 0)
        mixer_->SetDepth(voice_, depth);
}

bool TChannel::Playing() const {
    return mixer_ && voice_ >= 0 && mixer_->IsPlaying(voice_);
}

bool TChannel::IsPaused() const {
    return mixer_ && voice_ >= 0 && mixer_->IsPaused(voice_);
}

uint64_t TChannel::GetPosition() const {
    return mixer_ && voice_ >= 0 ? mixer_->GetPosition(voice_) : 0;
}
