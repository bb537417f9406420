/*
 * Binds the template parts that ranking rows have in common and runs a row's entrance.
 * DeclareParts adds to the caller's view table, so a row type can append fields of its own
 * afterwards. ShowIntoAni needs Tran_Ani bound already and does nothing without it; it then works
 * through two delayed calls, one to reveal the row and one to go on to the breath clip.
 */
#include "pages/events/RankingRowParts.h"

#include "platform/anim/Animation.h"
#include "platform/anim/Tweens.h"
#include "platform/scene/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <string>

namespace m3::events {

void RankingRowParts::DeclareParts(std::vector<plat::ViewField>& views) {
    const std::string item = "Tran_Ani/Btn_Item/";
    views.push_back(plat::bindView("Tran_Ani", "Tran_Ani", Tran_Ani));
    views.push_back(plat::bindView("Btn_Item", "Tran_Ani/Btn_Item", Btn_Item));
    views.push_back(plat::bindView("Img_BgLight", item + "Img_BgLight ", Img_BgLight));
    views.push_back(plat::bindView("Tran_My", item + "Tran_My", Tran_My));
    views.push_back(
        plat::bindView("Txt_PlayerName", item + "Center/Tran_Player/Txt_PlayerName", Txt_PlayerName));
    views.push_back(plat::bindView("Tran_Team", item + "Center/Tran_Team", Tran_Team));
    views.push_back(plat::bindView("Tran_Badge", item + "Center/Tran_Team/Tran_Badge", Tran_Badge));
    views.push_back(plat::bindView("Img_Badge", item + "Center/Tran_Team/Tran_Badge/Img_Badge", Img_Badge));
    views.push_back(plat::bindView("Txt_TeamName", item + "Center/Tran_Team/Txt_TeamName", Txt_TeamName));
    views.push_back(plat::bindView("Tran_Head", item + "Tran_Head", Tran_Head));
    views.push_back(plat::bindView("Txt_Rank", item + "Rank/Txt_Rank", Txt_Rank));
    views.push_back(plat::bindView("Img_Rank", item + "Rank/Img_Rank", Img_Rank));
    views.push_back(plat::bindView("Txt_Score", item + "Score/Txt_Score", Txt_Score));
    views.push_back(plat::bindView("Tran_Tips", "Tran_Ani/Tran_Tips", Tran_Tips));
}

void RankingRowParts::ShowIntoAni(float delay) {
    plat::Node* ani = Tran_Ani.get();
    if (!ani) return;
    // Hidden at once, so a row waiting its turn does not show before its animation. With a step of
    // 0.06 s the fourth row stays hidden for 0.18 s.
    ani->setActive(false);
    // The callbacks hold this Ref instead of the raw pointer and ask it again each time, since the
    // node may be gone when a delay ends.
    plat::Ref<plat::Node> held(*ani);
    plat::Tweens::of(ani->platform()).delayedCall(*ani, delay, [held] {
        plat::Node* at = held.get();
        if (!at) return;
        at->setActive(true);
        plat::Animation* clips = at->getComponent<plat::Animation>();
        // Without the entry clip the row simply stays visible, and no breath follows.
        if (!clips || !clips->clip(kIntoAni)) return;
        clips->play(kIntoAni);
        const double length = clips->clip(kIntoAni)->length;
        // The breath waits for the entry clip's full length, because starting it earlier would cut
        // the entrance short.
        plat::Tweens::of(at->platform()).delayedCall(*at, length, [held] {
            plat::Node* again = held.get();
            plat::Animation* c = again ? again->getComponent<plat::Animation>() : nullptr;
            if (c && c->clip(kBreathAni)) c->play(kBreathAni);
        });
    });
}

}  // namespace m3::events
