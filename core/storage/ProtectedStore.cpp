#include "core/storage/ProtectedStore.h"

namespace m3 {

plat::Credentials* ProtectedStore::Current() {
    ProtectedStore* store = instance();
    return store && store->credentials_ ? store->credentials_.get() : nullptr;
}

void ProtectedStore::awake() {
    plat::Services& game = platform();
    const std::filesystem::path& folder = game.paths().persistentDataPath();
    credentials_ = folder.empty()
                       ? std::make_unique<plat::Credentials>(game.log())
                       : std::make_unique<plat::Credentials>(game.log(), folder / "credentials.json");
    const plat::Result<> loaded = credentials_->load();
    if (!loaded) game.log().error("credentials: " + loaded.error());
}

}  // namespace m3
