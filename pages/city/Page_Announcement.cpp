/*
 * Shows one announcement handed over as the first window argument. InitData copies it, reports it
 * to HttpWrapper and fills both texts through showPlain, which turns markup off and caps the
 * bytes. When no announcement arrives, InitData only raises a flag and update() closes the page on
 * a later frame.
 */
#include "pages/city/Page_Announcement.h"

#include "shell/PageHelpers.h"

#include "net/api/HttpWrapper.h"

#include "core/log/LogUtil.h"
#include "core/util/DisplayUtil.h"

#include "platform/registry/TypeRegistry.h"
#include "platform/scene/Node.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"

#include <any>
#include <string>

namespace m3 {

namespace {

// At most max bytes, cut at a character's start so the text stays whole UTF-8.
std::string capped(const std::string& text, std::size_t max) {
    if (text.size() <= max) return text;
    // Here text is longer than max, so text[max] exists and is the first byte dropped. Stepping
    // back over continuation bytes (10xxxxxx) keeps the prefix whole: with max 4 and "ab" before a
    // three-byte character, end goes 4, 3, 2 and "ab" remains.
    std::size_t end = max;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return text.substr(0, end);
}

// The server's text as sent: markup shows as typed.
void showPlain(plat::Text* text, const std::string& value, std::size_t max) {
    if (!text) return;
    text->setRichText(false);
    DisplayExtensions::SetSimpleStr(*text, capped(value, max));
}

}  // namespace

Page_Announcement::Page_Announcement() {
    IsCallSystemBack = true;
    IsHideSameWindowTypeWindow = false;
    IsPlayCommonInAnimation = true;
    IsShowShade = true;
    IsPlayShadeInAnimation = true;
    DeclareView("Txt_Title", "SafePanel/Frame/Txt_Title", Txt_Title);
    DeclareView("Btn_Close", "SafePanel/Frame/Btn_Close", Btn_Close);
    DeclareView("Scrr_EmailContent", "SafePanel/Scrr_EmailContent", Scrr_EmailContent);
    DeclareView("Txt_Content", "SafePanel/Scrr_EmailContent/Viewport/Txt_Content", Txt_Content);
    DeclareView("Btn_Ok", "SafePanel/Btn_Ok", Btn_Ok);
}

void Page_Announcement::OnLoadedUIObj() {
    BindClick(Btn_Close, *this, &Page_Announcement::OnCloseBtnClick);
    BindClick(Btn_Ok, *this, &Page_Announcement::OnOkBtnClick);
}

void Page_Announcement::OnAutoRelease() {
    Txt_Title = Txt_Content = {};
    Btn_Close = Btn_Ok = {};
    Scrr_EmailContent = {};
}

void Page_Announcement::InitData(const ui::WindowArgs& args) {
    // The pointer form of any_cast gives null for a wrong type instead of throwing, so a wrong
    // argument takes the same path as a missing one.
    const AnnounceInfo* info = args.empty() ? nullptr : std::any_cast<AnnounceInfo>(&args[0]);
    _announceInfo = info ? std::optional<AnnounceInfo>(*info) : std::nullopt;
    if (!_announceInfo) {
        LogUtil::LogError("Page_Announcement: opened without an announcement, it closes");
        _closeAtOnce = true;
        return;
    }
    // The call gets a pointer into the page's own copy, so the copy has to be made first.
    if (HttpWrapper* http = HttpWrapper::instance()) http->OpenAnnounceEmail(&*_announceInfo);
    LoadTitle();
    LoadContent();
}

void Page_Announcement::LoadTitle() {
    if (_announceInfo) showPlain(Txt_Title.get(), _announceInfo->title, kMaxTitleBytes);
}

void Page_Announcement::LoadContent() {
    if (_announceInfo) showPlain(Txt_Content.get(), _announceInfo->content, kMaxContentBytes);
}

void Page_Announcement::OnOkBtnClick() {
    ReturnBack(1, {}, true, false, nullptr);
}

// Closed from its first frame, once the opening is over.
void Page_Announcement::update() {
    if (!_closeAtOnce || !IsAlive()) return;
    // Cleared before the call, so later frames do not ask for the close again.
    _closeAtOnce = false;
    ReturnBack(1, {}, true, false, nullptr);
}

void registerAnnouncementPage(plat::TypeRegistry& types) {
    if (types.find<Page_Announcement>()) return;
    types.add<Page_Announcement, MyUIBase>("Page_Announcement");
}

}  // namespace m3
