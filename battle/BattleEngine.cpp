/*
 * Keeps a match engine context installed for the object's lifetime, seeding its general draws on
 * request and feeding it configuration text.
 */
#include "battle/BattleEngine.h"

#include "engine/core/EngineContext.h"
#include "engine/core/SystemRandom.h"

#include <sstream>

namespace m3 {

struct BattleEngine::Impl {
    // Declared before scope, so it is built first and destroyed last: the scope never outlives the
    // context it installed.
    EngineContext context;
    EngineContext::Scope scope{context};
};

namespace {
std::optional<std::uint64_t>& defaultSeed() {
    static std::optional<std::uint64_t> seed;
    return seed;
}
}  // namespace

void BattleEngine::SetDefaultSeed(std::optional<std::uint64_t> seed) {
    defaultSeed() = seed;
}

BattleEngine::BattleEngine() : impl_(std::make_unique<Impl>()) {
    // The 64-bit seed is folded to 32 bits by XOR of its halves: 0x100000002 gives 2 ^ 1 = 3.
    if (const std::optional<std::uint64_t> seed = defaultSeed())
        impl_->context.setSystemRandom(
            std::make_unique<SeededSystemRandom>(static_cast<std::uint32_t>(*seed ^ (*seed >> 32))));
}

BattleEngine::~BattleEngine() = default;

std::optional<std::string> BattleEngine::SetConfigText(const std::string& text) {
    std::istringstream input(text);
    const Result<> set = impl_->context.config().Cof_SetConfigData(input);
    if (!set) return set.error();
    return std::nullopt;
}

}  // namespace m3
