// Fuzz target of the level loader: any text is either loaded whole (and then the level can
// start) or refused with an error; never a crash, a hang or a sanitizer report. The two
// previews read the same text.

#include "engine/board/MatchDataPool.h"
#include "engine/core/EngineContext.h"
#include "engine/core/MatchConfig.h"
#include "engine/level/LevelDataLoader.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

// The bundled engine configuration, read once for the whole run.
const m3::MatchConfig& bundledConfig() {
    static const m3::MatchConfig config = [] {
        m3::MatchConfig read;
        const m3::Result<> result = read.Cof_SetConfigData(std::string(M3_FUZZ_CONFIG));
        if (!result) {
            std::fprintf(stderr, "fuzz: %s\n", result.error().c_str());
            std::abort();
        }
        return read;
    }();
    return config;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    m3::EngineContext context;
    context.config() = bundledConfig();
    const m3::EngineContext::Scope scope(context);

    context.uuidCreator().clearUUID();
    m3::MatchDataPool pool(context);
    m3::LevelDataLoader loader(pool);
    if (loader.loadLevelFromDataString(text)) {
        pool.preHandleDataAfterLevelDataLoaded();
        // A level the loader accepted must be able to start.
        if (!pool.initGameStart()) std::abort();
    }

    m3::LevelDataLoader::ElementCountMap elements;
    (void)loader.loadElementTypeWithData(text, elements);
    m3::LevelDataLoader::MissionCountMap missions;
    (void)loader.loadMissionWithData(text, missions);
    return 0;
}
