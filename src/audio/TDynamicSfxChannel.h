#pragma once
// A positional sound channel: volume by distance, pan and depth from where its
// source is relative to the listener, recomputed on every update step.

#include "audio/TSfxChannel.h"

class TSoundSourceElement;
class TSoundSourcePosition;

class TDynamicSfxChannel : public TSfxChannel {
public:
    // The source owns its channels, so the channel only points back at it.
    static std::shared_ptr<TDynamicSfxChannel> CreateDynamicSfxChannel(TSoundSourceElement* source);
    virtual void SetReceiver(std::shared_ptr<TSoundSourcePosition> position) {
        Receiver = std::move(position);
    }
    void AdjustSettings(int isUpdate) override;

    TSoundSourceElement* Source = nullptr;
    std::shared_ptr<TSoundSourcePosition> Receiver;
};
