#pragma once

// AppEnums: the application-wide choices that stored settings and the application object both
// name, kept below both of them.

#include "core/util/EnumName.h"

#include <cstdint>
#include <span>

namespace m3 {

// Where assets come from.
enum class EResourceLoadType : std::int32_t { Resources = 0, AssetBundle = 1, AssetDatabase = 2 };
std::span<const EnumName<EResourceLoadType>> EnumNames(EResourceLoadType);

// The UI language.
enum class ELanguageType : std::int32_t {
    None = 0,
    Zh_cn = 1,
    Zh_tw = 2,
    English = 3,
    Es = 4,
    Ja = 5,
    Fr = 6,
    De = 7,
    It = 8,
    Ko = 9,
    Pt = 10,
    Ru = 11,
};
std::span<const EnumName<ELanguageType>> EnumNames(ELanguageType);

}  // namespace m3
