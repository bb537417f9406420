#pragma once

// Page_Announcement: one announcement of the server's mail data, its title and its text in a
// scroll view. Opening it marks it read. Both are shown as plain text, as sent, cut at a length
// a page can hold. Opened without an announcement it says so in the log and closes at once.
//
// Main thread only.

#include "net/api/AnnounceInfo.h"
#include "ui/framework/MyUIBase.h"

#include "core/app/ESceneType.h"

#include "platform/base/Ref.h"

#include <cstddef>
#include <optional>

namespace m3::plat {
class Node;
class ScrollRect;
class Text;
class TypeRegistry;
}  // namespace m3::plat

namespace m3 {

class Page_Announcement : public MyUIBase {
public:
    static constexpr ESceneType BelongScene = ESceneType::CityScene;
    static constexpr std::size_t kMaxTitleBytes = 200;
    static constexpr std::size_t kMaxContentBytes = 8000;

    Page_Announcement();

    ui::EWindowType WindowType() const override { return ui::EWindowType::Popup; }
    void OnLoadedUIObj() override;
    void InitData(const ui::WindowArgs& args) override;
    void OnRelease() override {}
    void OnAutoRelease() override;

    void OnOkBtnClick();
    void LoadTitle();
    void LoadContent();
    const std::optional<AnnounceInfo>& Info() const { return _announceInfo; }

    plat::Ref<plat::Text> Txt_Title, Txt_Content;
    plat::Ref<plat::Node> Btn_Close, Btn_Ok;
    plat::Ref<plat::ScrollRect> Scrr_EmailContent;

private:
    void update() override;

    std::optional<AnnounceInfo> _announceInfo;
    bool _closeAtOnce = false;
};

void registerAnnouncementPage(plat::TypeRegistry& types);

}  // namespace m3
