#pragma once

#include "engine/blocks/BlockMemory.h"
#include "engine/blocks/MyElement.h"
#include "engine/core/BoardRevision.h"
#include "engine/core/CoordinateInt.h"
#include "engine/core/MatchVec2.h"

#include <concepts>
#include <cstdint>
#include <optional>
#include <vector>

namespace m3 {

class MatchConfig;
class MatchUUIDCreator;
template <class T>
class BlockRef;

// ---- State enumerations of everything on a cell ----

enum class BlockTypeEnum : std::int32_t {
    Block_None = 0,
    Block_Pieces = 1,
    Block_Item = 2,
};

enum class MatchState : std::int32_t {
    MatchState_None = 0,       // at rest
    MatchState_Matching = 1,   // being removed
    MatchState_MatchOver = 2,  // removal finished, waiting to be taken off the board
};

enum class MatchRecoverState : std::int32_t {
    MatchRecover_None = 0,
    MatchRecover_Ing = 1,  // hit but not removed; reacting to the hit
};

enum class DropState : std::int32_t {
    DropState_None = 0,
    DropState_Dropping = 1,
};

enum class DropType : std::int32_t {
    DropType_None = 0,
    DropType_Vertical = 1,
    DropType_SlantLeft = 2,
    DropType_SlantRight = 3,
};

void wakeBlock(BlockBase& block);  // lists the block in the installed context's woken blocks

// StateField: a match-state field of a block (match, recover, combining). Like a Tracked field
// on the match-state channel (see BoardRevision.h), and a change of value also lists its block
// among the context's woken blocks, so the timer passes visit only blocks whose state moved.
template <class T>
class StateField {
public:
    StateField(BlockBase* owner, T value) : owner_(owner), value_(value) {}
    StateField(const StateField&) = default;  // code that takes a field by value gets its value
    StateField& operator=(const StateField& other) { return *this = other.value_; }

    constexpr operator T() const { return value_; }  // NOLINT: reads like the plain field
    template <class U>
    requires(!std::same_as<U, T>) constexpr explicit operator U() const { return static_cast<U>(value_); }
    T get() const { return value_; }

    StateField& operator=(T value) {
        if (!(value == value_)) {
            value_ = value;
            board_revision::bump(BoardChannel::MatchStates);
            if constexpr (std::same_as<T, bool>) {
                if (value) {
                    board_revision::noteCombineStart();  // BeInCombining, the one flag field
                }
            }
            wakeBlock(*owner_);
        }
        return *this;
    }

private:
    BlockBase* owner_;
    T value_;
};

// BlockBase: the common record of everything that stands on a board cell, pieces and items.
// Match resolution and the drop models change these fields every frame; the board model owns
// the objects (unique_ptr) and others refer to them through BlockRef. Not copyable: a block is
// an identity with an object id.
//
// Several fields carry the name of their enumeration (MatchState, DropState, DropType ...):
// inside derived classes spell the type m3::MatchState; MatchState::MatchState_None still
// names the enumerator, since a name before :: never finds a data member.
class BlockBase {
public:
    explicit BlockBase(MatchUUIDCreator& uuidCreator);  // takes a fresh object id
    virtual ~BlockBase();
    BlockBase(const BlockBase&) = delete;
    BlockBase& operator=(const BlockBase&) = delete;

    // Blocks come and go every turn; their memory is recycled (see BlockMemory.h).
    static void* operator new(std::size_t size) { return allocateBlockMemory(size); }
    static void operator delete(void* memory, std::size_t size) { freeBlockMemory(memory, size); }

    // ---- Virtual operations ----
    virtual MyElement ElementType() const { return _elementType; }
    virtual void setElementType(MyElement value) { _elementType = value; }
    virtual std::int32_t ItemLevel() const { return _itemLevel; }
    virtual void setItemLevel(std::int32_t value) { _itemLevel = value; }  // no clamping
    virtual std::uint64_t ObjUUID() const { return objUUID; }
    virtual void setObjUUID(std::uint64_t value) { objUUID = value; }
    // Back to the defaults; keeps the object id, the broken-id records and the match lock.
    virtual void reset();
    virtual void onDelete() {}
    virtual bool isMatchStateNone() const;
    virtual bool isMatchRecoverStateNone() const;
    virtual bool isDropStateNone() const;
    virtual void increaseBeMatchLock() { ++beMatchLockedTimes; }
    virtual void decreaseBeMatchLock() { --beMatchLockedTimes; }
    virtual bool isBeMatchLocked() const { return beMatchLockedTimes > 0; }

    // Whether the current move is straight (not diagonal); the presentation picks its move
    // animation by it. Reads Cof_DropModel from the engine context.
    bool isMoveStraight() const;

    // One hit per match for elements covering several cells: a kind that keeps records (it
    // creates recordBrokenIDList) skips a match whose id it has recorded. Id 0 is never looked
    // up or recorded by the kinds.
    bool checkBrokenIDRepeat(std::uint64_t matchID) const;  // false without a record list
    void recordBrokenID(std::uint64_t matchID);             // nothing without a record list

    // ---- Fields (the default is the value after construction and after reset) ----
    BlockTypeEnum BlockType = BlockTypeEnum::Block_None;  // set by the Pieces / ItemBase constructors
    std::int32_t beMatchLockedTimes = 0;                  // while > 0 an item ignores hits; kept by reset
    // Ids of the matches that already broke this element; present only for multi-cell kinds,
    // which may size it to the hits they take (it grows past that if asked). Kept by reset.
    std::optional<std::vector<std::uint64_t>> recordBrokenIDList;
    std::int32_t brokenIdIndex = -1;  // last recorded entry; -1 none; kept by reset
    // Tracked (see BoardRevision.h): the board scans that keep their last answer read these.
    Tracked<std::int32_t> Column{-1};  // cell; -1 when not on the board
    Tracked<std::int32_t> Row{-1};
    StateField<m3::MatchState> MatchState{this, MatchState::MatchState_None};
    StateField<m3::MatchRecoverState> MatchRecoverState{this, MatchRecoverState::MatchRecover_None};
    Tracked<m3::DropState> DropState{DropState::DropState_None};
    m3::DropType DropType = DropType::DropType_None;  // straight down or diagonal
    CoordinateInt MoveDirection{0, 0};                // unit step of the current move
    CoordinateInt LastMoveDirection{0, 0};            // unit step of the previous move
    float MatchProcessTime = 0.0f;                    // seconds left in MatchState_Matching
    float MatchRecoverTime = 0.0f;                    // seconds left in MatchRecover_Ing
    float OverToDeleteTime = 0.0f;                    // seconds in MatchState_MatchOver before deletion
    float MoveSpeed = 0.0f;                           // world units per second
    bool ArriveTargetPos = false;                     // the mover reached its target cell's point
    float SpeedX = 0.0f;                              // velocity of a diagonal move
    float SpeedY = 0.0f;
    MatchVec2 CurrentPos;         // world units
    std::int32_t Tag = 0;         // 1 while queued to go off by itself
    std::int32_t CustomMark = 0;  // custom mark; 0 none

protected:
    // The engine configuration of the calling thread's context: every block kind reads its times,
    // scores and switches here.
    static const MatchConfig& config();

    Tracked<MyElement> _elementType{MyElement::Ele_Init};  // tracked: read by the ready-line test
    Tracked<std::int32_t> _itemLevel{0};                   // tracked: read by the ready-line test
    std::uint64_t objUUID = 0;

private:
    template <class>
    friend class BlockRef;
    friend class MatchDataPool;
    friend void wakeBlock(BlockBase& block);
    friend class MatchControl;

    // The owning board model's bookkeeping: where it files this block, and whether the block
    // waits for release.
    std::int32_t ownedIndex_ = -1;
    bool releaseQueued_ = false;
    bool woken_ = false;  // listed among its context's woken blocks

    // Its generation moves on when the object dies; BlockRef compares it.
    LifeSlot* lifeSlot_;
    std::uint64_t lifeGeneration_;
};

inline void wakeBlock(BlockBase& block) {
    if (block.woken_) {
        return;
    }
    // Without a context the write counts as stray, and the passes then scan the whole board.
    if (BoardCounters* counters = board_revision::t_counters) {
        counters->woken.push_back(WokenBlock{&block, block.lifeSlot_, block.lifeGeneration_});
        block.woken_ = true;
    }
}

}  // namespace m3
