/*
 * Gives the rows that list a team their shared parts, drawing and join click. Store keeps a copy
 * of the record, UpdateUI draws from that copy, and a click sends the copy's team id before
 * opening the info page. A concrete row supplies itself as Row and its record as Data, and adds
 * the shared parts to its own through DeclareListingViews.
 */
#pragma once

// The rows that list a team (recommended or found): name, member count, badge and the join button
// or the waiting mark. Joining asks the server for the team and opens its info page, which offers
// the join. Main thread only.

#include "team/pages/TeamPageServices.h"
#include "team/pages/TeamRowLooks.h"
#include "team/pages/TeamRows.h"

#include "ui/framework/WindowHandler.h"

#include "core/util/DisplayUtil.h"

#include "platform/base/Delegate.h"
#include "platform/base/Ref.h"
#include "platform/scene/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <string>
#include <vector>

namespace m3::team {

inline constexpr const char* kTeamInfoPage = "Page_TeamInfo";

// Data must offer name, member_num, Max, badge, is_waiting and team_id, because UpdateUI and
// OnJoinBtnClick read them by name.
template <class Row, class Data>
class TeamListingRowOf : public TeamRowOf<Row, Data> {
public:
    Data Data_;

    plat::Ref<plat::Node> Badge;
    plat::Ref<plat::Image> Img_Badge;
    plat::Ref<plat::Text> Txt_TeamName;
    plat::Ref<plat::Text> Txt_Member;
    plat::Ref<plat::Node> Btn_Join;
    plat::Ref<plat::Node> Btn_Check;

    // Reads only Data_, so Store has to come first; a row drawn before that shows a default
    // record.
    void UpdateUI() override {
        TeamRowLooks::SetPlayerText(Txt_TeamName.get(), Data_.name);
        if (plat::Text* count = Txt_Member.get())
            DisplayExtensions::SetSimpleStr(*count,
                                            TeamRowLooks::MemberCountText(Data_.member_num, Data_.Max));
        TeamRowLooks::ShowBadge(Img_Badge.get(), Data_.badge);
        ShowWaiting(Data_.is_waiting);
    }
    // Shows one of the two marks and hides the other. It leaves Data_.is_waiting alone, so the
    // next UpdateUI goes back to what the record says.
    void ShowWaiting(bool waiting) {
        if (plat::Node* check = Btn_Check.get()) check->setActive(waiting);
        if (plat::Node* join = Btn_Join.get()) join->setActive(!waiting);
    }
    void OnJoinBtnClick() {
        if (TeamPageServices* services = TeamPageServices::Current())
            services->RequestOtherTeamInfo(Data_.team_id);
        // The page opens without waiting for the answer, and opens even when no services are
        // installed to send the request.
        if (ui::WindowHandler* windows = ui::WindowHandler::Current()) windows->ShowWindow(kTeamInfoPage);
    }

protected:
    TeamListingRowOf() = default;
    // Hands over only the base: the record and the part references start empty in a copy, which
    // would otherwise point at the parts of the row it came from.
    TeamListingRowOf(const TeamListingRowOf& other) : TeamRowOf<Row, Data>(other) {}

    void DeclareListingViews(std::vector<plat::ViewField>& views) {
        views.push_back(plat::bindView("Img_Badge", "Badge/Img_Badge", Img_Badge));
        views.push_back(plat::bindView("Txt_TeamName", "Txt_TeamName", Txt_TeamName));
        views.push_back(plat::bindView("Txt_Member", "Txt_Member", Txt_Member));
        views.push_back(plat::bindView("Btn_Join", "Btn_Join", Btn_Join));
        views.push_back(plat::bindView("Btn_Check", "Btn_Check", Btn_Check));
    }
    // Needs Btn_Join bound already. A row that overrides this must call it too, or its join button
    // does nothing.
    void OnLoadedUIObj() override {
        if (plat::Node* join = Btn_Join.get())
            if (auto* button = join->getComponent<plat::Button>())
                button->onClick().add(plat::Delegate<>::bind(*this, &TeamListingRowOf::OnJoinBtnClick));
    }
    void Store(const Data& data) override { Data_ = data; }
};

}  // namespace m3::team
