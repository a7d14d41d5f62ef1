#pragma once
// A timed sequence of waves: the level's parameters (door places in use, the
// kinds and amounts children may want) generate random children and waves;
// the countdown runs on the game clock from Start().
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TGameLevelWave;
class TSprite;
class TSweetReceiver;

class TGameLevel {
public:
    using Ptr = std::shared_ptr<TGameLevel>;
    using WavePtr = std::shared_ptr<TGameLevelWave>;
    using ReceiverPtr = std::shared_ptr<TSweetReceiver>;

    virtual ~TGameLevel() = default;

    virtual void Reset();
    virtual void Start();
    virtual int GetTimeAtBegin() const;
    // Never below 0.
    virtual int GetTimeLeft() const;
    // Negative seconds are penalties.
    virtual void AddTimeLeft(int seconds);
    virtual int GetCurrentWaveNumber() const;
    virtual int GetWaveCount() const;
    virtual WavePtr GetCurrentWave() const;
    virtual int CompletedCurrentWave() const;
    virtual int HasNextWave() const;
    virtual int IsComplete() const;
    virtual int AddWave(const WavePtr& wave);
    virtual int StartNextWave();
    virtual ReceiverPtr CreateReceiver(const std::shared_ptr<TSprite>& sprite,
                                       const std::vector<int>& sweetIDs, const std::vector<int>& amounts);
    virtual ReceiverPtr CreateRandomReceiver();
    virtual void AddSubWaveToWave(TGameLevelWave& wave);
    virtual int GenerateRandomWave(int subWaves, int flexibleReceivers);
    virtual void Update();
    virtual void Render();
    virtual ReceiverPtr GetReceiver(int slot, int index) const;
    // A child picture of the asset catalogue (0 witch, 1 mummy, 2 werewolf);
    // null when it has none.
    virtual std::shared_ptr<TSprite> GetReceiverSprite(int index);

    int randomWaves = 1;
    std::string name;
    std::vector<WavePtr> waves;
    int currentWave = 0;
    std::array<int, 4> possibleSlots{1, 1, 1, 1};
    std::vector<int> possibleSweetIDs;
    std::vector<int> possibleSweetAmounts;
    int timeToSatisfy = 120000;
    int timeToSatisfyLeft = 120000;
    int64_t timeStarted = 0;
};
