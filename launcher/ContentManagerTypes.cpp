/*
 * Enters the two managers in the type registry under their string names, each with the attribute
 * that marks it for creation at game start.
 */
#include "launcher/ContentManagerTypes.h"

#include "launcher/APKDownloadManager.h"
#include "launcher/DLCManager.h"

#include "core/app/AutoCreateAttributes.h"

#include "platform/registry/TypeRegistry.h"

namespace m3::launcher {

void registerContentManagerTypes(plat::TypeRegistry& types) {
    types.add<DLCManager>("DLCManager", {AutoCreateOnGameStartAttribute()});
    types.add<APKDownloadManager>("APKDownloadManager", {AutoCreateOnGameStartAttribute()});
}

}  // namespace m3::launcher
