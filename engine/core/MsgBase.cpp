/*
 * Maps message kinds to their names with a switch expanded from EngineMessages.def, one case per
 * entry.
 */
#include "engine/core/MsgBase.h"

namespace m3 {

const char* msgDispatchTypeName(MsgDispatchType type) {
    switch (type) {
#define M3_MESSAGE(name, number, Record) \
    case MsgDispatchType::name:          \
        return #name;
#include "engine/core/EngineMessages.def"
#undef M3_MESSAGE
    }
    return nullptr;
}

}  // namespace m3
