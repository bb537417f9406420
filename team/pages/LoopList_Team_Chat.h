#pragma once

// LoopList_Team_Chat: the team chat's recycling list on the team window's Chat tab. Its rows are
// Sol_TeamChatPar widgets made from their template, each handed the game's chat services and the
// list's own rect before its first entry. Entries keep the sizes the window gives them; a word row
// takes its measured height once shown. Main thread only.

#include "team/pages/Sol_TeamChatPar.h"

#include "ui/framework/LoopListBase.h"

#include "platform/base/Ref.h"

namespace m3::plat {
class RectTransform;
}

namespace m3::team {

class LoopList_Team_Chat
    : public plat::Cloneable<LoopList_Team_Chat, LoopListBase<ChatEntry, Sol_TeamChatPar>> {
public:
    static constexpr const char* kRowTemplate = "Sol_TeamChatPar";

    // The list on node (found or added).
    static LoopList_Team_Chat& AddTo(plat::Node& node);

    TeamChatServices* Services = nullptr;  // handed to every row; the game's, outliving the list
    plat::Ref<plat::RectTransform> ListParRect;

protected:
    Sol_TeamChatPar* CreateItem(plat::Node& parent) override;
    void remapReferences(const plat::RefRemap& remap) override;
};

}  // namespace m3::team
