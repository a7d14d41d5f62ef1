#pragma once
// One crowd of children in front of the four door places: a queue per place
// and a list of flexible children who fill whichever place runs empty first.
// Every child that leaves a list is kept in the history.
#include <map>
#include <memory>
#include <string>
#include <vector>

class TSweetReceiver;

class TGameLevelWave {
public:
    using Ptr = std::shared_ptr<TGameLevelWave>;
    using ReceiverPtr = std::shared_ptr<TSweetReceiver>;

    static constexpr int SLOT_COUNT = 4;
    // The slot number that names the flexible list.
    static constexpr int SLOT_FLEXIBLE = 5;

    virtual ~TGameLevelWave() = default;

    virtual int Reset();
    virtual int Start();
    virtual int StartReceiver(int slot);
    virtual int GetFlexibleReceiversLeftCount() const;
    virtual int GetSlotReceiversLeftCount(int slot) const;
    virtual int IsSatisfiedSlot(int slot) const;
    virtual int IsComplete() const;
    virtual ReceiverPtr GetReceiver(int slot, int index) const;
    virtual ReceiverPtr RemoveReceiver(int slot, int index);
    virtual int SetReceiver(const ReceiverPtr& receiver, int slot, int index);
    virtual void AddReceiver(const ReceiverPtr& receiver, int slot);
    virtual void AddReceivers(const std::vector<ReceiverPtr>& receivers, const std::vector<int>& slotMask);
    virtual void BackupRemovedReceiver(const ReceiverPtr& receiver, int slot);
    virtual void Update();

    // The list of a slot (5 = flexible); null for other numbers.
    std::vector<ReceiverPtr>* GetSlotList(int slot);
    const std::vector<ReceiverPtr>* GetSlotList(int slot) const;

    int receiverSlots = SLOT_COUNT;
    std::vector<ReceiverPtr> receiversSlot1;
    std::vector<ReceiverPtr> receiversSlot2;
    std::vector<ReceiverPtr> receiversSlot3;
    std::vector<ReceiverPtr> receiversSlot4;
    std::vector<ReceiverPtr> receiversFlexible;
    std::map<std::string, ReceiverPtr> receiversHistory;
    int receiversHistorySlot1Count = 0;
    int receiversHistorySlot2Count = 0;
    int receiversHistorySlot3Count = 0;
    int receiversHistorySlot4Count = 0;
    int receiversHistoryFlexibleCount = 0;

private:
    int* _HistoryCounter(int slot);
};
