/*
 * Keeps a queue of children for each of the four door places and a reserve of flexible ones that
 * can go to any place. The front of a queue is the active child: Update() fills empty places from
 * the reserve, starts waiting fronts, updates them and moves those completed and dead into the
 * history. Removing a front lets the next in line take over. The wave is complete once its queues
 * and the reserve are empty.
 */
#include "game/TGameLevelWave.h"

#include "game/TSweetReceiver.h"
#include "platform/os/OsProcess.h"

// Gives access to the wave's own list, so changes through the pointer take effect directly. An
// unknown slot yields null, which callers must test for.
std::vector<TGameLevelWave::ReceiverPtr>* TGameLevelWave::GetSlotList(int slot) {
    switch (slot) {
    case 1:
        return &receiversSlot1;
    case 2:
        return &receiversSlot2;
    case 3:
        return &receiversSlot3;
    case 4:
        return &receiversSlot4;
    case SLOT_FLEXIBLE:
        return &receiversFlexible;
    default:
        return nullptr;
    }
}

// Shares the switch of the other overload; the list is handed back as const, so nothing is changed
// through the cast.
const std::vector<TGameLevelWave::ReceiverPtr>* TGameLevelWave::GetSlotList(int slot) const {
    return const_cast<TGameLevelWave*>(this)->GetSlotList(slot);
}

int* TGameLevelWave::_HistoryCounter(int slot) {
    switch (slot) {
    case 1:
        return &receiversHistorySlot1Count;
    case 2:
        return &receiversHistorySlot2Count;
    case 3:
        return &receiversHistorySlot3Count;
    case 4:
        return &receiversHistorySlot4Count;
    case SLOT_FLEXIBLE:
        return &receiversHistoryFlexibleCount;
    default:
        return nullptr;
    }
}

int TGameLevelWave::Reset() {
    return 1;
}

// Starts the front children only. Those behind them are started by Update() when they reach the
// front and are still waiting.
int TGameLevelWave::Start() {
    for (int slot = 1; slot <= SLOT_COUNT; ++slot)
        StartReceiver(slot);
    return 1;
}

int TGameLevelWave::StartReceiver(int slot) {
    ReceiverPtr receiver = GetReceiver(slot, 0);
    if (!receiver)
        return 0;
    // Slot 1 stands at x = 400 and slot 4 at x = 1300. The position is set before Start(), so the
    // child is already at its place when that runs.
    receiver->area.SetXY(static_cast<float>(slot * 300 + 100),
                         TSweetReceiver::GetDesignedHeight() + TSweetReceiver::LEAVE_OFFSET);
    receiver->Start();
    return 1;
}

int TGameLevelWave::GetFlexibleReceiversLeftCount() const {
    return static_cast<int>(receiversFlexible.size());
}

int TGameLevelWave::GetSlotReceiversLeftCount(int slot) const {
    const std::vector<ReceiverPtr>* list = GetSlotList(slot);
    return list ? static_cast<int>(list->size()) : 0;
}

// The reserve counts against each slot, because a flexible child may still be sent there; an empty
// queue alone is not enough.
int TGameLevelWave::IsSatisfiedSlot(int slot) const {
    return GetFlexibleReceiversLeftCount() == 0 && GetSlotReceiversLeftCount(slot) == 0 ? 1 : 0;
}

int TGameLevelWave::IsComplete() const {
    for (int slot = 1; slot <= receiverSlots; ++slot)
        if (!IsSatisfiedSlot(slot))
            return 0;
    return 1;
}

TGameLevelWave::ReceiverPtr TGameLevelWave::GetReceiver(int slot, int index) const {
    const std::vector<ReceiverPtr>* list = GetSlotList(slot);
    if (!list || index < 0 || index >= static_cast<int>(list->size()))
        return nullptr;
    return (*list)[static_cast<size_t>(index)];
}

TGameLevelWave::ReceiverPtr TGameLevelWave::RemoveReceiver(int slot, int index) {
    std::vector<ReceiverPtr>* list = GetSlotList(slot);
    if (!list || index < 0 || index >= static_cast<int>(list->size()))
        return nullptr;
    ReceiverPtr receiver = (*list)[static_cast<size_t>(index)];
    // The later entries move down by one, so after removing index 0 the next child is the front.
    list->erase(list->begin() + index);
    return receiver;
}

int TGameLevelWave::SetReceiver(const ReceiverPtr& receiver, int slot, int index) {
    std::vector<ReceiverPtr>* list = GetSlotList(slot);
    if (!list || index < 0)
        return 0;
    // Gaps are filled with null: index 2 on an empty list leaves 0 and 1 null, and GetReceiver()
    // then reports no child for them.
    if (index >= static_cast<int>(list->size()))
        list->resize(static_cast<size_t>(index) + 1);
    (*list)[static_cast<size_t>(index)] = receiver;
    return 1;
}

void TGameLevelWave::AddReceiver(const ReceiverPtr& receiver, int slot) {
    if (std::vector<ReceiverPtr>* list = GetSlotList(slot))
        list->push_back(receiver);
}

// The position in the list decides the slot, and a mask entry of 0 skips it: {0, 1, 1, 0} fills
// slots 2 and 3. Positions beyond the end of the mask count as open.
void TGameLevelWave::AddReceivers(const std::vector<ReceiverPtr>& receivers,
                                  const std::vector<int>& slotMask) {
    for (size_t k = 1; k <= receivers.size(); ++k)
        if (slotMask.size() < k || slotMask[k - 1] != 0)
            AddReceiver(receivers[k - 1], static_cast<int>(k));
}

void TGameLevelWave::BackupRemovedReceiver(const ReceiverPtr& receiver, int slot) {
    int* counter = _HistoryCounter(slot);
    if (!counter)
        return;
    // The slot's own counter keeps keys apart: slot 2 with its counter at 0 stores under "2_0",
    // and the next one under "2_1".
    receiversHistory[std::to_string(slot) + "_" + std::to_string(*counter)] = receiver;
    ++*counter;
}

void TGameLevelWave::Update() {
    if (!receiversFlexible.empty()) {
        // Hands out at most one child per empty place, lowest slot first. The reserve is tested
        // again each round because the removal below may have emptied it.
        for (int slot = 1; slot <= SLOT_COUNT && !receiversFlexible.empty(); ++slot) {
            if (GetReceiver(slot, 0))
                continue;
            ReceiverPtr flexible = RemoveReceiver(SLOT_FLEXIBLE, 0);
            os::Print("    GameLevelWave: using flexible for slot " + std::to_string(slot) +
                      "   flexible receivers left: " + std::to_string(GetFlexibleReceiversLeftCount()));
            SetReceiver(flexible, slot, 0);
            // A flexible child is recorded when it leaves the reserve and again under its slot
            // when it leaves the door.
            BackupRemovedReceiver(flexible, SLOT_FLEXIBLE);
        }
    }

    for (int slot = 1; slot <= SLOT_COUNT; ++slot) {
        // Held here: the receiver may leave its list during its own update.
        ReceiverPtr receiver = GetReceiver(slot, 0);
        if (!receiver)
            continue;
        // A child that has just become the front is started and updated in the same pass.
        if (receiver->IsWaiting())
            StartReceiver(slot);
        receiver->Update();
        // Both conditions are needed: a completed child that is still alive keeps its place, and
        // the next in the queue has to wait for it.
        if (receiver->IsCompleted() && receiver->IsDead()) {
            RemoveReceiver(slot, 0);
            BackupRemovedReceiver(receiver, slot);
        }
    }
}
