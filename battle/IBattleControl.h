#pragma once

#include "engine/blocks/ItemTypeEnum.h"
#include "engine/core/MsgBase.h"

namespace m3 {

// IBattleControl: the five life-cycle calls the battle controller sends every control of a
// battle, in its list order.
class IBattleControl {
public:
    virtual ~IBattleControl() = default;

    virtual void ReadyToDrawElement() = 0;  // each time the board's elements are about to be drawn
    virtual void GameStart() = 0;           // each time play begins (again after a restart)
    virtual void GameOver() = 0;            // each time play ends, won or lost
    virtual void Release() = 0;             // once, when the battle is left; nothing arrives after it
    virtual void GameRestart() = 0;         // the level restarts in place; the control stays registered

protected:
    IBattleControl() = default;
    IBattleControl(const IBattleControl&) = default;
    IBattleControl& operator=(const IBattleControl&) = default;
};

// IBattleSingletonControl: marks a control class with one instance, made by its CreateInstance.
class IBattleSingletonControl {
public:
    virtual ~IBattleSingletonControl() = default;

protected:
    IBattleSingletonControl() = default;
};

// IBattleMsgControl: a control that serves one engine message kind.
class IBattleMsgControl {
public:
    virtual ~IBattleMsgControl() = default;
    virtual MsgDispatchType MsgType() const = 0;

protected:
    IBattleMsgControl() = default;
};

// IBattleElementControl: a control that serves one engine item kind; the controller keeps it in
// its map under that kind.
class IBattleElementControl {
public:
    virtual ~IBattleElementControl() = default;
    virtual ItemTypeEnum ItemType() const = 0;

protected:
    IBattleElementControl() = default;
};

}  // namespace m3
