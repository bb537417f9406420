#pragma once

#include <memory>
#include <utility>

namespace m3 {

class BattleManager;
class BattlePoolManager;
class GameDirector;

// BattleViewContext: what a battle view or element control uses of its battle, handed to it when
// it is made, so no view looks its battle up by itself. The battle makes one per battle; the
// battle and its pools clear their entry at the end of their release, so a view left over from a
// battle finds none, as it would outside one. Views and controls share it (a shared pointer):
// a view that outlives its battle still reads a live record. Main thread.
struct BattleViewContext {
    BattleManager* battle = nullptr;     // the board: the element root, the view registry, particles
    BattlePoolManager* pools = nullptr;  // spawns and despawns every battle object
    // The engine's director of the calling thread's engine context: a restart's exitGame makes a
    // new one, so it is asked for at each use rather than kept.
    GameDirector& director() const;
};

using BattleViewContextPtr = std::shared_ptr<const BattleViewContext>;

// The context of views made outside any battle: every service none.
const BattleViewContextPtr& NoBattleViewContext();

// The context a view or control was handed; none handed reads as outside a battle.
class BattleViewContextUser {
public:
    const BattleViewContext& ViewContext() const { return *context_; }
    // For a step that runs later: it keeps the record and reads its services when it runs.
    const BattleViewContextPtr& SharedViewContext() const { return context_; }
    void SetViewContext(BattleViewContextPtr context) {
        context_ = context ? std::move(context) : NoBattleViewContext();
    }

private:
    BattleViewContextPtr context_ = NoBattleViewContext();
};

}  // namespace m3
