#pragma once

// What the standings pages of the ranking rooms share: the recycling list of the room's rows, the
// floating copy of the own row pinned at its slot (found and scrolled to by the own entry's list
// index), the entry animation that holds input for rows x 0.06 s, and the team bubble a row opens
// and the next click or scroll closes.
//
// Main thread only.

#include "pages/events/RankingEntries.h"
#include "pages/rewards/AwardPageSupport.h"
#include "pages/rewards/BadgeWidgets.h"
#include "pages/rewards/TeamWidgets.h"

#include "ui/framework/MyScrollRect.h"
#include "ui/framework/MyUIBase.h"

#include "core/app/GameManager.h"
#include "core/app/LocalizeHandler.h"
#include "core/log/LogUtil.h"

#include "platform/anim/Tweens.h"
#include "platform/base/Delegate.h"
#include "platform/base/Ref.h"
#include "platform/scene/Node.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace m3::events {

// On a canvas narrower than the page's 1080 the header, the list and the floating row's slot keep
// their look at width / 1080: the header from the top, the list below it to the bottom, the slot
// from the bottom. Nothing changes on a canvas 1080 wide or wider.
inline void FitStandingsToWidth(plat::Node* safePanel, plat::Node* top, plat::Node* mask, plat::Node* slot,
                                float canvasWidth) {
    constexpr float kDesignWidth = 1080.0f;
    if (canvasWidth <= 0.0f || canvasWidth >= kDesignWidth || !safePanel) return;
    const float s = canvasWidth / kDesignWidth;
    plat::RectTransform* panel = safePanel->getComponent<plat::RectTransform>();
    if (!panel) return;
    panel->syncPlacement();
    const float height = panel->rect().height;
    float topHeight = 0.0f;
    auto scale = [s](plat::Node* node) -> plat::RectTransform* {
        plat::RectTransform* rect = node ? node->getComponent<plat::RectTransform>() : nullptr;
        if (!rect) return nullptr;
        node->transform().setLocalScale({s, s, 1.0f});
        rect->setAnchoredPosition({rect->anchoredPosition().x * s, rect->anchoredPosition().y * s});
        return rect;
    };
    if (plat::RectTransform* rect = scale(top)) topHeight = rect->sizeDelta().y * s;
    if (plat::RectTransform* rect = scale(mask))
        rect->setSizeDelta({rect->sizeDelta().x, (height - topHeight) / s});
    scale(slot);
}

// A text key in the game's language; the key itself without a game.
inline std::string Localized(std::string_view key) {
    GameManager* game = GameManager::instance();
    LocalizeHandler* localize = game ? game->Localize() : nullptr;
    return localize ? localize->GetLocalizeValue(key, {}) : std::string(key);
}

// The node's anchored position, when it has a rect.
inline void AnchorAt(plat::Node* node, plat::Vec2 at) {
    if (plat::RectTransform* rect = node ? node->getComponent<plat::RectTransform>() : nullptr)
        rect->setAnchoredPosition(at);
}

// The clock widget that is the holder's first child, at scale; none without one.
inline plat::Ref<Sol_Clock_Yellow> BindPageClock(plat::Node* holder, float scale) {
    if (!holder || holder->childCount() == 0) return {};
    Sol_Clock_Yellow* clock = Sol_Clock_Yellow::Bind(holder->child(0));
    if (!clock) return {};
    clock->node().transform().setLocalScale({scale, scale, 1.0f});
    return plat::Ref<Sol_Clock_Yellow>(*clock);
}

template <class List, class Row, class Member>
class RankingStandings {
public:
    using Entry = RankingEntry<Member>;
    static constexpr float kRowStep = 0.06f;       // seconds between two rows' entry animations
    static constexpr float kScrollSeconds = 0.2f;  // the floating row's scroll to the own place
    static constexpr float kBadgeDrop = 0.05f;     // the bubble points below the badge
    static constexpr float kBubbleOffset = 30.0f;
    static constexpr float kBubbleHeightLimit = -3.0f;

    // The list on scroll, the floating row from the slot's first child (hidden), the bubble from
    // the holder's first child (hidden). Row clicks come to onRow.
    void SetUp(MyUIBase& page, plat::Node* scroll, plat::Node* floatSlot, plat::Node* tipsHolder,
               std::function<void(Row&)> onRow) {
        page_ = &page;
        if (scroll) {
            List& list = List::AddTo(*scroll);
            list_ = plat::Ref<List>(list);
            list.ItemClickHandle = std::move(onRow);
            if (MyScrollRect* view = scroll->getComponent<MyScrollRect>())
                view->onValueChanged().add(plat::Delegate<plat::Vec2>::bind(
                    page, "RankingStandings.CloseTips", [this](plat::Vec2) { CloseTips(); }));
        }
        if (floatSlot && floatSlot->childCount() > 0) {
            plat::Node& placed = floatSlot->child(0);
            Row* row = placed.getComponent<Row>();
            if (!row) row = &placed.addComponent<Row>();
            row->InitializeUI();
            row->ItemClickHandle = [this](Row&) { ScrollToOwn(); };
            placed.setActive(false);
            float_ = plat::Ref<Row>(*row);
        }
        if (tipsHolder && tipsHolder->childCount() > 0) {
            if (Sol_TeamInfoTips* tips = Sol_TeamInfoTips::Bind(tipsHolder->child(0))) {
                tips_ = plat::Ref<Sol_TeamInfoTips>(*tips);
                tips->node().setActive(false);
            }
        }
    }

    // One entry per member in list order; the floating row given the own entry when asked for.
    void Build(const std::vector<Member>& members, plat::Vec2 minSize, plat::Vec2 extra, bool withFloat) {
        List* list = list_.get();
        if (!list || members.empty()) return;
        entries_ = MakeRankingEntries(members);
        ownIndex_ = OwnIndex(members);
        list->InitLoopList(&entries_, minSize, 0.0f, extra);
        if (!withFloat) return;
        Row* row = float_.get();
        if (row) row->node().setActive(false);
        if (ownIndex_ < 0 || !row) {
            LogUtil::LogError("FloatItem error,data or floatObj is null!!!");
            return;
        }
        row->OnInitData(entries_[static_cast<std::size_t>(ownIndex_)]);
        list->FloatItem(entries_[static_cast<std::size_t>(ownIndex_)], &row->node(), [](bool) {});
    }

    // The shown rows by place, then the floating row when shown; each 0.06 s after the last, with
    // input held until the last one starts.
    void PlayEntryAnimation() {
        List* list = list_.get();
        if (!list || !page_) return;
        std::vector<Row*> rows = list->GetSortedActiveItemList();
        if (rows.empty()) return;
        std::stable_sort(rows.begin(), rows.end(),
                         [](const Row* a, const Row* b) { return a->Data.Data.rank < b->Data.Data.rank; });
        if (Row* row = float_.get(); row && row->node().activeSelf()) rows.push_back(row);
        input_.Set(true);
        for (std::size_t i = 0; i < rows.size(); ++i) rows[i]->ShowIntoAni(static_cast<float>(i) * kRowStep);
        unblock_.kill();
        unblock_ = plat::Tweens::of(page_->platform())
                       .delayedCall(*page_, static_cast<double>(rows.size()) * kRowStep,
                                    [this] { input_.Set(false); });
    }
    bool IsInputHeld() const { return input_.IsOn(); }
    void ReleaseInput() {
        unblock_.kill();
        input_.Set(false);
    }

    // A row's tap: closes an open bubble, else opens the member's team bubble at its badge (with a
    // team id, and a team name when needTeamName).
    void OnRowClick(Row& row, bool needTeamName) {
        Sol_TeamInfoTips* tips = tips_.get();
        if (!tips) return;
        if (tips->node().activeSelf()) {
            CloseTips();
            return;
        }
        const Member& m = row.Data.Data;
        if (m.team_id.empty() || (needTeamName && m.team.empty())) return;
        openedByClick_ = true;
        clicked_ = m;
        tips->node().setActive(true);
        plat::Vec3 at = row.Tran_Badge.get() ? row.Tran_Badge->transform().position() : plat::Vec3{};
        at.y -= kBadgeDrop;
        tips->UpdateData(&row.node(), at, kBubbleOffset, page_ ? page_->SortingOrder : 0, m.team_id,
                         kBubbleHeightLimit, true);
    }
    // Any click on the page: closes the bubble unless this very click opened it.
    void OnScreenClick() {
        if (!openedByClick_) CloseTips();
        openedByClick_ = false;
    }
    void CloseTips() {
        if (Sol_TeamInfoTips* tips = tips_.get()) tips->node().setActive(false);
        clicked_.reset();
    }

    // The list scrolls the own entry (by its index) to the middle in 0.2 s.
    void ScrollToOwn() {
        if (List* list = list_.get(); list && ownIndex_ >= 0)
            list->ToTargetPos(ownIndex_, true, kScrollSeconds, {});
    }

    List* GetList() const { return list_.get(); }
    Row* FloatRow() const { return float_.get(); }
    Sol_TeamInfoTips* Tips() const { return tips_.get(); }
    const std::optional<Member>& ClickedMember() const { return clicked_; }
    const std::vector<Entry>& Entries() const { return entries_; }
    std::int32_t OwnEntryIndex() const { return ownIndex_; }

private:
    MyUIBase* page_ = nullptr;
    plat::Ref<List> list_;
    plat::Ref<Row> float_;
    plat::Ref<Sol_TeamInfoTips> tips_;
    std::vector<Entry> entries_;
    std::int32_t ownIndex_ = -1;
    bool openedByClick_ = false;
    std::optional<Member> clicked_;
    awardpage::InputHold input_;
    plat::TweenHandle unblock_;
};

}  // namespace m3::events
