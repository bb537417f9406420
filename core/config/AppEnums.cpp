/*
 * Supplies the text names of the two enums as constant tables, handed out as spans by EnumNames.
 * The tables are static, so a span stays valid for the whole run.
 */
#include "core/config/AppEnums.h"

namespace m3 {

namespace {
constexpr EnumName<EResourceLoadType> kResourceLoadTypeNames[] = {
    {EResourceLoadType::Resources, "Resources"},
    {EResourceLoadType::AssetBundle, "AssetBundle"},
    {EResourceLoadType::AssetDatabase, "AssetDatabase"},
};

constexpr EnumName<ELanguageType> kLanguageTypeNames[] = {
    {ELanguageType::None, "None"},       {ELanguageType::Zh_cn, "Zh_cn"}, {ELanguageType::Zh_tw, "Zh_tw"},
    {ELanguageType::English, "English"}, {ELanguageType::Es, "Es"},       {ELanguageType::Ja, "Ja"},
    {ELanguageType::Fr, "Fr"},           {ELanguageType::De, "De"},       {ELanguageType::It, "It"},
    {ELanguageType::Ko, "Ko"},           {ELanguageType::Pt, "Pt"},       {ELanguageType::Ru, "Ru"},
};
}  // namespace

// The unnamed argument only selects the overload by its type; its value is ignored, so any
// enumerator gives the whole table.
std::span<const EnumName<EResourceLoadType>> EnumNames(EResourceLoadType) {
    return kResourceLoadTypeNames;
}
std::span<const EnumName<ELanguageType>> EnumNames(ELanguageType) {
    return kLanguageTypeNames;
}

}  // namespace m3
