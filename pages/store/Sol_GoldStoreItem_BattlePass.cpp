/*
 * Binds the battle pass row's views and fills them from two sources: the price comes from the shop
 * item, the avatar and name from the player's data. The light effects belong to the row and not to
 * the entry, so they are loaded at the first valid fill and stay through later ones. The buy
 * button is wired once, when the views are loaded, and reports through ReportBuy.
 */
#include "pages/store/Sol_GoldStoreItem_BattlePass.h"

#include "pages/rewards/WidgetLook.h"
#include "pages/store/StoreRows.h"

#include "data/ConfigUtil.h"
#include "data/UserDataManager.h"
#include "resources/ResourceManager.h"
#include "ui/effects/EffectLoader.h"

#include "core/util/PlayerLooks.h"
#include "core/util/Util.h"

#include "platform/base/Delegate.h"
#include "platform/scene/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace m3 {

// Each call gives a view's name, its path in the template and the member that receives it. Paths
// follow the nesting, so moving a node there needs a change here: Img_HeadFrame, for one, sits
// below Img_Head.
void Sol_GoldStoreItem_BattlePass::DeclareViews(SolViewTable& v) {
    v.DeclareView("Tran_Content", "Tran_Content", Tran_Content);
    v.DeclareView("Tran_AwardEffect_1", "Tran_Content/award/Tran_AwardEffect_1", Tran_AwardEffect_1);
    v.DeclareView("Img_Award", "Tran_Content/award/Img_Award", Img_Award);
    v.DeclareView("Tran_AwardEffect_2", "Tran_Content/award/Tran_AwardEffect_2", Tran_AwardEffect_2);
    v.DeclareView("Btn_Buy", "Tran_Content/Btn_Buy", Btn_Buy);
    v.DeclareView("Txt_Price", "Tran_Content/Board/Txt_Price", Txt_Price);
    v.DeclareView("Tran_Head", "Tran_Content/Tran_Head", Tran_Head);
    v.DeclareView("Tran_HeadFxPar", "Tran_Content/Tran_Head/Tran_HeadFxPar", Tran_HeadFxPar);
    v.DeclareView("Img_Head", "Tran_Content/Tran_Head/Img_Head", Img_Head);
    v.DeclareView("Img_HeadFrame", "Tran_Content/Tran_Head/Img_Head/Img_HeadFrame", Img_HeadFrame);
    v.DeclareView("Txt_Name", "Tran_Content/Tran_Head/Txt_Name", Txt_Name);
    v.DeclareView("Tran_Heart", "Tran_Content/Tran_Heart", Tran_Heart);
    v.DeclareView("Tran_HeartPar", "Tran_Content/Tran_Heart/Tran_HeartPar", Tran_HeartPar);
    v.DeclareView("Tran_Box", "Tran_Content/Tran_Box", Tran_Box);
    v.DeclareView("Tran_BoxFxPar", "Tran_Content/Tran_Box/Tran_BoxFxPar", Tran_BoxFxPar);
}

void Sol_GoldStoreItem_BattlePass::OnLoadedUIObj() {
    if (plat::Button* buy = Btn_Buy.get())
        buy->onClick().add(plat::Delegate<>::bindUnowned(this, "buy", [this] { ReportBuy(true); }));
}

void Sol_GoldStoreItem_BattlePass::OnInitData(const ShopItemData& data) {
    InitializeUI();
    // Without a shop item the fill stops here, and price, avatar and name stay as the last fill
    // left them.
    if (!data.ShopInfo) {
        LogUtil::LogError("Sol_GoldStoreItem_BattlePass OnInitData error, no store item");
        return;
    }
    StoreRows::WritePrice(Txt_Price.get(), data.ShopInfo->identifier);
    // Fills repeat over the row's life; without this flag each one would load another effect into
    // the same four holders.
    if (!isInitEffect) {
        isInitEffect = true;
        if (ResourceManager* resources = ResourceManager::instance()) {
            for (plat::Node* holder :
                 {Tran_AwardEffect_1.get(), Tran_HeadFxPar.get(), Tran_HeartPar.get(), Tran_BoxFxPar.get()})
                if (holder) LoadEffect(*resources, "fx_pass_reward_WhiteLight", holder);
        }
    }
    UserDataManager* user = UserDataManager::instance();
    if (!user) return;
    // The stored avatar is an item id. When the item table does not have it, the picture is left
    // as it was and only the log tells.
    if (const ConfigItem* head = ConfigUtil::ConfigItemData().Find(user->GetUserHead())) {
        WidgetLook::SetSprite(Img_Head.get(), Util::TransIconName(head->Icon, false));
    } else {
        LogUtil::LogError("Sol_GoldStoreItem_BattlePass: no avatar item " + user->GetUserHead());
    }
    if (plat::Text* name = Txt_Name.get()) {
        name->setText(user->GetUserNameOrDefaultName());
        // Works on the text just written above, so the name has to be set first.
        PlayerLooks::SetUserTagTextState(*name, PlayerLooks::GetPassUserTag(), "#fffaea");
    }
}

}  // namespace m3
