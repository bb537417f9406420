// HttpWrapper: the advert placement gates: may a page offer its advert now, and which award it
// gives. They read the advert records of the event list, the player's progress, gold and total
// paid, the stored daily counters, and (through the gate host) whether an advert is loaded.

#include "data/ConfigUtil.h"
#include "data/UserDataManager.h"
#include "net/api/HttpWrapper.h"

#include "core/storage/AdvertKeys.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace m3 {

namespace {

AdGateHost& noGateHost() {
    static AdGateHost none;
    return none;
}

// These defaults stand when there is no user data: nothing passed, nothing paid, no gold, and
// level 1 unlocked, so a row that starts at level 1 can still match.
struct Player {
    std::int32_t maxPass = 0;
    std::int32_t maxUnlock = 1;
    float paid = 0.0F;
    std::int64_t gold = 0;
};

// Copies the values once, so that a gate judges and logs the same numbers throughout.
Player player() {
    Player p;
    if (UserDataManager* data = UserDataManager::instance()) {
        p.maxPass = data->GetUserData().MaxPassLevelId;
        p.maxUnlock = data->GetUserData().MaxUnlockLevelId();
        p.paid = data->GetTotalPaid();
        p.gold = data->GetUserData().Gold;
    }
    return p;
}

// For log texts only: %g keeps six significant digits and drops trailing zeros, so 12.50 is
// written as 12.5.
std::string num(double v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", v);
    return buffer;
}

void refuse(const std::string& why) {
    LogUtil::Log(why);
}

// The first row whose level range holds the level; the earlier of overlapping rows wins.
const ActivityDetailInfo* rowFor(const AdsLevelRows* record, std::int32_t level) {
    // A missing record and a level outside all ranges both give null. The row returned lives
    // inside the record, so the pointer is good only as long as the record and its rows stay in
    // place.
    if (record == nullptr) return nullptr;
    for (const ActivityDetailInfo& row : record->data_split_by_level)
        if (row.min_level <= level && level <= row.max_level) return &row;
    return nullptr;
}

// Counts every ask; the first of a day passes, then every cd-th. A cd below 1 is refused before.
bool spacingPasses(std::int32_t (*get)(), void (*set)(std::int32_t), std::int32_t cd) {
    // With a cd of 3, the asks counted 0, 1, 2, 3 give pass, refuse, refuse, pass. The count is
    // written before the decision, so a refused ask moves it on too, and it stops at the largest
    // value instead of overflowing. A cd of 0 would divide by zero, which is why callers test it
    // first.
    const std::int32_t detected = get();
    set(detected < std::numeric_limits<std::int32_t>::max() ? detected + 1 : detected);
    return detected % cd == 0;
}

// Empty pieces are kept: "a,,b" gives three parts and an empty text gives one empty part, so the
// result has at least one element.
std::vector<std::string> split(const std::string& text, char by) {
    std::vector<std::string> parts;
    std::size_t from = 0;
    while (true) {
        const std::size_t at = text.find(by, from);
        parts.push_back(text.substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (at == std::string::npos) break;
        from = at + 1;
    }
    return parts;
}

// The whole text must be one finite number. An empty text, "12x", a leading blank, "inf" and "nan"
// all give no value.
std::optional<float> parseFloat(const std::string& text) {
    float v = 0.0F;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, v);
    if (ec != std::errc() || ptr != end || !std::isfinite(v)) return std::nullopt;
    return v;
}

}  // namespace

AdGateHost& HttpWrapper::AdGateHostOrNone() const {
    return adGateHost_ != nullptr ? *adGateHost_ : noGateHost();
}

void HttpWrapper::LoadRewardVedio() {
    AdGateHostOrNone().PreloadRewardAds();
}

// ---- Free gift ----

bool HttpWrapper::IsFreeGiftAdsEnable() const {
    // Compares the highest level passed, so a limit of 10 needs level 10 to be completed, not just
    // unlocked.
    return FreeGiftAds != nullptr && player().maxPass >= FreeGiftAds->limit_level;
}

// ---- Advert wheel ----

bool HttpWrapper::IsCanShowWheel() {
    // Not const: asking can start a new wheel day and reset the stored data. The reset has to come
    // before the turn and payment checks, or yesterday's numbers would decide today's answer.
    if (WheelAds == nullptr) {
        refuse("服务器转盘广告数据为空");
        return false;
    }
    const Player p = player();
    // This gate looks at the unlocked level, where the free gift looks at the passed one.
    if (p.maxUnlock < WheelAds->limit_level) {
        refuse("未通过第" + std::to_string(WheelAds->limit_level) + "关，转盘未解锁");
        return false;
    }
    UserDataManager* data = UserDataManager::instance();
    if (data == nullptr) return false;
    const std::int64_t now = GetCurrentTime();
    // Whole days of 86400 seconds: second 172799 still belongs to day 1, and 172800 starts day 2.
    const auto today = static_cast<std::int32_t>(now / 86400);
    // A reference into the user data, so the checks below read what ResetWheelData leaves there.
    WheelData& wheel = data->GetUserData().WheelData;
    // A stored day ahead of the clock is refused without a reset, so a clock that moves back does
    // not bring fresh turns.
    if (today < wheel.Day) {
        refuse("当前的日期超过服务器日期");
        return false;
    }
    if (wheel.Day < today) data->ResetWheelData(today, WheelAds->total_paid);
    if (wheel.TurnCount >= WheelAds->day_max_count) {
        refuse("转盘已经转了" + std::to_string(wheel.TurnCount) + "次了");
        return false;
    }
    // Judged by the payment kept with the wheel's data, not by the player's present total in
    // p.paid.
    if (wheel.TotalPaid >= WheelAds->paid_free) {
        refuse("付费" + num(wheel.TotalPaid) + "达到" + num(WheelAds->paid_free) + "金额屏蔽转盘");
        return false;
    }
    return true;
}

const SpinConfig* HttpWrapper::GetCurrentTurnSpineItems() const {
    if (WheelAds == nullptr) return nullptr;
    const std::size_t n = WheelAds->spin_config.size();
    if (n == 0) {
        LogUtil::LogWarning("GetCurrentTurnSpineItems!!!  WheelAds.spin_config.Count = 0");
        return nullptr;
    }
    UserDataManager* data = UserDataManager::instance();
    const std::int32_t turns = data != nullptr ? std::max(0, data->GetUserData().WheelData.TurnCount) : 0;
    // Once the turns run past the list, the last entry is used again: with 3 entries, turn counts
    // 0, 1 and 2 take their own and 5 takes index 2. A negative stored count was raised to 0
    // above, since it would become huge as an unsigned index.
    return &WheelAds->spin_config[std::min(static_cast<std::size_t>(turns), n - 1)];
}

// ---- Pre-level advert ----

const ActivityDetailInfo* HttpWrapper::GetPreAdsInfo() const {
    // Chosen by the highest unlocked level. The level passed to IsShowPreLevelAds goes only into
    // its log lines.
    return rowFor(PreBattleAds.get(), player().maxUnlock);
}

bool HttpWrapper::IsShowPreLevelAds(std::int32_t level) {
    LogUtil::Log("IsShowPreLevelAds!!!level = " + std::to_string(level));
    if (!AdGateHostOrNone().IsRewardedReady()) {
        refuse("IsShowPreLevelAds,false,广告尚未加载!");
        return false;
    }
    if (PreBattleAds == nullptr) {
        refuse("IsShowPreLevelAds,false,没有广告信息!");
        return false;
    }
    const Player p = player();
    // Reaching the limit exactly is enough. With a limit of 0 this refuses everybody, as 0 paid
    // already meets it; the gates for extra stars and the in-level gift treat 0 differently.
    if (p.paid >= PreBattleAds->paid_free) {
        refuse("IsShowPreLevelAds,false,支付金额 " + num(p.paid) + " 大于等于 限制金额 " +
               num(PreBattleAds->paid_free));
        return false;
    }
    const ActivityDetailInfo* info = GetPreAdsInfo();
    if (info == nullptr) {
        refuse("IsShowPreLevelAds,false,没有解锁关卡" + std::to_string(p.maxUnlock) + "对应的广告信息!");
        return false;
    }
    const std::int32_t plays = AdvertKeys::GetPreLevelAdsPlayTimes();
    // The play count is only read here; asking the gate does not raise it.
    if (plays >= info->max_count) {
        refuse("IsShowPreLevelAds,false,广告已经播放到最大次数!playTimes = " + std::to_string(plays) +
               ",max_count = " + std::to_string(info->max_count));
        return false;
    }
    // Must stay ahead of spacingPasses, which divides by this value.
    if (info->cd_level < 1) {
        refuse("IsShowPreLevelAds,false,info.cd_level = " + std::to_string(info->cd_level) + "!");
        return false;
    }
    // Kept as the last test because it writes the stored count: an ask refused for another reason
    // does not use up a place in the spacing.
    if (!spacingPasses(&AdvertKeys::GetPreLevelAdsDetectTimes, &AdvertKeys::SetPreLevelAdsDetectTimes,
                       info->cd_level)) {
        refuse("IsShowPreLevelAds,false,播放频次限制.cd_level = " + std::to_string(info->cd_level));
        return false;
    }
    LogUtil::Log("IsShowPreLevelAds--true--" + std::to_string(level));
    return true;
}

// A weighted draw over running sums. Weights 1, 3 and 6 total 10, so r runs from 1 to 10: 1 gives
// the first row, 2 to 4 the second, 5 to 10 the third.
std::optional<std::string> HttpWrapper::GetPreAdsAward() {
    std::vector<const ConfigPreLevelAdsAward*> rows;
    // Summed in 64 bits, so that many large weights do not overflow.
    std::int64_t total = 0;
    for (const ConfigPreLevelAdsAward& row : ConfigUtil::ConfigPreLevelAdsAwardData()) {
        if (row.Weight < 0) continue;  // a negative weight can never be drawn
        rows.push_back(&row);
        total += row.Weight;
    }
    // A stable sort keeps rows of equal weight in table order, so the same draw picks the same row
    // each time.
    std::stable_sort(rows.begin(), rows.end(), [](auto* a, auto* b) { return a->Weight < b->Weight; });
    // An empty table or one with only zero weights ends here, which also keeps the modulo below
    // from dividing by zero.
    if (total <= 0) return std::nullopt;
    // Starting at 1 keeps rows of weight 0 out: they sort first and leave the sum at 0, which does
    // not reach r.
    const auto r = static_cast<std::int64_t>(advertDraws_.next() % static_cast<std::uint64_t>(total)) + 1;
    std::int64_t sum = 0;
    for (const ConfigPreLevelAdsAward* row : rows) {
        sum += row->Weight;
        if (sum >= r) return row->Id;
    }
    return std::nullopt;
}

// ---- Interstitials ----

const ActivityDetailInfo* HttpWrapper::GetInterstitialAdsDetail(std::int32_t level) const {
    return rowFor(InterstitialAds.get(), level);
}

// Checks only the conditions that hold for the player as a whole. It reads no row, asks for no
// loaded advert and leaves the spacing count alone, so true here does not mean that
// IsShowInterstitialAds will agree.
bool HttpWrapper::IsHaveInterstitialAds() const {
    if (VIPInfo && VIPInfo->is_vip) {
        refuse("InterstitialAdsState--false--Vip不播放插屏广告!");
        return false;
    }
    if (InterstitialAds == nullptr) {
        refuse("IsHaveInterstitialAds--false--,服务器插屏广告为空!");
        return false;
    }
    const Player p = player();
    if (p.paid >= InterstitialAds->paid_free) {
        refuse("IsHaveInterstitialAds--false--,支付金额 " + num(p.paid) + " 大于等于 限制金额 " +
               num(InterstitialAds->paid_free));
        return false;
    }
    return true;
}

// ads is the placement number. It selects one of the record's switches and appears in the log,
// while the level row depends on the player alone.
bool HttpWrapper::IsShowInterstitialAds(std::int32_t ads) {
    const std::string name = std::to_string(ads);
    LogUtil::Log("IsShowInterstitialAds!!!ads = " + name);
    if (VIPInfo && VIPInfo->is_vip) {
        refuse("IsShowInterstitialAds--false--Vip不播放插屏广告!");
        return false;
    }
    if (!AdGateHostOrNone().IsInterstitialReady()) {
        refuse("IsShowInterstitialAds--false--" + name + ",没有加载插屏广告!");
        return false;
    }
    if (InterstitialAds == nullptr) {
        refuse("IsShowInterstitialAds--false--" + name + ",服务器插屏广告为空!");
        return false;
    }
    const Player p = player();
    if (p.paid >= InterstitialAds->paid_free) {
        refuse("IsShowInterstitialAds--false--" + name + ",支付金额 " + num(p.paid) + " 大于等于 限制金额 " +
               num(InterstitialAds->paid_free));
        return false;
    }
    // The row follows the highest unlocked level, not the level being played.
    const ActivityDetailInfo* info = GetInterstitialAdsDetail(p.maxUnlock);
    if (info == nullptr) {
        refuse("IsShowInterstitialAds,false,没有关卡" + std::to_string(p.maxUnlock) + "对应的广告信息!");
        return false;
    }
    const std::int32_t plays = AdvertKeys::GetInterstitialAdsPlayTimes();
    if (plays >= info->max_count) {
        refuse("IsShowInterstitialAds,false,广告已经播放到最大次数!playTimes = " + std::to_string(plays) +
               ",max_count = " + std::to_string(info->max_count));
        return false;
    }
    const AdGateHost& host = AdGateHostOrNone();
    // These are the placements served by the failed-level and quit-level switches below. The
    // battle is asked about its revive adverts only once HasBattle has confirmed that there is
    // one.
    if ((ads == 20 || ads == 21) && host.HasBattle() && host.HasPlayRebornRewardAds()) {
        refuse("IsShowInterstitialAds--false--当局游戏已经播放过一次复活广告，不能再次播放失败插屏广告!");
        return false;
    }
    bool trigger = false;
    switch (ads) {
        case 14: trigger = info->trigger_cancle_purchase; break;
        case 16: trigger = info->trigger_level_win; break;
        case 17: trigger = info->trigger_three_star; break;
        case 20: trigger = info->trigger_level_failed; break;
        case 21: trigger = info->trigger_quit_level; break;
        default: trigger = false; break;  // no switch serves the other placements
    }
    // Tested before the spacing, so a placement that is switched off does not advance the count
    // the others depend on.
    if (!trigger) {
        refuse("IsShowInterstitialAds--false--" + name + ",服务器关闭了此插屏广告!");
        return false;
    }
    if (info->cd_level < 1) {
        refuse("IsShowInterstitialAds,false,info.cd_level = " + std::to_string(info->cd_level) + "!");
        return false;
    }
    // All placements share one stored count. With a cd of 2, an ask after a win may pass and the
    // next ask, for a quit level, is then refused.
    if (!spacingPasses(&AdvertKeys::GetInterstitialAdsDetectTimes, &AdvertKeys::SetInterstitialAdsDetectTimes,
                       info->cd_level)) {
        refuse("IsShowInterstitialAds,false,播放频次限制，cd_level = " + std::to_string(info->cd_level));
        return false;
    }
    LogUtil::Log("IsShowInterstitialAds--true--" + name);
    return true;
}

// ---- Revive advert ----

const ActivityDetailInfo* HttpWrapper::GetRebornAdsInfo(std::int32_t level) const {
    return rowFor(RebornAds.get(), level);
}

// The row is found for the level passed in, unlike the pre-level gate, which goes by the player's
// progress.
bool HttpWrapper::IsShowRebornAds(std::int32_t level) {
    LogUtil::Log("IsShowRebornAds!!!level = " + std::to_string(level));
    const AdGateHost& host = AdGateHostOrNone();
    if (!host.IsRewardedReady()) {
        refuse("IsShowRebornAds,false,广告尚未加载!");
        return false;
    }
    if (RebornAds == nullptr) {
        refuse("IsShowRebornAds,false,没有广告信息!");
        return false;
    }
    const Player p = player();
    if (p.paid >= RebornAds->paid_free) {
        refuse("IsShowRebornAds,false,支付金额 " + num(p.paid) + " 大于等于 限制金额 " +
               num(RebornAds->paid_free));
        return false;
    }
    if (RebornAds->gold_enough_free) {
        // The price of the next gold revive: a player who can pay it gets no advert.
        const std::int32_t next = host.HasBattle() ? host.GoldRebornCount() + 1 : 1;
        // A number without a row in the table skips the gold test, so the advert is not refused
        // for that reason.
        if (const ConfigReborn* row = ConfigUtil::ConfigRebornData().Find(next)) {
            // Holding exactly the price counts as being able to pay.
            if (p.gold >= row->SpendGold) {
                refuse("IsShowRebornAds,false,玩家拥有的金币数量 " + std::to_string(p.gold) +
                       " 大于等于 复活所需金币数量 " + std::to_string(row->SpendGold));
                return false;
            }
        }
    }
    const ActivityDetailInfo* info = GetRebornAdsInfo(level);
    if (info == nullptr) {
        refuse("IsShowRebornAds,false,没有关卡" + std::to_string(level) + "对应的广告信息!");
        return false;
    }
    const std::int32_t plays = AdvertKeys::GetRebornAdsPlayTimes();
    if (plays >= info->max_count) {
        refuse("IsShowRebornAds,false,广告已经播放到最大次数!playTimes = " + std::to_string(plays) +
               ",max_count = " + std::to_string(info->max_count));
        return false;
    }
    // One revive of either kind, by gold or by advert, ends the offer for the current battle.
    // Outside a battle there are no counts to look at.
    if (host.HasBattle() && (host.GoldRebornCount() >= 1 || host.AdsRebornCount() >= 1)) {
        refuse(
            "IsShowRebornAds,false,复活次数限制.GoldRebornCount = " + std::to_string(host.GoldRebornCount()) +
            ",AdsRebornCount = " + std::to_string(host.AdsRebornCount()));
        return false;
    }
    if (info->cd_level < 1) {
        refuse("IsShowRebornAds,false,info.cd_level = " + std::to_string(info->cd_level) + "!");
        return false;
    }
    // Last for the same reason as in the pre-level gate: passing or not, this step changes the
    // stored count.
    if (!spacingPasses(&AdvertKeys::GetRebornAdsDetectTimes, &AdvertKeys::SetRebornAdsDetectTimes,
                       info->cd_level)) {
        refuse("IsShowRebornAds,false,播放频次限制.cd_level = " + std::to_string(info->cd_level));
        return false;
    }
    LogUtil::Log("IsShowRebornAds--true--" + std::to_string(level));
    return true;
}

// ---- Energy store ----

bool HttpWrapper::IsShowEnergyStoreAds(std::int32_t ads) const {
    LogUtil::Log("IsShowEnergyStoreAds!!!");
    // Asks whether adverts are enabled at all, not whether one is loaded, so a true answer can
    // come before an advert is ready.
    if (!AdGateHostOrNone().IsAdsEnable()) {
        refuse("IsShowEnergyStoreAds,false,GameConfig.Current.EnableAds 为false!");
        return false;
    }
    if (EnergyStoreAds == nullptr) {
        refuse("IsShowEnergyStoreAds,false,没有广告信息!");
        return false;
    }
    const Player p = player();
    // Uses the highest level passed; the placement number in ads is only logged.
    if (p.maxPass < EnergyStoreAds->limit_level) {
        refuse("IsShowEnergyStoreAds,false," + std::to_string(ads) + ",当前关卡 " +
               std::to_string(p.maxPass) + " 小于 限制关卡 " + std::to_string(EnergyStoreAds->limit_level));
        return false;
    }
    if (p.paid >= EnergyStoreAds->paid_free) {
        refuse("IsShowEnergyStoreAds,false," + std::to_string(ads) + ",支付金额 " + num(p.paid) +
               " 大于等于 限制金额 " + num(EnergyStoreAds->paid_free));
        return false;
    }
    return true;
}

// ---- Extra stars after a win ----

const ActivityDetailInfo* HttpWrapper::GetBattleAddStarAdsInfo(std::int32_t level) const {
    return rowFor(BattleAddStarAds.get(), level);
}

bool HttpWrapper::IsShowBattleAddStarAds(std::int32_t level, std::int32_t star) const {
    LogUtil::Log("IsShowBattleAddStarAds!!! level=" + std::to_string(level));
    // Any other count, 0 and 3 included, is refused before anything else is looked at.
    if (star != 1 && star != 2) {
        refuse("IsShowBattleAddStarAds,false,得星数不符合! star=" + std::to_string(star));
        return false;
    }
    if (!AdGateHostOrNone().IsRewardedReady()) {
        refuse("IsShowBattleAddStarAds,false,广告尚未加载!");
        return false;
    }
    if (BattleAddStarAds == nullptr) {
        refuse("IsShowBattleAddStarAds,false,没有广告信息!");
        return false;
    }
    const Player p = player();
    // A limit of 0 or less switches this test off. Without the first half, a limit of 0 would
    // refuse everybody.
    if (BattleAddStarAds->paid_free > 0 && p.paid >= BattleAddStarAds->paid_free) {
        refuse("IsShowBattleAddStarAds,false,支付金额 " + num(p.paid) + " 大于等于 限制金额 " +
               num(BattleAddStarAds->paid_free));
        return false;
    }
    // Only the presence of a row matters here; its max_count and cd_level are not consulted, and
    // no stored count changes.
    if (GetBattleAddStarAdsInfo(level) == nullptr) {
        refuse("IsShowBattleAddStarAds,false,没有关卡" + std::to_string(level) + "对应的广告信息!");
        return false;
    }
    LogUtil::Log("IsShowBattleAddStarAds--true--" + std::to_string(level));
    return true;
}

// Gives an empty string whenever nothing is earned: no row, no rewards, or a gift index that falls
// between two gifts.
std::string HttpWrapper::GetBattleAddStarAdsAward(std::int32_t level) {
    ActivityDetailInfo* row = const_cast<ActivityDetailInfo*>(GetBattleAddStarAdsInfo(level));
    if (row == nullptr) {
        LogUtil::Log("GetBattleAddStarAdsAward,false,没有关卡" + std::to_string(level) + "对应的广告信息!");
        return {};
    }
    // The text is split on the first call and the parts stay in the row, so later calls reuse
    // them. A list that already has entries takes precedence over the text.
    if (!row->reward.empty() && row->reward_list.empty()) row->reward_list = split(row->reward, ',');
    if (row->reward_list.empty()) {
        LogUtil::Log("GetBattleAddStarAdsAward--奖励列表为空!");
        return {};
    }
    // The stored index is only read, so repeated calls give the same award until something else
    // moves it.
    const std::int32_t g = AdvertKeys::GetBattleAddStarAdsGiftIndex();
    // The row above was found inside this record, so the record is not null here.
    const std::int32_t c = BattleAddStarAds->gift_ad_count;
    const std::int32_t q = c > 0 ? g / c : 0;  // no adverts per gift: only the first index earns
    // With 3 adverts per gift, indexes 0, 3 and 6 earn gifts 0, 1 and 2, and the ones between earn
    // nothing.
    if (g - q * c != 0) return {};
    const auto n = static_cast<std::int64_t>(row->reward_list.size());
    // Gifts go round the list: with 2 rewards, gift 2 takes the first again. Adding n before the
    // second modulo keeps a negative number in range, so -1 of 3 becomes 2.
    return row->reward_list[static_cast<std::size_t>(((q % n) + n) % n)];
}

// ---- In-level gift ----

const ActivityDetailInfo* HttpWrapper::GetBattleInGiftAdsInfo(std::int32_t level) const {
    return rowFor(BattleInGiftAds.get(), level);
}

bool HttpWrapper::IsShowBattleInGiftAds(std::int32_t level, std::int32_t step) {
    LogUtil::Log("IsShowBattleInGiftAds!!! level=" + std::to_string(level) +
                 ", step=" + std::to_string(step));
    if (!AdGateHostOrNone().IsRewardedReady()) {
        refuse("IsShowBattleInGiftAds,false,广告尚未加载!");
        return false;
    }
    if (BattleInGiftAds == nullptr) {
        refuse("IsShowBattleInGiftAds,false,没有广告信息!");
        return false;
    }
    const Player p = player();
    // As in the extra-stars gate, a limit of 0 or less means that payment does not matter.
    if (BattleInGiftAds->paid_free > 0 && p.paid >= BattleInGiftAds->paid_free) {
        refuse("IsShowBattleInGiftAds,false,支付金额 " + num(p.paid) + " 大于等于 限制金额 " +
               num(BattleInGiftAds->paid_free));
        return false;
    }
    const ActivityDetailInfo* info = GetBattleInGiftAdsInfo(level);
    if (info == nullptr) {
        refuse("IsShowBattleInGiftAds,false,没有关卡" + std::to_string(level) + "对应的广告信息!");
        return false;
    }
    const std::int32_t plays = AdvertKeys::GetBattleInGiftAdsPlayTimes();
    if (plays >= info->max_count) {
        refuse("IsShowBattleInGiftAds,false,广告已经播放到最大次数!playTimes = " + std::to_string(plays) +
               ",max_count = " + std::to_string(info->max_count));
        return false;
    }
    const BattleInGiftAdsProbability* entry = nullptr;
    // Takes the entry with the highest step already reached, in whatever order the config lists
    // them. With steps 5, 10 and 15, step 12 uses 10 and step 4 finds none. Of equal steps the
    // earlier entry stays.
    for (const BattleInGiftAdsProbability& e : BattleInGiftAds->config)
        if (e.step <= step && (entry == nullptr || e.step > entry->step)) entry = &e;
    if (entry == nullptr) {
        refuse("IsShowBattleInGiftAds,false,步数还未到config条件");
        return false;
    }
    // Drawn anew on each ask that gets this far, so two asks at the same step can differ. There is
    // no stored spacing as in the other gates.
    const int r = advertDraws_.range(0, 100);
    // The probability is a fraction: 0.25 lets the draws below 25 pass.
    if (static_cast<float>(r) < entry->probability * 100.0F) {
        LogUtil::Log("IsShowBattleInGiftAds--true--" + std::to_string(level) + "--" + std::to_string(step));
        return true;
    }
    refuse("IsShowBattleInGiftAds,false,未触发相应概率 probability=" + num(entry->probability));
    return false;
}

std::string HttpWrapper::GetBattleInGiftAdsAward() {
    if (BattleInGiftAds == nullptr) return {};
    // A reference to the record's own list, so the weights worked out below are kept for later
    // calls.
    std::vector<BattleInGiftAdsWeight>& weights = BattleInGiftAds->reward_weight;
    // The text is read only while the list is empty. Weights already in the list are used as they
    // stand, without scaling.
    if (!BattleInGiftAds->reward.empty() && weights.empty()) {
        double sum = 0.0;
        for (const std::string& item : split(BattleInGiftAds->reward, ',')) {
            const std::vector<std::string> parts = split(item, ':');
            // An item that is not exactly one name and one weight, such as "a" or "a:1:2", is
            // skipped and the rest still count.
            if (parts.size() != 2) continue;
            const std::optional<float> weight = parseFloat(parts[1]);
            if (!weight) {
                LogUtil::Log("GetBattleInGiftAdsAward--权重转换错误! " + parts[1]);
                // Unlike a malformed item, an unreadable weight gives up the whole list. Clearing
                // it matters: the entries read so far are not yet scaled, and the next call would
                // take them as finished.
                weights.clear();
                return {};
            }
            weights.push_back({parts[0], *weight});
            sum += *weight;
        }
        // A sum this close to zero cannot be divided by in the scaling below.
        if (std::abs(sum) < 1e-6) {
            LogUtil::Log("GetBattleInGiftAdsAward--权重错误!");
            weights.clear();
            return {};
        }
        // Scales the weights to a total of 100 to match the draw: "a:1,b:3" becomes 25 and 75.
        for (BattleInGiftAdsWeight& w : weights) w.weight = static_cast<float>(w.weight * 100.0 / sum);
    }
    if (weights.empty()) {
        LogUtil::Log("GetBattleInGiftAdsAward--权重数值为空!");
        return {};
    }
    return PickInGiftAward(weights, advertDraws_.range(0, 100));
}

// Walks the list, taking each weight off the draw until the rest fits. With weights 25 and 75, a
// draw of 25 still gives the first entry, while 26 leaves 1 and gives the second.
std::string HttpWrapper::PickInGiftAward(const std::vector<BattleInGiftAdsWeight>& weights, int c) {
    if (weights.empty()) return {};
    // Kept as the game has always drawn: "c <= weight" gives the first entry one draw more.
    auto left = static_cast<float>(c);
    for (const BattleInGiftAdsWeight& w : weights) {
        if (left <= w.weight) return w.reward;
        left -= w.weight;
    }
    // Reached when the weights add up to less than the draw, through rounding or a list that was
    // not scaled; the first entry then stands in, so a list with entries always yields one of
    // them.
    return weights.front().reward;
}

}  // namespace m3
