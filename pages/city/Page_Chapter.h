#pragma once

// Page_Chapter: the chapter list, newest first: each chapter's picture, name, stars and lock.
// Tapping an unlocked chapter closes the page and tells the city map which chapter to show
// ("GET_CITY_CHAPTER_CHANGED" with the chapter id); a locked one does nothing. The list opens on
// the city's chapter, found by its id.
//
// Main thread only.

#include "data/ConfigTables.h"
#include "ui/framework/LoopItemBase.h"
#include "ui/framework/LoopListBase.h"
#include "ui/framework/MyUIBase.h"

#include "platform/base/Ref.h"

#include <cstdint>
#include <vector>

namespace m3::plat {
class Button;
class Image;
class Node;
class Text;
class TypeRegistry;
}  // namespace m3::plat

namespace m3 {

inline constexpr const char* kCityChapterChanged = "GET_CITY_CHAPTER_CHANGED";

class Sol_ChapterItem : public plat::Cloneable<Sol_ChapterItem, LoopItemBase<const ConfigChapter*>> {
public:
    using LoopItemBase<const ConfigChapter*>::InitData;
    void InitializeUI();
    void OnInitData(const ConfigChapter* const& row) override;
    void InitData(const ConfigChapter& row);
    void OnItemClick();

    const ConfigChapter* Config = nullptr;
    bool IsUnlock = false;
    std::int64_t Stars = 0;

    plat::Ref<plat::Node> Tran_Unlock;
    plat::Ref<plat::Button> Btn_Item;
    plat::Ref<plat::Text> Txt_ChapterDes;
    plat::Ref<plat::Text> Txt_Star;
    plat::Ref<plat::Image> Img_Chapter;
    plat::Ref<plat::Node> Tran_ChapterLock;

private:
    bool _hasLoadUI = false;
};

class LoopList_ChapterItems
    : public plat::Cloneable<LoopList_ChapterItems, LoopListBase<const ConfigChapter*, Sol_ChapterItem>> {
public:
    std::vector<plat::Ref<plat::Node>> Childs;  // item objects placed in the template beforehand

protected:
    Sol_ChapterItem* CreateItem(plat::Node& parent) override;

private:
    std::size_t _childIndex = 0;
};

class Page_Chapter : public MyUIBase {
public:
    Page_Chapter();
    ui::EWindowType WindowType() const override { return ui::EWindowType::FullScreen; }
    void OnAutoLoadedUIObj() override;
    void InitData(const ui::WindowArgs& args) override;  // args[0]: the city's chapter id
    void OnRelease() override {}
    void OnAutoRelease() override;
    void OnItemClick(Sol_ChapterItem& item, const std::string& tag);
    void OnCloseBtnClick();

    LoopList_ChapterItems* List() const { return _loopList.get(); }
    const std::vector<const ConfigChapter*>& Rows() const { return _rows; }

    plat::Ref<plat::Node> Scrr_Chapter;
    plat::Ref<plat::Node> Btn_Close;

private:
    void LoadChaptersInfo(std::int32_t chapterId);

    plat::Ref<LoopList_ChapterItems> _loopList;
    std::vector<const ConfigChapter*> _rows;
};

void registerCityPageTypes(plat::TypeRegistry& types);

}  // namespace m3
