#include "net/api/ActivityKinds.h"

#include "net/api/Activity_AnHourPK.h"
#include "net/api/Activity_BalloonDog.h"
#include "net/api/Activity_BattleAddStarAds.h"
#include "net/api/Activity_BattleInGiftAds.h"
#include "net/api/Activity_BattlePass.h"
#include "net/api/Activity_ChristmasGift.h"
#include "net/api/Activity_CollectionA.h"
#include "net/api/Activity_CollectionB.h"
#include "net/api/Activity_ContinueVictory.h"
#include "net/api/Activity_DailyLimitPack.h"
#include "net/api/Activity_EndlessAds.h"
#include "net/api/Activity_EndlessMode.h"
#include "net/api/Activity_EndlessTreasure.h"
#include "net/api/Activity_EnergyStoreAds.h"
#include "net/api/Activity_FreeGift.h"
#include "net/api/Activity_GemSweeper.h"
#include "net/api/Activity_InterstitialAds.h"
#include "net/api/Activity_Medal.h"
#include "net/api/Activity_NewVersion.h"
#include "net/api/Activity_NoobLimit.h"
#include "net/api/Activity_NoobLimitPack.h"
#include "net/api/Activity_NoviceParty.h"
#include "net/api/Activity_PreBattleAds.h"
#include "net/api/Activity_RebornAds.h"
#include "net/api/Activity_RebornGift.h"
#include "net/api/Activity_ShopSorting.h"
#include "net/api/Activity_SpeedCompetition.h"
#include "net/api/Activity_Task.h"
#include "net/api/Activity_TeamCollection.h"
#include "net/api/Activity_WelcomeGift.h"
#include "net/api/Activity_Wheel.h"

#include <algorithm>

namespace m3 {

namespace {

struct Tables {
    std::vector<ActivityKind> kinds;
    std::size_t builtIn = 0;
    std::vector<const ActivityKind*> list, start, win;

    Tables() {
        kinds = {
#define M3_ACTIVITY_KIND(...) M3_ACTIVITY_KIND_ROW(__VA_ARGS__),
#include "core/storage/ActivityKinds.def"
#undef M3_ACTIVITY_KIND
        };
        builtIn = kinds.size();
        reorder();
    }

    void reorder() {
        const auto sorted = [this](std::int32_t ActivityKind::*place) {
            std::vector<const ActivityKind*> out;
            for (const ActivityKind& kind : kinds)
                if (kind.*place > 0) out.push_back(&kind);
            std::stable_sort(out.begin(), out.end(), [place](const ActivityKind* a, const ActivityKind* b) {
                return a->*place < b->*place;
            });
            return out;
        };
        list = sorted(&ActivityKind::listAt);
        start = sorted(&ActivityKind::startAt);
        win = sorted(&ActivityKind::winAt);
    }
};

Tables& tables() {
    static Tables t;
    return t;
}

}  // namespace

std::span<const ActivityKind> ActivityKinds::All() {
    return tables().kinds;
}

const ActivityKind* ActivityKinds::Find(std::int32_t id) {
    for (const ActivityKind& kind : tables().kinds)
        if (kind.id == id) return &kind;
    return nullptr;
}

const std::vector<const ActivityKind*>& ActivityKinds::ListOrder() {
    return tables().list;
}

const std::vector<const ActivityKind*>& ActivityKinds::StartOrder() {
    return tables().start;
}

const std::vector<const ActivityKind*>& ActivityKinds::WinOrder() {
    return tables().win;
}

bool ActivityKinds::Add(const ActivityKind& kind) {
    if (kind.makeRecord == nullptr || Find(kind.id) != nullptr) return false;
    if (kind.makePlayerRecord != nullptr && !AddPlayerRecordKind(kind.id, kind.makePlayerRecord))
        return false;
    Tables& t = tables();
    t.kinds.push_back(kind);
    t.reorder();
    return true;
}

void ActivityKinds::Remove(std::int32_t id) {
    Tables& t = tables();
    const auto first = t.kinds.begin() + static_cast<std::ptrdiff_t>(t.builtIn);
    const auto found = std::find_if(first, t.kinds.end(), [id](const ActivityKind& k) { return k.id == id; });
    if (found == t.kinds.end()) return;
    t.kinds.erase(found);
    RemovePlayerRecordKind(id);
    t.reorder();
}

}  // namespace m3
