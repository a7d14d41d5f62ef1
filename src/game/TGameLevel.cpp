/*
 * Runs a level as a list of waves and a countdown. currentWave counts from 1, with 0 meaning that
 * none has begun; Update() starts the first wave, updates the current one and moves on once it is
 * complete. Random generation draws children from the possible slots, kinds and amounts, so those
 * must be filled in before waves are generated. Start() must come before the time left is read,
 * because the countdown is measured from the moment it stores.
 */
#include "game/TGameLevel.h"

#include <algorithm>
#include <climits>

#include "game/GameTime.h"
#include "game/TAssets.h"
#include "game/TGameLevelWave.h"
#include "game/TSweetReceiver.h"
#include "platform/os/OsProcess.h"
#include "platform/os/OsRandom.h"

namespace {

std::string JoinInts(const std::vector<int>& values) {
    std::string text;
    for (size_t i = 0; i < values.size(); ++i) {
        if (i > 0)
            text += ",";
        text += std::to_string(values[i]);
    }
    return text;
}

int ClampToInt(int64_t value) {
    return static_cast<int>(std::clamp<int64_t>(value, INT_MIN, INT_MAX));
}

// An entry of a list picked uniformly by index; the list must not be empty.
int PickEntry(const std::vector<int>& list) {
    return list[static_cast<size_t>(os::Rand(0, static_cast<int>(list.size()) - 1))];
}

} // namespace

// Restores the full allowance, which drops earlier penalties. The waves stay as they are, so
// children already removed from them do not return.
void TGameLevel::Reset() {
    currentWave = 0;
    timeToSatisfyLeft = timeToSatisfy;
}

void TGameLevel::Start() {
    Reset();
    timeStarted = GameTime::MilliSecs();
}

int TGameLevel::GetTimeAtBegin() const {
    return timeToSatisfy;
}

// timeToSatisfyLeft is the allowance after penalties, not a value that ticks down. With 120000
// allowed, a start at 5000 and the clock at 35000, 90000 ms remain.
int TGameLevel::GetTimeLeft() const {
    // In 64 bits: the allowance minus the time gone may leave the int range
    // either way for extreme allowances or a clock that went back.
    const int64_t left = static_cast<int64_t>(timeToSatisfyLeft) - (GameTime::MilliSecs() - timeStarted);
    return ClampToInt(std::max<int64_t>(0, left));
}

void TGameLevel::AddTimeLeft(int seconds) {
    timeToSatisfyLeft =
        ClampToInt(static_cast<int64_t>(timeToSatisfyLeft) + static_cast<int64_t>(seconds) * 1000);
}

int TGameLevel::GetCurrentWaveNumber() const {
    return currentWave;
}

int TGameLevel::GetWaveCount() const {
    return static_cast<int>(waves.size());
}

TGameLevel::WavePtr TGameLevel::GetCurrentWave() const {
    if (currentWave < 1 || currentWave > GetWaveCount())
        return nullptr;
    return waves[static_cast<size_t>(currentWave - 1)];
}

// Having no current wave counts as not completed, which keeps a level that has not begun from
// passing as complete.
int TGameLevel::CompletedCurrentWave() const {
    WavePtr wave = GetCurrentWave();
    return wave && wave->IsComplete() ? 1 : 0;
}

int TGameLevel::HasNextWave() const {
    return currentWave < GetWaveCount() ? 1 : 0;
}

int TGameLevel::IsComplete() const {
    return CompletedCurrentWave() && !HasNextWave() ? 1 : 0;
}

int TGameLevel::AddWave(const WavePtr& wave) {
    os::Print("  GameLevel.AddWave: " + std::to_string(GetWaveCount() + 1));
    waves.push_back(wave);
    return 1;
}

int TGameLevel::StartNextWave() {
    os::Print("  GameLevel.StartNextWave: current wave: " + std::to_string(currentWave) + "/" +
              std::to_string(GetWaveCount()));
    if (!HasNextWave()) {
        // Reached when the list is used up, for example at the first Update() of a level without
        // prepared waves. A level already complete when Update() is called returns there and gets
        // no further wave.
        if (randomWaves == 1)
            GenerateRandomWave(0, 0);
        if (!HasNextWave())
            return 0;
    }
    currentWave += 1;
    WavePtr wave = GetCurrentWave();
    // AddWave() stores its pointer unchecked, so a null entry comes to light here.
    if (!wave)
        os::FatalError("StartNextWave called without new current wave");
    wave->Reset();
    wave->Start();
    return 1;
}

TGameLevel::ReceiverPtr TGameLevel::CreateReceiver(const std::shared_ptr<TSprite>& sprite,
                                                   const std::vector<int>& sweetIDs,
                                                   const std::vector<int>& amounts) {
    auto receiver = std::make_shared<TSweetReceiver>();
    receiver->Init(sprite);
    receiver->AddNeededSweets(sweetIDs, amounts);
    return receiver;
}

TGameLevel::ReceiverPtr TGameLevel::CreateRandomReceiver() {
    const std::shared_ptr<TSprite> sprite = GetReceiverSprite(os::Rand(1, 3) - 1);
    const int count = possibleSweetAmounts.empty() ? os::Rand(1, 2) : PickEntry(possibleSweetAmounts);

    std::vector<int> kinds;
    std::vector<int> amounts;
    // Without kinds to choose from the child wants nothing and leaves at once.
    if (!possibleSweetIDs.empty()) {
        for (int i = 0; i < count; ++i) {
            // Each kind is drawn on its own and may repeat, and the two lists stay equally long: a
            // count of 3 can give kinds 2, 2, 1 with amounts 1, 1, 1.
            kinds.push_back(PickEntry(possibleSweetIDs));
            amounts.push_back(1);
        }
    }
    os::Print("    creating random receiver: needed: " + JoinInts(kinds) + "  count: " + JoinInts(amounts));
    return CreateReceiver(sprite, kinds, amounts);
}

// The null placeholders keep list position k - 1 tied to slot k; AddReceivers() skips them because
// the mask holds 0 at the same position.
void TGameLevel::AddSubWaveToWave(TGameLevelWave& wave) {
    std::vector<ReceiverPtr> receivers;
    for (size_t i = 0; i < possibleSlots.size(); ++i)
        receivers.push_back(possibleSlots[i] != 0 ? CreateRandomReceiver() : nullptr);
    wave.AddReceivers(receivers, std::vector<int>(possibleSlots.begin(), possibleSlots.end()));
}

// The loop includes subWaves itself, so 0 still gives one child per open slot. With four open
// slots, 2 sub-waves and 1 flexible child make 3 * 4 + 1 = 13 children.
int TGameLevel::GenerateRandomWave(int subWaves, int flexibleReceivers) {
    os::Print("  GameLevel.GenerateRandomWave");
    auto wave = std::make_shared<TGameLevelWave>();
    for (int i = 0; i <= subWaves; ++i)
        AddSubWaveToWave(*wave);
    for (int i = 0; i < flexibleReceivers; ++i)
        wave->AddReceiver(CreateRandomReceiver(), TGameLevelWave::SLOT_FLEXIBLE);
    AddWave(wave);
    return 1;
}

void TGameLevel::Update() {
    if (IsComplete())
        return;
    if (currentWave == 0) {
        os::Print("  GameLevel.Update: Begin with first wave...");
        StartNextWave();
    }
    // Tested before the wave is updated, so a wave that finishes during this call is followed by
    // the next one on the following call.
    if (CompletedCurrentWave())
        StartNextWave();
    if (WavePtr wave = GetCurrentWave()) {
        wave->Update();
        if (wave->IsComplete())
            os::Print("  GameLevel.Update: Finished wave.");
    }
    if (IsComplete())
        os::Print("  GameLevel.Update: Finished level.");
}

void TGameLevel::Render() {
    WavePtr wave = GetCurrentWave();
    if (!wave)
        return;
    // Index 0 is the child at the door; those queued behind it are not drawn.
    for (int slot = 1; slot <= TGameLevelWave::SLOT_COUNT; ++slot) {
        ReceiverPtr receiver = wave->GetReceiver(slot, 0);
        if (receiver && !receiver->HasState(TSweetReceiver::STATE_WAITING | TSweetReceiver::STATE_FINISHED))
            receiver->Render(0, 0);
    }
}

TGameLevel::ReceiverPtr TGameLevel::GetReceiver(int slot, int index) const {
    WavePtr wave = GetCurrentWave();
    return wave ? wave->GetReceiver(slot, index) : nullptr;
}

std::shared_ptr<TSprite> TGameLevel::GetReceiverSprite(int index) {
    const std::vector<std::shared_ptr<TSprite>>& sprites = TAssets::GetInstance()->sweetReceiverSprites;
    if (index < 0 || index >= static_cast<int>(sprites.size()))
        return nullptr;
    return sprites[static_cast<size_t>(index)];
}
