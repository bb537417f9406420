#pragma once

// What the team roads share: founding a team from the open team window and counting a chat line's rows.

#include "team/net/ChatData.h"
#include "team/pages/LoopList_Team_Chat.h"
#include "team/pages/Page_Team.h"

#include "platform/ui/InputField.h"

#include <cstddef>
#include <string>

namespace m3::app::road {

// Types the name into the Create tab and presses create.
inline void foundTeam(team::Page_Team& page, const std::string& name) {
    page.ChangeToCreateTab();
    page.Ipt_CreateTeamName->setText(name);
    page.Ipt_CreateTeamName->select();
    page.Ipt_CreateTeamName->endEdit();
    page.OnCreateTeamBtnClick();
}

// The chat list's words entries of that content.
inline std::size_t wordsRows(const team::Page_Team& page, const std::string& content) {
    const team::LoopList_Team_Chat* list = page.ChatList();
    if (!list) return 0;
    std::size_t n = 0;
    for (const auto& record : list->ItemDatas()) {
        const auto* words = record ? dynamic_cast<const team::ChatWordsData*>(record->Data.get()) : nullptr;
        if (words && words->content == content) ++n;
    }
    return n;
}

}  // namespace m3::app::road
