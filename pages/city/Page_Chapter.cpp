/*
 * Builds the chapter list page and its rows. LoadChaptersInfo turns the chapter config into row
 * pointers, hands them to the loop list and scrolls to the requested chapter; the list obtains its
 * items through CreateItem and each item paints itself from its row. A tap travels from the item's
 * button through HandleClick and the list's HandleItemClick to Page_Chapter::OnItemClick, which
 * closes the page and sends the chosen chapter id.
 */
#include "pages/city/Page_Chapter.h"

#include "pages/city/ChapterList.h"
#include "pages/rewards/SolWidget.h"
#include "pages/rewards/WidgetLook.h"
#include "shell/ChapterHelper.h"
#include "shell/PageHelpers.h"

#include "data/ConfigUtil.h"
#include "data/UserDataManager.h"
#include "ui/framework/MyScrollRect.h"

#include "core/app/MessageDispatcher.h"
#include "core/log/LogUtil.h"
#include "core/util/DisplayUtil.h"

#include "platform/registry/TypeRegistry.h"
#include "platform/scene/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/HtmlColor.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <any>

namespace m3 {

namespace {

// Text that does not parse as a colour gives opaque white, so callers need no check.
plat::Color html(const char* text) {
    return plat::colorFromHtml(text).value_or(plat::Color{1, 1, 1, 1});
}

}  // namespace

// ---- Sol_ChapterItem ----

void Sol_ChapterItem::InitializeUI() {
    // CreateItem and OnInitData both come through here. Without this guard a reused item would add
    // its click handler again and one tap would be reported several times.
    if (_hasLoadUI) return;
    _hasLoadUI = true;
    Tran_Unlock = SolWidget::PartNode(node(), "Tran_Unlock");
    Btn_Item = SolWidget::Part<plat::Button>(node(), "Tran_Unlock/Btn_Item");
    Txt_ChapterDes = SolWidget::Part<plat::Text>(node(), "Tran_Unlock/Txt_ChapterDes");
    Txt_Star = SolWidget::Part<plat::Text>(node(), "Tran_Unlock/Txt_Star");
    Img_Chapter = SolWidget::Part<plat::Image>(node(), "Tran_Unlock/Img_Chapter");
    Tran_ChapterLock = SolWidget::PartNode(node(), "Tran_Unlock/Tran_ChapterLock");
    if (plat::Button* button = Btn_Item.get())
        button->onClick().add(plat::Delegate<>::bind(*this, &Sol_ChapterItem::OnItemClick));
}

void Sol_ChapterItem::OnInitData(const ConfigChapter* const& row) {
    InitializeUI();
    // A null row leaves the item showing whatever it showed before.
    if (row) InitData(*row);
}

void Sol_ChapterItem::InitData(const ConfigChapter& row) {
    // Keeps the address, not a copy: the row must outlive the item, because a later tap reads the
    // chapter id through it.
    Config = &row;
    IsUnlock = ChapterHelper::GetMaxUnlockChapterId() >= row.Id;
    UserDataManager* user = UserDataManager::instance();
    const std::int32_t passed = user ? user->GetUserData().MaxPassLevelId : 0;
    const ChapterStars stars =
        ChapterListStars(row, ChapterHelper::MaxLevelId(), passed, IsUnlock, [user](std::int32_t level) {
            // A level without saved data counts as 0 stars; without a user, that goes for all
            // levels.
            const LevelData* data = user ? user->GetLevelData(level) : nullptr;
            return data ? data->StarCount : 0;
        });
    Stars = stars.Earned;
    if (plat::Button* button = Btn_Item.get()) {
        button->setInteractable(IsUnlock);
        if (plat::Image* image = button->node().getComponent<plat::Image>())
            image->setColor(IsUnlock ? plat::Color{1, 1, 1, 1} : plat::Color{1, 1, 1, 0.9f});
    }
    if (plat::Text* name = Txt_ChapterDes.get()) name->setColor(html(IsUnlock ? "#9e431a" : "#505878"));
    WidgetLook::Paint(Txt_Star.get(), IsUnlock ? "#ffddb1" : "#c4c0b4", IsUnlock ? "#b7420e" : "#2a3768");
    if (plat::Node* lock = Tran_ChapterLock.get()) lock->setActive(!IsUnlock);
    const ConfigChapterDetail* detail = row.ChapterDetail();
    // Without a detail row the icon and name stay as they were; the star text below is still set,
    // as earned over total, for example "37/60".
    if (detail) {
        WidgetLook::SetSprite(Img_Chapter.get(), detail->Icon);
        if (plat::Text* name = Txt_ChapterDes.get()) DisplayExtensions::SetStr(*name, detail->ChapterName);
    }
    if (plat::Text* text = Txt_Star.get())
        DisplayExtensions::SetSimpleStr(*text,
                                        std::to_string(stars.Earned) + "/" + std::to_string(stars.Total));
}

void Sol_ChapterItem::OnItemClick() {
    if (HandleClick) HandleClick(*this, "");
}

// ---- LoopList_ChapterItems ----

Sol_ChapterItem* LoopList_ChapterItems::CreateItem(plat::Node& parent) {
    Sol_ChapterItem* item = nullptr;
    // Objects already placed in the template are used up first, in order, and get the item
    // component if they lack it; after them, items are created from the asset. The index moves on
    // even when a placed object is gone, so with 3 placed and the second dead, the second call
    // creates an item and the third takes the third object.
    if (_childIndex < Childs.size() && Childs[_childIndex].alive()) {
        plat::Node& placed = *Childs[_childIndex].get();
        item = placed.getComponent<Sol_ChapterItem>();
        if (!item) item = &placed.addComponent<Sol_ChapterItem>();
        placed.setActive(true);
    } else {
        item = SolWidget::Initialization<Sol_ChapterItem>("Sol_ChapterItem", &parent, true, true, {}, false);
    }
    ++_childIndex;
    if (item) item->InitializeUI();
    return item;
}

// ---- Page_Chapter ----

Page_Chapter::Page_Chapter() {
    CacheAssets = {"Sol_ChapterItem"};
    IsCallSystemBack = true;
    IsPlayFullScreenAudio = true;
    DeclareView("Scrr_Chapter", "SafePanel/Items/Mask/Scrr_Chapter", Scrr_Chapter);
    DeclareView("Btn_Close", "SafePanel/Bottom/Btn_Close", Btn_Close);
}

void Page_Chapter::OnAutoLoadedUIObj() {
    BindClick(Btn_Close, *this, &Page_Chapter::OnCloseBtnClick);
    plat::Node* scroll = Scrr_Chapter.get();
    if (!scroll) return;
    LoopList_ChapterItems* list = scroll->getComponent<LoopList_ChapterItems>();
    if (!list) list = &scroll->addComponent<LoopList_ChapterItems>();
    // Kept for LoadChaptersInfo, which does nothing but build the rows when this reference is
    // empty.
    _loopList = plat::Ref<LoopList_ChapterItems>(*list);
    // The template's own item objects, under the list's content.
    if (MyScrollRect* view = scroll->getComponent<MyScrollRect>())
        if (plat::RectTransform* content = view->content())
            for (std::size_t i = 0; i < content->node().childCount(); ++i)
                list->Childs.emplace_back(content->node().child(i));
}

void Page_Chapter::OnAutoRelease() {
    _loopList = {};
    Scrr_Chapter = {};
    Btn_Close = {};
}

void Page_Chapter::InitData(const ui::WindowArgs& args) {
    std::int32_t chapterId = 1;
    if (!args.empty()) {
        // The type must match exactly: an id stored as another integer type is logged and the list
        // opens at chapter 1.
        if (const auto* id = std::any_cast<std::int32_t>(&args[0])) {
            chapterId = *id;
        } else {
            LogUtil::LogError("Page_Chapter: the first argument is not a chapter id");
        }
    }
    LoadChaptersInfo(chapterId);
}

void Page_Chapter::LoadChaptersInfo(std::int32_t chapterId) {
    _rows = ChapterListRows(ConfigUtil::ConfigChapterData(), ChapterHelper::MaxLevelId());
    LoopList_ChapterItems* list = _loopList.get();
    if (!list) return;
    // The list is given the address of _rows, which is why the rows are a member and not a local.
    list->InitLoopList(&_rows, {1040.0f, 236.0f}, 0.0f, {0.0f, 80.0f});
    list->HandleItemClick = [this](Sol_ChapterItem& item, const std::string& tag) { OnItemClick(item, tag); };
    // The chapter's own row, whatever the gaps in the ids.
    if (const std::optional<std::size_t> row = ChapterListRowOf(_rows, chapterId))
        list->ToTargetPos(static_cast<int>(*row), false, 0.2f, {});
}

void Page_Chapter::OnItemClick(Sol_ChapterItem& item, const std::string& tag) {
    (void)tag;
    if (!item.IsUnlock || !item.Config) return;
    // The id is copied before the page starts to close, so nothing of the item is read afterwards.
    const std::int32_t id = item.Config->Id;
    ReturnBack(1, {}, true, false, nullptr);
    MessageDispatcher::SendMessage(this, kCityChapterChanged, std::any(id));
}

void Page_Chapter::OnCloseBtnClick() {
    ReturnBack(1, {}, true, false, nullptr);
}

void registerCityPageTypes(plat::TypeRegistry& types) {
    // Page_Chapter stands for all three types, so they must be registered together.
    if (types.find<Page_Chapter>()) return;
    types.add<Page_Chapter, MyUIBase>("Page_Chapter");
    types.add<Sol_ChapterItem>("Sol_ChapterItem");
    types.add<LoopList_ChapterItems>("LoopList_ChapterItems");
}

}  // namespace m3
