#pragma once

// CommonHelper: the app-wide helpers around rewards, boosters, the app's identity and the
// downloadable chapters.
//
// Reward strings: items of an item id, "=" and a count, joined with "+" ("Prop_2=1+Gold=100").
// No escaping and no trimming of ids; counts are read culture-invariantly (Util::FloatTryParse)
// and written in their shortest form with "." as the decimal point. An item that does not read
// is logged and skipped; the rest still comes back. The reward operations are templates over the
// award record (an Id text and a float Count, built from the two), so they serve the player
// data's record from here below it.
//
// The item table is reached through ItemCatalog, which the config tables implement.
//
// Main thread only.

#include "core/log/GString.h"
#include "core/log/LogUtil.h"

#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace m3 {

namespace plat {
class Text;
}

// The item-table facts the helpers read.
struct ItemRowView {
    std::string_view Id;
    std::string_view Name;            // a localisation key
    std::int32_t IsInfiniteProp = 0;  // 1: a timed item, its count in hours
    std::int32_t LevelLimit = 0;      // the level at which it unlocks
};

class ItemCatalog {
public:
    virtual ~ItemCatalog() = default;
    // The row of an id (exact, case-sensitive); none when the table has no such id.
    virtual std::optional<ItemRowView> FindItem(std::string_view id) const = 0;
};

template <class A>
concept AwardRecord = requires(A award, std::string id, float count) {
    { award.Id } -> std::convertible_to<std::string>;
    { award.Count } -> std::convertible_to<float>;
    A(std::move(id), count);
};

// The global config table's values by row name; none when the table has no such row.
class GlobalTableFacts {
public:
    virtual ~GlobalTableFacts() = default;
    virtual std::optional<std::string> GlobalValue(std::string_view row) const = 0;
};

// What the downloadable-chapter helpers read of the tables, the player and the download manager.
class DlcChapterFacts : public GlobalTableFacts {
public:
    virtual std::int32_t GetChapterId(std::int32_t levelId) const = 0;
    virtual std::int32_t MaxLevelId() const = 0;               // the game's highest level
    virtual std::int32_t MaxUnlockLevelId() const = 0;         // the player's highest unlocked level
    virtual std::vector<std::int32_t> ChapterIds() const = 0;  // the chapter table, in its order
    virtual bool CheckIsDLCAvailable(std::string_view dlcName) const = 0;
    virtual void CheckDownloadDlc(std::string_view dlcName) = 0;
};

// What the booster and level helpers read of the tables and the player's records.
class BoosterFacts {
public:
    virtual ~BoosterFacts() = default;
    virtual const ItemCatalog& Items() const = 0;
    virtual std::int32_t GetItemCount(std::string_view id) const = 0;
    // An unlimited item unlocked at that level with time left.
    virtual bool IsInfinitePorpActive(std::string_view id, std::int32_t levelId) const = 0;
    // The player's record of the item exists and has played its unlock animation.
    virtual bool HasPlayedUnlockAnimation(std::string_view id) const = 0;
    virtual std::int32_t HardLevel(std::int32_t levelId) const = 0;  // the level table's difficulty
    virtual std::string GetLocalizeValue(std::string_view key) const = 0;
};

// An award with its item-table row (Row: the table's row class), so that award pages can sort
// awards by item properties. The row is a copy, valid whatever becomes of the table.
template <class A, class Row>
struct AwardConfig {
    A Award;
    Row Config;
};

class CommonHelper {
public:
    CommonHelper() = delete;

    // ---- Reward strings ----
    // The awards in the text's order, repeated ids kept apart; empty for an empty text. Doubled
    // or trailing "+" are passed over silently.
    template <AwardRecord A>
    static std::vector<A> ConvertAwards(std::string_view awardStr, const ItemCatalog& items);
    // One item; none (logged, unless the piece is empty) when it is malformed or the id unknown.
    template <AwardRecord A>
    static std::optional<A> ConvertAward(std::string_view item, const ItemCatalog& items);
    // The reward string of a list; no check against the item table.
    template <AwardRecord A>
    static std::string ConvertAwardStr(const std::vector<A>& awards);
    // One award per id in first-seen order with the counts summed, built from copies: the
    // caller's list is left as it was.
    template <AwardRecord A>
    static std::vector<A> MergeAwards(const std::vector<A>& awards);
    // Each award whose id the item table holds, with its row, in list order; any other is logged
    // and skipped. Table: Find(id) gives the row or null, as the config tables' lookups do.
    template <AwardRecord A, class Table>
    static auto AwardToAwardConfig(const std::vector<A>& awards, const Table& items)
        -> std::vector<AwardConfig<A, std::remove_cvref_t<decltype(*items.Find(std::string()))>>>;

    // The id and count of one item, without the record (logged as ConvertAward says).
    struct ParsedItem {
        std::string Id;
        float Count = 0.0f;
    };
    static std::optional<ParsedItem> ParseAwardItem(std::string_view item, const ItemCatalog& items);
    static std::string CountText(float count);  // shortest form, "." as the decimal point
    // The amount an award shows: "100" for gold, "x3" for other items; a timed item's hours as
    // "1.5" + the localized "key_hour", or below an hour its whole minutes + "key_minute". None
    // for an id the item table lacks (the text is then left as it was). Reads the booster facts.
    static std::optional<std::string> GetPropStr(std::string_view id, float count);
    static void SetPropStr(plat::Text& text, std::string_view id, float count);

    // ---- App identity ----
    // Cached on first use (an empty value is looked up again): the game configuration's version
    // name and channel, and the platform name the server expects ("android", "ios"; "" with the
    // error "Wrong platform!" elsewhere but on the mini-game).
    static std::string GetAppVersion();
    static std::string GetPackageName();  // read each time
    static std::string GetChannel();
    static std::string GetProtoPlatform();
    // The debug override when set; else on the mini-game channel an id generated once and kept
    // in the stored settings (so a data wipe makes a new one); else the platform's device id,
    // which lives outside the game's data and survives a wipe.
    static std::string GetDeviceId();
    // The platform's id when it is usable; else "<platform id>-<32 letters>-<UTC file time>".
    static std::string GenerateDeviceID();
    // length capital letters, each drawn from the system's secure random source.
    static std::string RandomGetString(int length);
    // The global row "LevelVersion", read each time; "" (logged) while the table lacks it.
    static std::string GetLevelVersion();
    static void SetGlobalTableFacts(const GlobalTableFacts* facts);  // borrowed; null: none
    static const GlobalTableFacts* GetGlobalTableFacts();

    // ---- Outside pages ----
    // Addresses are deployment settings, installed at start-up; an empty one opens nothing.
    struct PolicyLinks {
        std::string AndroidStore, IosStore, ChinaIosStore;
        std::string Terms, ChinaTerms;
        std::string Privacy, ChinaPrivacy;
    };
    static void SetPolicyLinks(PolicyLinks links);
    // The page of the current channel and platform, opened only through the platform's browser
    // call (http and https only, never a shell).
    static void JumpToApplicationStore();
    static void JumpToService();
    static void JumpToPrivacy();
    static void SetWxIosStoreOpen(bool isOpen) { (void)isOpen; }  // the server's switch is ignored
    static bool CheckWxIosStoreOpen() { return true; }

    // ---- Data wipe ----
    // Deletes every file under the persistent folder (folders stay) and every stored setting,
    // then quits when asked and the game is running.
    static void DeleteUserData(bool isQuitGame);

    // ---- Downloadable chapters ----
    static void SetDlcChapterFacts(DlcChapterFacts* facts);  // borrowed; null: none
    static DlcChapterFacts* GetDlcChapterFacts();
    // Global rows "ChapterDlcStart" and "ChapterDlcReady", read once. A missing or non-numeric
    // row is logged and read again next time; meanwhile no chapter is downloadable.
    static std::int32_t ChapterDlcStart();
    static std::int32_t ChapterDlcReady();
    static std::string GetDlcName(std::int32_t chapterId);  // "DLC_Chapter_<id>"
    // ChapterDlcStart <= id <= the chapter of the game's highest level.
    static bool CheckDlcRes(std::int32_t chapterId);
    // Outside the bundle mode every chapter is present; else a downloadable chapter is present
    // when its pack is; any other chapter is logged and false.
    static bool CheckDlcEnable(std::int32_t chapterId);
    static std::int32_t GetDlcTempChapterId() { return ChapterDlcStart() - 1; }
    // When downloads are allowed in the bundle mode: asks once for each missing pack of the
    // chapters from ChapterDlcStart to the player's chapter + ChapterDlcReady.
    static void TryLoadDlcChapter();
    // "<shipped folder>/ArtRes/DlcRes/Chapters/Chapter_<n>/Bg/<name>.<endWith>" for a name
    // "chapter_..._<n>" or "vague_..._<n>"; "" for any other name. Only letters, digits and "_"
    // in the name, a numeric last part and letters or digits in the extension are taken.
    static std::string GetDlcLocalFilePath(std::string_view name, std::string_view endWith);

    // ---- Boosters and levels ----
    // Booster ids and their pairs are the rows of core/util/BoosterKinds.def.
    // The other form of a booster; "" (logged) for an empty id or one without a pair.
    static std::string GetNormalProp2InfiniteProp(std::string_view normalPropId);
    static std::string GetInfiniteProp2NormalProp(std::string_view infinitePropId);

    static void SetBoosterFacts(const BoosterFacts* facts);  // borrowed; null: none
    static const BoosterFacts* GetBoosterFacts();
    static bool HasPreLevelProp();  // owns one of the pre-level boosters
    static bool HasInfinitePreLevelProp(std::int32_t levelId);
    // Whether levelId is the booster's unlock level while neither of its forms has played the
    // unlock animation; false (logged) for an id the item table lacks.
    static bool IsPropFirstUnlockInTargetLevel(std::string_view propId, std::int32_t levelId);
    static std::string GetPropName(std::string_view itemId);  // "" for an unknown id
    static std::int32_t GetLevelType(std::int32_t levelId);
    // Event tokens a win earns: 5 for difficulty 2, 3 for difficulty 1, else 1.
    static std::int32_t GetCollectItemCount(std::int32_t levelId);

    static void ResetCaches();  // tests, application teardown
};

// ---- Templates ----

template <AwardRecord A>
std::vector<A> CommonHelper::ConvertAwards(std::string_view awardStr, const ItemCatalog& items) {
    std::vector<A> awards;
    std::size_t start = 0;
    while (start <= awardStr.size()) {
        const std::size_t plus = awardStr.find('+', start);
        const std::size_t end = plus == std::string_view::npos ? awardStr.size() : plus;
        if (std::optional<A> award = ConvertAward<A>(awardStr.substr(start, end - start), items)) {
            awards.push_back(std::move(*award));
        }
        if (plus == std::string_view::npos) break;
        start = plus + 1;
    }
    return awards;
}

template <AwardRecord A>
std::optional<A> CommonHelper::ConvertAward(std::string_view item, const ItemCatalog& items) {
    std::optional<ParsedItem> parsed = ParseAwardItem(item, items);
    if (!parsed) return std::nullopt;
    return A(std::move(parsed->Id), parsed->Count);
}

template <AwardRecord A>
std::string CommonHelper::ConvertAwardStr(const std::vector<A>& awards) {
    std::string text;
    for (std::size_t i = 0; i < awards.size(); ++i) {
        if (i > 0) text += '+';
        text += awards[i].Id;
        text += '=';
        text += CountText(awards[i].Count);
    }
    return text;
}

template <AwardRecord A, class Table>
auto CommonHelper::AwardToAwardConfig(const std::vector<A>& awards, const Table& items)
    -> std::vector<AwardConfig<A, std::remove_cvref_t<decltype(*items.Find(std::string()))>>> {
    std::vector<AwardConfig<A, std::remove_cvref_t<decltype(*items.Find(std::string()))>>> configs;
    for (const A& award : awards) {
        if (const auto* row = items.Find(std::string(award.Id))) {
            configs.push_back({award, *row});
        } else {
            LogUtil::LogError(GString::Concat("加载奖励失败,道具不存在,award.Id = ", award.Id));
        }
    }
    return configs;
}

template <AwardRecord A>
std::vector<A> CommonHelper::MergeAwards(const std::vector<A>& awards) {
    std::vector<A> merged;
    std::unordered_map<std::string, std::size_t> position;  // keeps long lists linear
    for (const A& award : awards) {
        const auto [it, added] = position.try_emplace(std::string(award.Id), merged.size());
        if (added) {
            merged.push_back(award);
        } else {
            merged[it->second].Count += award.Count;
        }
    }
    return merged;
}

}  // namespace m3
