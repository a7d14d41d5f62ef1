#pragma once
// The play screen: hosts the game controller, advances the game clock, and
// hands over to the game-over screen when the countdown has run out.
#include "myapp/TGameScreen.h"

class TScreenInGame : public TGameScreen {
public:
    static const TTypeInfo& TypeInfo();
    const TTypeInfo& GetTypeInfo() const override { return TypeInfo(); }

    // Restarts the profile's current level from the beginning of its start
    // sequence.
    void PrepareStart() override;
    void Update() override;
    void Render() override;
    void ExtraRender() override {}
};
