#pragma once

// ActivityDetailInfo: one level row of an advert record (its "data_split_by_level"): the level
// range it covers, the plays a day, the spacing, the extra-stars awards and the interstitial
// triggers. OrderedJsonMap: a JSON object read into a list that keeps the object's key order.

#include "core/json/JsonMember.h"

#include <cstdint>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace m3 {

struct ActivityDetailInfo {
    std::int32_t min_level = 0;
    std::int32_t max_level = 0;
    std::int32_t cd_level = 0;
    std::int32_t max_count = 0;
    float extra_gold_rate = 0.0F;
    std::string reward;
    std::vector<std::string> reward_list;
    std::int32_t pause_cd_level = 0;
    std::int32_t gameover_cd_level = 0;
    bool trigger_level_failed = false;
    bool trigger_three_star = false;
    bool trigger_level_win = false;
    bool trigger_quit_level = false;
    bool trigger_cancle_purchase = false;

    static auto JsonMembers() {
        using C = ActivityDetailInfo;
        return std::tuple{jsonMember("min_level", &C::min_level),
                          jsonMember("max_level", &C::max_level),
                          jsonMember("cd_level", &C::cd_level),
                          jsonMember("max_count", &C::max_count),
                          jsonMember("extra_gold_rate", &C::extra_gold_rate),
                          jsonMember("reward", &C::reward),
                          jsonMember("reward_list", &C::reward_list),
                          jsonMember("pause_cd_level", &C::pause_cd_level),
                          jsonMember("gameover_cd_level", &C::gameover_cd_level),
                          jsonMember("trigger_level_failed", &C::trigger_level_failed),
                          jsonMember("trigger_three_star", &C::trigger_three_star),
                          jsonMember("trigger_level_win", &C::trigger_level_win),
                          jsonMember("trigger_quit_level", &C::trigger_quit_level),
                          jsonMember("trigger_cancle_purchase", &C::trigger_cancle_purchase)};
    }
};

// Keys stay in the order the object gave them; a repeated key replaces its entry in place.
template <class V>
class OrderedJsonMap {
public:
    using key_type = std::string;
    using mapped_type = V;
    using value_type = std::pair<std::string, V>;

    void insert_or_assign(std::string key, V value) {
        for (value_type& entry : entries_)
            if (entry.first == key) {
                entry.second = std::move(value);
                return;
            }
        entries_.emplace_back(std::move(key), std::move(value));
    }
    void clear() { entries_.clear(); }
    bool empty() const { return entries_.empty(); }
    std::size_t size() const { return entries_.size(); }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }

private:
    std::vector<value_type> entries_;
};

}  // namespace m3
