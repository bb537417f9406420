#include "battle/BattleEngine.h"

#include "engine/core/EngineContext.h"

#include <sstream>

namespace m3 {

struct BattleEngine::Impl {
    EngineContext context;
    EngineContext::Scope scope{context};
};

BattleEngine::BattleEngine() : impl_(std::make_unique<Impl>()) {}

BattleEngine::~BattleEngine() = default;

std::optional<std::string> BattleEngine::SetConfigText(const std::string& text) {
    std::istringstream input(text);
    const Result<> set = impl_->context.config().Cof_SetConfigData(input);
    if (!set) return set.error();
    return std::nullopt;
}

}  // namespace m3
