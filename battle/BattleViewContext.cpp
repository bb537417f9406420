/*
 * Asks for the engine director anew on each call and supplies the single empty record that
 * replaces a null context.
 */
#include "battle/BattleViewContext.h"

#include "engine/director/GameDirector.h"

namespace m3 {

GameDirector& BattleViewContext::director() const {
    return GameDirector::getInstance();
}

const BattleViewContextPtr& NoBattleViewContext() {
    static const BattleViewContextPtr none = std::make_shared<const BattleViewContext>();
    return none;
}

}  // namespace m3
