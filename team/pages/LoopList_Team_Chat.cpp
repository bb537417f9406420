/*
 * Finds or adds the chat list on a node, makes its rows, and keeps its rect reference right when
 * references are remapped.
 */
#include "team/pages/LoopList_Team_Chat.h"

#include "platform/scene/Node.h"
#include "platform/scene/RefRemap.h"
#include "platform/ui/RectTransform.h"

namespace m3::team {

LoopList_Team_Chat& LoopList_Team_Chat::AddTo(plat::Node& node) {
    LoopList_Team_Chat* list = node.getComponent<LoopList_Team_Chat>();
    return list ? *list : node.addComponent<LoopList_Team_Chat>();
}

Sol_TeamChatPar* LoopList_Team_Chat::CreateItem(plat::Node& parent) {
    Sol_TeamChatPar* row =
        Sol_TeamChatPar::Initialization(kRowTemplate, &parent, false, true, true, "", false);
    // A failed row is passed on as null before anything is written to it.
    if (!row) return nullptr;
    row->Services = Services;
    row->ListParRectranform = ListParRect;
    return row;
}

// The base remaps its own references; ListParRect belongs to this class and needs its own step.
void LoopList_Team_Chat::remapReferences(const plat::RefRemap& remap) {
    LoopListBase<ChatEntry, Sol_TeamChatPar>::remapReferences(remap);
    ListParRect = remap(ListParRect);
}

}  // namespace m3::team
