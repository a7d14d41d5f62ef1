#pragma once
// A child in costume at the front door: walks in from below the screen, waits
// for its list of sweets while growing impatient window by window, and walks
// off once every wish is fulfilled. Events of play go to the game through
// TGameBase::GetInstance().
#include <cstdint>
#include <memory>
#include <vector>

#include "game/TGameEntity.h"

class TColor;
class TGameTimeIntervalTimer;
class TImage;
class TSprite;

class TSweetReceiver : public TGameEntity {
public:
    static const TTypeInfo& TypeInfo();
    const TTypeInfo& GetTypeInfo() const override { return TypeInfo(); }

    using Ptr = std::shared_ptr<TSweetReceiver>;

    static constexpr int STATE_NONE = 0;
    static constexpr int STATE_WAITING = 1;
    static constexpr int STATE_RECEIVING = 2;
    static constexpr int STATE_MOVING_IN = 4;
    static constexpr int STATE_MOVING_OUT = 8;
    static constexpr int STATE_FINISHED = 16;
    static constexpr int STATE_BECAME_IMPATIENT = 32;

    // Size of a child drawn without a sprite.
    static constexpr float DEFAULT_SIZE = 150.0f;
    // The wish picture and the sweets in it.
    static constexpr int NEEDED_GRAPHIC_SIZE = 120;
    static constexpr int NEEDED_GRAPHIC_MAX_SWEETS = 4;
    static constexpr float NEEDED_SWEET_SCALE = 66.0f / 256.0f;
    // Distance of the door line above the bottom of the designed screen.
    static constexpr float DOOR_LINE_OFFSET = 270.0f;
    // Below the screen, where a child that walked off ends.
    static constexpr float LEAVE_OFFSET = 20.0f;
    static constexpr float MOVE_OUT_SPEED = 400.0f;
    // A sweet it does not want shakes its head: a few quick sideways swings
    // that die away.
    static constexpr int SHAKE_DURATION = 450;
    static constexpr float SHAKE_AMPLITUDE = 14.0f;

    TSweetReceiver();

    virtual TSweetReceiver& Init(const std::shared_ptr<TSprite>& sprite);
    virtual void Reset();
    virtual void ReceiveSweet(int sweetID);
    virtual int IsWaiting() const;
    virtual int IsImpatient();
    virtual int IsCompleted() const;
    virtual TSweetReceiver& SetTarget(float x, float y);
    virtual void MoveIn();
    virtual void MoveOut();
    virtual void FinishMovement();
    // A negative position (or one past the end) appends.
    virtual int AddNeededSweet(int sweetID, int amount, int position);
    virtual int GetNeededSweetsCount() const;
    virtual int HasNeededSweetBySweetID(int sweetID) const;
    virtual int GetNeededSweetIndexBySweetID(int sweetID) const;
    virtual int RemoveFirstNeededSweetBySweetID(int sweetID);
    virtual int RemoveNeededSweet(int index);
    // A missing amount counts as 1.
    virtual TSweetReceiver& AddNeededSweets(const std::vector<int>& sweetIDs,
                                            const std::vector<int>& amounts);
    virtual void _DrawNeededSweet(int sweetID, float x, float y);
    virtual void CreateNeededSweetsGraphic();
    virtual void Die();
    virtual void Finish();
    // A sweet nobody here wants was dropped on it: it shakes.
    virtual void Refuse();
    // The sideways offset of the shake at game time `now`; 0 outside it.
    float GetShakeOffset(int64_t now) const;
    virtual int Start();

    int DropEntity(const TGameEntity::Ptr& entity, int x, int y) override;
    int TryDropEntity(TGameEntity* entity) override;
    void Update() override;
    void Render(float x, float y, const AlignRef& alignment = nullptr) override;

    // The walking velocity: pulsed like steps while walking in or out, plain
    // at the target. Hides the plain TEntity accessor on purpose.
    TVec2D GetVelocity();
    // Moves by the pulsed velocity and stops exactly at the target.
    void Move();

    // The kind's colour and picture from the asset catalogue.
    virtual std::shared_ptr<TColor> GetSweetColor(int sweetID) const;
    virtual std::shared_ptr<TSprite> GetSweetSprite(int sweetID) const;

    // The door line, H - 270 in the designed screen.
    static float GetDoorLineY();
    static float GetDesignedHeight();

    std::shared_ptr<TSprite> sprite;
    std::shared_ptr<TVec2D> target;
    int64_t moveModeTime = 0;
    std::shared_ptr<TGameTimeIntervalTimer> impatienceTimer;
    int impatienceLevel = 0;
    std::vector<int> neededSweetIDs;
    std::shared_ptr<TImage> neededSweetsGraphic;
    int recreateNeededSweetsGraphic = 0;
    int randomNumber = 0;
    // Game time the last shake began; -1: none.
    int64_t refusedTime = -1;

private:
    void _MarkNeededSweetsGraphic() { recreateNeededSweetsGraphic = 1; }
    std::shared_ptr<TSweetReceiver> _Self();
};
