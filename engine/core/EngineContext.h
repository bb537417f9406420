#pragma once

#include "engine/core/BoardGlobals.h"
#include "engine/core/BoardRevision.h"
#include "engine/core/MatchConfig.h"
#include "engine/core/MatchUUIDCreator.h"
#include "engine/core/SystemRandom.h"

#include <functional>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

namespace m3 {

class BaseControl;
class GameDirector;
class MsgDispatch;
class ObjectCache;

// EngineContext: everything one running engine owns (configuration, message bus, caches).
// The engine has no process-wide state; code that reaches the engine through a static
// accessor asks for the calling thread's current context, which its owner installs with a
// Scope. Independent simulations run on several threads, each with its own context.
class EngineContext {
public:
    EngineContext();
    ~EngineContext();
    EngineContext(const EngineContext&) = delete;
    EngineContext& operator=(const EngineContext&) = delete;

    MatchConfig& config() { return config_; }
    const MatchConfig& config() const { return config_; }

    // The message bus of this engine; it outlives levels (MsgDispatch::getInstance()).
    // Inline: every message posted asks it.
    MsgDispatch& msgDispatch() { return msgDispatch_ ? *msgDispatch_ : makeMsgDispatch(); }
    // Replaces the bus with a new, empty one (MsgDispatch::destroyInstance()).
    void resetMsgDispatch();

    // The reuse cache of the current level, created on first use (ObjectCache::INS()).
    ObjectCache& objectCache() { return objectCache_ ? *objectCache_ : makeObjectCache(); }
    // Forgets the level's cache; the next objectCache() builds a new one (ObjectCache::exitGame()).
    void forgetObjectCache();

    // The board model's class-wide fields (size, bounds, random stream states). They outlive
    // levels: the stream states run on from one level to the next.
    BoardGlobals& boardGlobals() { return boardGlobals_; }
    const BoardGlobals& boardGlobals() const { return boardGlobals_; }

    // The level's object id counter; the director clears it at every level load.
    MatchUUIDCreator& uuidCreator() { return uuidCreator_; }

    // The general-purpose generator of the draws the game seeds from the clock (custom marks,
    // the random single swap). A fixed seed until the owner injects another.
    SystemRandom& systemRandom() { return *systemRandom_; }
    void setSystemRandom(std::unique_ptr<SystemRandom> random);  // null restores the default

    // Where the engine reports a fault it survived (a timed effect it refused, say). The owner
    // installs a sink to forward the text to its log; without one the text goes to standard
    // error. An empty sink restores that.
    using WarningSink = std::function<void(std::string_view)>;
    void setWarningSink(WarningSink sink) { warningSink_ = std::move(sink); }
    void warn(std::string_view text) const;

    // The director of this engine (GameDirector::getInstance()); null until one is installed.
    // The deleter comes with the director, so the context needs nothing of its type.
    using DirectorPtr = std::unique_ptr<GameDirector, void (*)(GameDirector*)>;
    GameDirector* director() const { return director_.get(); }
    void setDirector(DirectorPtr director);  // the previous director is retired first
    // Forgets the director (GameDirector::exitGame()), so the next getInstance builds a new one.
    // The forgotten one is kept until the next retire or the context's end: the exitGame call
    // that retires it is still running on it.
    void retireDirector();

    // This engine's board revision (see BoardRevision.h); writes move it on while the context
    // is installed. The match-state stamp sees only the match states and the cells' contents.
    BoardStamp boardStamp() const { return board_revision::stamp(boardRevision_.all); }
    BoardStamp matchStateStamp() const { return board_revision::stamp(boardRevision_.matchStates); }
    // The blocks whose match state changed on this context (see BoardCounters).
    std::vector<WokenBlock>& wokenBlocks() { return boardRevision_.woken; }
    // Moves on only with a change of some piece's type (and with writes made without a context).
    BoardStamp pieceTypeStamp() const { return board_revision::stamp(boardRevision_.pieceTypes); }
    // Moves on only with a change of which items a cell's stack holds (and with writes made without
    // a context).
    BoardStamp itemStackStamp() const { return board_revision::stamp(boardRevision_.itemStacks); }
    // Moves on only with a piece entering the combine phase (and with writes made without a context).
    BoardStamp combineStartStamp() const { return board_revision::stamp(boardRevision_.combineStarts); }
    // Moves on at every wake of a sleeping control made while this context was installed or
    // while none was (see board_revision::noteControlWake); an element filed in the registry
    // and a change of the director's control list move it on too.
    std::uint64_t controlWakes() const {
        return boardRevision_.controlWakes +
               board_revision::g_strayControlWakes.load(std::memory_order_relaxed);
    }

    // The controls that sleep while no transmitter copy is listed (MatchDataPool::transmitCopyList):
    // each is entered while it lives, and every code that lists a copy wakes them all.
    void watchTransmitCopies(BaseControl& control);
    void unwatchTransmitCopies(const BaseControl& control);
    void wakeTransmitCopyWatchers();

    static EngineContext& current();     // the calling thread's context; one must be installed
    static EngineContext* tryCurrent();  // null when none is installed

    // Installs a context on the calling thread for the scope's lifetime (nests).
    class Scope {
    public:
        explicit Scope(EngineContext& context);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        EngineContext* previous_;
    };

private:
    MsgDispatch& makeMsgDispatch();  // the first use's bus
    ObjectCache& makeObjectCache();  // the level's first use's cache

    MatchConfig config_;
    BoardGlobals boardGlobals_;
    MatchUUIDCreator uuidCreator_;
    std::unique_ptr<SystemRandom> systemRandom_;  // never null
    std::unique_ptr<MsgDispatch> msgDispatch_;    // created on first use
    std::unique_ptr<ObjectCache> objectCache_;    // per level, created on first use
    WarningSink warningSink_;                     // empty: standard error
    BoardCounters boardRevision_;                 // board_revision's counters while installed
    // Not owned: each control leaves the list on its end, before the context's.
    std::vector<BaseControl*> transmitCopyWatchers_;
    // Last, so that they go first: a director's teardown may still use the bus and the cache.
    DirectorPtr retiredDirector_{nullptr, nullptr};
    DirectorPtr director_{nullptr, nullptr};
};

}  // namespace m3
