#pragma once

// Util: the static helpers nearly every part of the app calls. It gathers the display operations
// (DisplayUtil) and the animation playback helpers (AnimationHelper) under one name and adds the
// build switches, culture-invariant number parsing, tolerant comparison, the weighted draw, text
// width, the clipboard, free storage, class discovery and the piece-art switch.
//
// Main thread only.

#include "core/config/BuildTarget.h"
#include "core/util/AnimationHelper.h"
#include "core/util/DisplayUtil.h"

#include "platform/base/Math.h"
#include "platform/base/Random.h"
#include "platform/base/Result.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace m3 {

namespace plat {
class TypeInfo;
class TypeRegistry;
}  // namespace plat

class Util : public DisplayUtil, public AnimationHelper {
public:
    Util() = delete;

    // ---- Build switches: constants of the target; this build is the Android one ----
    static constexpr bool IsAndroid = BuildTarget::IsAndroid;
    static constexpr bool IsIos = BuildTarget::IsIos;
    static constexpr bool IsWebGL = BuildTarget::IsWebGL;
    static constexpr bool IsWX_MINIGAME = BuildTarget::IsWX_MINIGAME;
    static constexpr bool IsEditor() { return false; }
    static constexpr bool IsConvertUserDataDivision() { return false; }  // the archive is saved whole

    // U+00A0, the no-break space, in UTF-8.
    static constexpr std::string_view Replace_Space_Str = "\xC2\xA0";

    // ---- Numbers ----
    static bool CheckFloatEquals(float a, float b);  // |a - b| < 1e-6
    static bool CheckVector2Equals(plat::Vec2 a, plat::Vec2 b);
    static bool CheckVector3Equals(plat::Vec3 a, plat::Vec3 b);

    // Culture-invariant, whatever the device's language: "." is the decimal point, "," groups
    // digits ("1,5" is 15). The lenient form also takes blanks around, a leading or trailing sign,
    // parentheses for a negative value, an exponent and the currency sign U+00A4. A text that is
    // not a finite number gives false and 0.
    static bool FloatTryParse(std::string_view text, float& value);
    static bool DoubleTryParse(std::string_view text, double& value);
    // The strict form: blanks around, a leading sign, groups, "." and an exponent only.
    static plat::Result<float> FloatParse(std::string_view text);
    static plat::Result<double> DoubleParse(std::string_view text);

    // Weighted draw: r uniform in [0, sum - 1] over the 64-bit sum, and the first index whose
    // running total is above r, so a weight of 0 is never chosen. -1 when nothing can be (an
    // empty list, or no weight above 0). Negative weights count as 0.
    static int WeightToRandom(std::span<const std::int32_t> weights, plat::Random& random);

    // ---- Text and device ----
    // Display width of a UTF-8 text in 16-bit units, a unit of 128 or more counting 2 (a letter
    // beyond the 16-bit range is two such units: 4). A malformed byte counts as one wide unit.
    static int StrLength(std::string_view text);
    static std::string ReplaceTextSpaceForbidLine(std::string_view text);  // ' ' -> U+00A0
    // The UTF-8 bytes; none for an empty text.
    static std::optional<std::vector<std::uint8_t>> GetBytes(std::string_view text);
    // Puts the text on the clipboard, then calls success (when given). complete and fail are
    // never called. Without a running game nothing is copied.
    static void CopyUserIdBtnClick(const std::string& text, const std::function<void()>& complete,
                                   const std::function<void()>& success, const std::function<void()>& fail);
    // Free space of the storage holding the persistent folder: whole MiB times 1,048,576; 0
    // when it cannot be asked.
    static std::uint64_t GetDiskLeftSize();
    // Where GetDiskLeftSize asks instead of the file system (tests); null: the file system.
    static void SetDiskLeftSizeSource(std::function<std::uint64_t()> source);

    // ---- Class discovery over the registry (registration order is declaration order) ----
    // Every class deriving from base, base itself excluded; none for a null base.
    static std::optional<std::vector<const plat::TypeInfo*>> GetChildClassList(
        const plat::TypeRegistry& types, const plat::TypeInfo* base, bool includeGeneric,
        bool includeAbstract);
    // Every class carrying the marker itself; none for an empty marker name. Timed by the
    // stopwatch "GetAttributeList--" + marker.
    static std::optional<std::vector<const plat::TypeInfo*>> GetAttributeList(const plat::TypeRegistry& types,
                                                                              std::string_view marker);

    // ---- Piece art ----
    // On the debug server the stored override wins (-1 old art, 1 new art). Otherwise the
    // archive's group decides: a player without one is put in group "A" (markChanged is called
    // so the archive saves it), and "B" or "b" is the new art.
    static bool IsUseNewPieces(std::string& pieceType, const std::function<void()>& markChanged);
    static void CheckPieceType(std::string& pieceType, const std::function<void()>& markChanged);
    // name + "_new" when the new art is in use and the name contains "clear" (case-sensitive).
    static std::string TransIconName(std::string_view iconName, bool useNewPieces);
    static std::string GetLocalSkinName();  // "zh_cn" for simplified Chinese, else "en"
};

}  // namespace m3
