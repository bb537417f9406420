/*
 * Helpers for number reading, weighted draws, text width, disk space, type lookup and piece art.
 * Number text is first normalised to a plain form, then read by from_chars, and an out-of-range
 * result is sorted into tiny (zero) or too large (failure). The weighted draw rests on a bias-free
 * random number below the sum. The replaceable disk-size source is the one piece of state this
 * code holds itself; the platform and the game manager are fetched on each call and may be absent.
 */
#include "core/util/Util.h"

#include "core/app/AppPlatform.h"
#include "core/app/GameManager.h"
#include "core/log/StopwatchHelper.h"
#include "core/storage/MemoryHelper.h"

#include "platform/Platform.h"
#include "platform/registry/TypeRegistry.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <limits>
#include <system_error>

namespace m3 {

namespace {

// What a number style lets through around and inside the digits.
struct NumberStyle {
    bool trailingSign;
    bool parentheses;
    bool currency;
};
// The TryParse methods use the wide style, the strict Parse methods the narrow one. Both allow
// outer blanks, a leading sign, commas and an exponent; "12-" is -12 for FloatTryParse and an
// error for FloatParse.
constexpr NumberStyle kAnyStyle{true, true, true};
constexpr NumberStyle kFloatStyle{false, false, false};

constexpr std::string_view kCurrencySign = "\xC2\xA4";  // U+00A4, the invariant currency sign

// Space and the control characters 9 to 13, tested by value so that the machine's locale has no
// say.
bool isBlank(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Reads the text into a plain "[-]digits[.digits][e[-]digits]" form that from_chars reads the
// same on every machine; none when the style does not allow the text.
std::optional<std::string> normalizeNumber(std::string_view text, NumberStyle style) {
    // In the wide style "(1,234.5)" becomes "-1234.5": the parenthesis sets the minus, the comma
    // is dropped and the closing one clears parens.
    std::size_t i = 0;
    const std::size_t n = text.size();
    bool negative = false, signSeen = false, parens = false, currencySeen = false;
    // currencySeen is shared by the leading and trailing parts, so one sign in total is accepted,
    // before or after the digits.
    auto eatCurrency = [&] {
        if (style.currency && !currencySeen && text.substr(i, kCurrencySign.size()) == kCurrencySign) {
            currencySeen = true;
            i += kCurrencySign.size();
            return true;
        }
        return false;
    };

    // Leading part: blanks, one sign or an opening parenthesis, one currency sign.
    while (i < n) {
        // A blank after the sign ends the leading part; "- 5" then finds no digit and is refused.
        if (isBlank(text[i]) && !signSeen) {
            ++i;
        } else if (!signSeen && (text[i] == '+' || text[i] == '-')) {
            negative = text[i] == '-';
            signSeen = true;
            ++i;
        } else if (!signSeen && style.parentheses && text[i] == '(') {
            negative = parens = signSeen = true;
            ++i;
        } else if (!eatCurrency()) {
            break;
        }
    }

    // Digits with groups before the point, then the fraction.
    std::string out = negative ? "-" : "";
    bool digits = false, point = false;
    while (i < n) {
        const char c = text[i];
        // Group positions are not checked: "1,2,3" reads as 123. A comma before the first digit or
        // after the point stops the loop, and the trailing part then refuses it.
        if (isDigit(c)) {
            out += c;
            digits = true;
        } else if (c == '.' && !point) {
            out += '.';
            point = true;
        } else if (c == ',' && digits && !point) {
            // a group separator: dropped
        } else {
            break;
        }
        ++i;
    }
    if (!digits) return std::nullopt;

    // An exponent counts only when digits follow it.
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        // The scan runs on j and moves i only on success. For "2e+" i stays at the 'e', which the
        // trailing part refuses.
        std::size_t j = i + 1;
        std::string exponent = "e";
        if (j < n && (text[j] == '+' || text[j] == '-')) {
            if (text[j] == '-') exponent += '-';
            ++j;
        }
        if (j < n && isDigit(text[j])) {
            while (j < n && isDigit(text[j])) exponent += text[j++];
            out += exponent;
            i = j;
        }
    }

    // Trailing part: a currency sign, a sign or the closing parenthesis, blanks.
    while (i < n) {
        if (isBlank(text[i])) {
            // signSeen is also set by a leading sign or parenthesis, so "-5-" and "(5)-" are
            // refused, while "5-" becomes "-5".
            ++i;
        } else if (style.trailingSign && !signSeen && (text[i] == '+' || text[i] == '-')) {
            if (text[i] == '-') out.insert(out.begin(), '-');
            signSeen = true;
            ++i;
        } else if (parens && text[i] == ')') {
            parens = false;
            ++i;
        } else if (!eatCurrency()) {
            return std::nullopt;
        }
    }
    // An opening parenthesis without its closing one, as in "(5".
    if (parens) return std::nullopt;
    return out;
}

// Whether a plain number that from_chars finds out of range is tiny (it rounds to zero) rather
// than too large: its leading digit stands below the units once the exponent is applied.
bool isTinyMagnitude(std::string_view plain) {
    // lead is the power of ten of the first nonzero digit: 3 for "1234", -3 for "0.0012". "12e400"
    // gives 1 + 400, too large; "1e-400" gives -400, tiny.
    if (!plain.empty() && plain[0] == '-') plain.remove_prefix(1);
    const std::size_t e = plain.find('e');
    const std::string_view mantissa = plain.substr(0, e);
    const std::size_t dot = mantissa.find('.');
    const std::string_view intPart = mantissa.substr(0, dot);
    const std::string_view fracPart =
        dot == std::string_view::npos ? std::string_view{} : mantissa.substr(dot + 1);
    long long lead = 0;
    if (const std::size_t nz = intPart.find_first_not_of('0'); nz != std::string_view::npos) {
        lead = static_cast<long long>(intPart.size() - nz) - 1;
    } else if (const std::size_t fz = fracPart.find_first_not_of('0'); fz != std::string_view::npos) {
        lead = -static_cast<long long>(fz) - 1;
    } else {
        return true;  // zero
    }
    if (e == std::string_view::npos) return lead < 0;
    const std::string_view exponentText = plain.substr(e + 1);
    long long exponent = 0;
    if (std::from_chars(exponentText.data(), exponentText.data() + exponentText.size(), exponent).ec !=
        std::errc{}) {
        return !exponentText.empty() && exponentText[0] == '-';  // too long to hold: its sign decides
    }
    // These two bounds also keep lead + exponent far from overflowing.
    if (exponent < -(1LL << 40)) return true;  // beyond any digit count a text could hold
    if (exponent > (1LL << 40)) return false;
    return lead + exponent < 0;
}

// The value is zeroed first and written again only on success, so a failed parse leaves 0. Reading
// straight into T spares a float a second rounding through double.
template <class T>
bool parseNumber(std::string_view text, NumberStyle style, T& value) {
    value = 0;
    const std::optional<std::string> plain = normalizeNumber(text, style);
    if (!plain) return false;
    T parsed{};
    const char* first = plain->data();
    const char* last = first + plain->size();
    const auto [end, ec] = std::from_chars(first, last, parsed, std::chars_format::general);
    // For an out-of-range number from_chars still returns the end of the matched text, so such a
    // number passes this test and is judged by the next one.
    if (end != last) return false;
    if (ec == std::errc::result_out_of_range) {
        // from_chars reports overflow and underflow with the same code and leaves parsed
        // untouched, so the text itself has to decide. "-1e-400" ends as negative zero.
        if (!isTinyMagnitude(*plain)) return false;
        parsed = (*plain)[0] == '-' ? -T(0) : T(0);
    } else if (ec != std::errc{}) {
        return false;
    }
    if (!std::isfinite(parsed)) return false;
    value = parsed;
    return true;
}

template <class T>
plat::Result<T> parseStrict(std::string_view text) {
    T value{};
    if (!parseNumber(text, kFloatStyle, value)) {
        // The quote is cut to 64 bytes so that a long input cannot swell the message.
        return plat::makeError("not a number: \"" + std::string(text.substr(0, 64)) + "\"");
    }
    return value;
}

// Uniform in [0, bound) without modulo bias; bound above 0.
std::uint64_t uniformBelow(plat::Random& random, std::uint64_t bound) {
    // The limit is a multiple of bound, so each remainder has equally many draws below it. In an
    // 8-bit range with bound 10 it would be 250, and draws 250 to 255 would be repeated.
    const std::uint64_t limit =
        std::numeric_limits<std::uint64_t>::max() - std::numeric_limits<std::uint64_t>::max() % bound;
    std::uint64_t draw = random.next();
    while (draw >= limit) draw = random.next();
    return draw % bound;
}

bool derivesFrom(const plat::TypeInfo& type, const plat::TypeInfo& base) {
    // The walk starts at the base, so a type does not derive from itself. Types are compared by
    // address.
    for (const plat::TypeInfo* t = type.base(); t != nullptr; t = t->base()) {
        if (t == &base) return true;
    }
    return false;
}

}  // namespace

// ---- Numbers ----

bool Util::CheckFloatEquals(float a, float b) {
    // The tolerance is absolute. From 16 upwards neighbouring floats lie further apart than this,
    // so there only identical values pass; NaN equals nothing.
    return std::fabs(a - b) < 0.000001f;
}
bool Util::CheckVector2Equals(plat::Vec2 a, plat::Vec2 b) {
    return CheckFloatEquals(a.x, b.x) && CheckFloatEquals(a.y, b.y);
}
bool Util::CheckVector3Equals(plat::Vec3 a, plat::Vec3 b) {
    return CheckFloatEquals(a.x, b.x) && CheckFloatEquals(a.y, b.y) && CheckFloatEquals(a.z, b.z);
}

bool Util::FloatTryParse(std::string_view text, float& value) {
    return parseNumber(text, kAnyStyle, value);
}
bool Util::DoubleTryParse(std::string_view text, double& value) {
    return parseNumber(text, kAnyStyle, value);
}
plat::Result<float> Util::FloatParse(std::string_view text) {
    return parseStrict<float>(text);
}
plat::Result<double> Util::DoubleParse(std::string_view text) {
    return parseStrict<double>(text);
}

int Util::WeightToRandom(std::span<const std::int32_t> weights, plat::Random& random) {
    std::int64_t sum = 0;
    // The sum is 64-bit because a few large weights would overflow 32 bits. Negative weights count
    // as 0 here and in the loop below, which must agree.
    for (const std::int32_t w : weights) sum += std::max<std::int32_t>(w, 0);
    if (sum <= 0) return -1;
    const auto r = static_cast<std::int64_t>(uniformBelow(random, static_cast<std::uint64_t>(sum)));
    std::int64_t total = 0;
    for (std::size_t i = 0; i < weights.size(); ++i) {
        total += std::max<std::int32_t>(weights[i], 0);
        // With weights {2, 0, 3} the sum is 5: r of 0 or 1 gives index 0, and 2 to 4 gives index
        // 2. The strict comparison keeps a zero weight from being chosen.
        if (total > r) return static_cast<int>(i);
    }
    return -1;  // not reached: the last positive weight brings the total to sum
}

// ---- Text and device ----

int Util::StrLength(std::string_view text) {
    int width = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // Bytes that cannot open a UTF-8 character, such as continuation bytes, 0xC0 and 0xF5, get
        // length 0.
        std::size_t length = lead < 0x80                   ? 1
                             : lead >= 0xC2 && lead < 0xE0 ? 2
                             : lead >= 0xE0 && lead < 0xF0 ? 3
                             : lead >= 0xF0 && lead < 0xF5 ? 4
                                                           : 0;
        // The bounds test comes first, so a character cut off at the end of the text is never read
        // past it.
        bool wellFormed = length != 0 && i + length <= text.size();
        for (std::size_t k = 1; wellFormed && k < length; ++k) {
            wellFormed = (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
        }
        if (!wellFormed) {
            width += 2;  // read as U+FFFD
            // Just one byte is skipped, so a good character right after a broken one still counts:
            // a lone 0xE4 followed by "a" is 2 + 1 = 3.
            ++i;
            continue;
        }
        // ASCII counts 1, two- and three-byte characters 2, four-byte ones 4.
        width += length == 1 ? 1 : length == 4 ? 4 : 2;
        i += length;
    }
    return width;
}

std::string Util::ReplaceTextSpaceForbidLine(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        // Going byte by byte is enough, since no byte of a longer UTF-8 character equals a space.
        if (c == ' ') {
            out += Replace_Space_Str;
        } else {
            out += c;
        }
    }
    return out;
}

std::optional<std::vector<std::uint8_t>> Util::GetBytes(std::string_view text) {
    // Empty text gives none, not an empty vector.
    if (text.empty()) return std::nullopt;
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

void Util::CopyUserIdBtnClick(const std::string& text, const std::function<void()>& complete,
                              const std::function<void()>& success, const std::function<void()>& fail) {
    (void)complete;
    (void)fail;
    plat::Services* platform = AppPlatform::Current();
    // Without a platform nothing is copied and success is not called.
    if (platform == nullptr) return;
    platform->app().clipboardSet(text);
    if (success) success();
}

namespace {
std::function<std::uint64_t()>& diskLeftSizeSource() {
    // Built at first use, so a source can be set even while other statics are being initialised.
    static std::function<std::uint64_t()> source;
    return source;
}
}  // namespace

void Util::SetDiskLeftSizeSource(std::function<std::uint64_t()> source) {
    diskLeftSizeSource() = std::move(source);
}

std::uint64_t Util::GetDiskLeftSize() {
    // A source that has been set wins, and its number is returned unrounded. Setting an empty
    // function brings back the file system's answer.
    if (const auto& source = diskLeftSizeSource()) return source();
    plat::Services* platform = AppPlatform::Current();
    if (platform == nullptr || platform->paths().persistentDataPath().empty()) return 0;
    // The error_code form reports a failed query here, for example on a missing path, instead of
    // throwing; it then counts as 0 bytes.
    std::error_code error;
    const std::filesystem::space_info space =
        std::filesystem::space(platform->paths().persistentDataPath(), error);
    if (error) return 0;
    // Rounded down to whole units of 1024 * 1024 bytes: 3,500,000 becomes 3,145,728.
    return (space.available / 1048576u) * 1048576u;
}

// ---- Class discovery ----

std::optional<std::vector<const plat::TypeInfo*>> Util::GetChildClassList(const plat::TypeRegistry& types,
                                                                          const plat::TypeInfo* base,
                                                                          bool includeGeneric,
                                                                          bool includeAbstract) {
    // None means no base was given; a base without descendants gives an empty list.
    if (base == nullptr) return std::nullopt;
    std::vector<const plat::TypeInfo*> found;
    for (const plat::TypeInfo* type : types.all()) {
        if (type == base || !derivesFrom(*type, *base)) continue;
        // The two filters are independent: a type both generic and abstract needs both flags.
        if (type->isGeneric() && !includeGeneric) continue;
        if (type->isAbstract() && !includeAbstract) continue;
        found.push_back(type);
    }
    return found;
}

std::optional<std::vector<const plat::TypeInfo*>> Util::GetAttributeList(const plat::TypeRegistry& types,
                                                                         std::string_view marker) {
    const std::string watch = "GetAttributeList--" + std::string(marker);
    StopwatchHelper::StartStopwatch(watch);
    std::optional<std::vector<const plat::TypeInfo*>> found;
    // An empty marker leaves the result none without asking the registry, yet the stopwatch is
    // still stopped under the name it was started with.
    if (!marker.empty()) found = types.withMarker(marker);
    StopwatchHelper::StopStopwatch(watch);
    return found;
}

// ---- Piece art ----

void Util::CheckPieceType(std::string& pieceType, const std::function<void()>& markChanged) {
    // Corrects the caller's own string, so the callback runs only when the value really changes.
    if (!(pieceType == "A" || pieceType == "a" || pieceType == "B" || pieceType == "b")) {
        pieceType = "A";
        if (markChanged) markChanged();
    }
}

bool Util::IsUseNewPieces(std::string& pieceType, const std::function<void()>& markChanged) {
    // The stored override reads 0 on every server type but debug.
    const std::int32_t forced = MemoryHelper::GetUseNewPieces();
    // -1 and 1 decide at once and leave pieceType uncorrected; other values, 0 among them, go on
    // to the stored letter.
    if (forced == -1) return false;
    if (forced == 1) return true;
    CheckPieceType(pieceType, markChanged);
    return pieceType == "B" || pieceType == "b";
}

std::string Util::TransIconName(std::string_view iconName, bool useNewPieces) {
    std::string name(iconName);
    // The match is case-sensitive and may fall anywhere: "icon_clear" becomes "icon_clear_new".
    if (useNewPieces && iconName.find("clear") != std::string_view::npos) name += "_new";
    return name;
}

std::string Util::GetLocalSkinName() {
    const GameManager* manager = GameManager::instance();
    // Every language but Zh_cn gives "en", and so does a call made before the manager exists.
    return manager != nullptr && manager->LanguageType() == ELanguageType::Zh_cn ? "zh_cn" : "en";
}

}  // namespace m3
