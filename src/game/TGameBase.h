#pragma once
// What gameplay entities see of the game controller: where a dropped sweet
// lands, and the callbacks of play. One shared instance per process; the
// controller installs itself, until then a do-nothing instance answers.
#include <cstdint>
#include <memory>

class TGameEntity;

class TGameBase {
public:
    virtual ~TGameBase() = default;

    static std::shared_ptr<TGameBase> GetInstance();
    // Null puts the do-nothing instance back.
    static void SetInstance(const std::shared_ptr<TGameBase>& game);

    virtual TGameBase* Initialize() { return this; }
    // The entity a sweet released at its current place would be dropped onto.
    virtual std::shared_ptr<TGameEntity> FindDropSweetTarget(TGameEntity* /*sweet*/) { return nullptr; }
    virtual int Render() { return 0; }
    virtual int Update() { return 0; }
    virtual int IsGameOver() { return 0; }
    virtual int onFinishLevel() { return 0; }
    virtual int onStartLevel() { return 0; }
    virtual int onFinishReceiver(TGameEntity* /*receiver*/) { return 0; }
    virtual int onReceiverBecameImpatient(TGameEntity* /*receiver*/) { return 0; }
    virtual int onReceiverReceivesSweet(TGameEntity* /*receiver*/, int /*sweetID*/) { return 0; }
};
