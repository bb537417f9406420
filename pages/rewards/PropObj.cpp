#include "pages/rewards/PropObj.h"

#include "data/ConfigUtil.h"
#include "data/UserDataManager.h"

#include "core/log/LogUtil.h"
#include "core/util/DisplayUtil.h"
#include "core/util/Util.h"

#include "platform/scene/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

#include <cstdio>

namespace m3 {

namespace {

void setText(plat::Text* text, const std::string& value) {
    if (text) DisplayExtensions::SetSimpleStr(*text, value);
}

void show(plat::Node* node, bool on) {
    if (node) node->setActive(on);
}

std::int64_t infiniteLeft(const std::string& id) {
    UserDataManager* user = UserDataManager::instance();
    return user ? user->GetInfiniteItemLeftTime(id) : 0;
}

}  // namespace

std::string PropObj::InfiniteTimeText(std::int64_t secondsLeft) {
    if (secondsLeft < 0) secondsLeft = 0;
    char text[48];
    if (secondsLeft > 86400) {
        std::snprintf(text, sizeof text, "%02lldd:%02lldh", static_cast<long long>(secondsLeft / 86400),
                      static_cast<long long>(secondsLeft % 86400 / 3600));
    } else if (secondsLeft > 3600) {
        std::snprintf(text, sizeof text, "%02lldh:%02lldm", static_cast<long long>(secondsLeft / 3600),
                      static_cast<long long>(secondsLeft % 3600 / 60));
    } else {
        std::snprintf(text, sizeof text, "%02lldm:%02llds", static_cast<long long>(secondsLeft / 60),
                      static_cast<long long>(secondsLeft % 60));
    }
    return text;
}

std::string PropObj::LockAwareIconName() const {
    std::string icon = Util::TransIconName(Config.Icon, false);
    if (!IsPropUnlock || IsUnlockNotAnimation) icon += "_unlock";
    return icon;
}

plat::Button* PropObj::ButtonOf() const {
    return node().getComponent<plat::Button>();
}

void PropObj::OnLoadedUIObj() {
    if (CanClick() && !_clickBound) {
        if (plat::Button* button = ButtonOf()) {
            button->onClick().add(plat::Delegate<>::bind(*this, &PropObj::OnPropClick));
            _clickBound = true;
        }
    }
    show(TranSelected(), false);
    InitUI();
}

void PropObj::LoadData(const std::string& propId, std::int32_t levelId, std::int32_t count) {
    const ConfigItem* row = ConfigUtil::ConfigItemData().Find(propId);
    if (!row) {
        HideItem();
        if (_missingLogged != propId) {
            _missingLogged = propId;
            LogUtil::LogError("道具表里没有该道具 propId = " + LogUtil::ShortText(propId, 80));
        }
        return;
    }
    if (plat::Image* icon = ImgIcon()) icon->setEnabled(true);
    node().setName(propId);
    Config = *row;
    HasConfig = true;
    PropId = propId;
    Count = count;
    LevelId = levelId;
    IsPropUnlock = levelId >= Config.LevelLimit;
    UserDataManager* user = UserDataManager::instance();
    IsPropCountZero = !user || user->GetItemCount(Config.Id) == 0;
    DoBeforeLoadData();
    LoadIcon();
    LoadUnlockInfo();
    LoadInfifnitInfo(levelId);
    LoadCountInfo();
    LoadAddInfo();
    LoadFrameInfo();
    LoadRedDotInfo();
}

void PropObj::HideItem() {
    // A reused button must not go on showing the item it had: no icon, no parts, no countdown.
    _infiniteTick.stop();
    if (plat::Image* icon = ImgIcon()) icon->setEnabled(false);
    for (plat::Node* part : {TranCount(), TranInfinite(), TranLock(), TranAdd(), TranSelected(), RedDot()})
        show(part, false);
}

void PropObj::LoadUnlockInfo() {
    show(TranLock(), !IsPropUnlock);
    if (IsPropUnlock) return;
    setText(TxtUnlockLevel(), "Lv." + std::to_string(Config.LevelLimit));
    for (plat::Node* mark : {TranCount(), TranInfinite(), TranAdd(), TranSelected()}) show(mark, false);
}

void PropObj::LoadInfifnitInfo(std::int32_t levelId) {
    _infiniteTick.stop();
    UserDataManager* user = UserDataManager::instance();
    const bool active = IsInfiniteRow() && IsPropUnlock && !IsUnlockNotAnimation && user &&
                        user->IsInfinitePorpActive(PropId, levelId);
    show(TranInfinite(), active);
    if (!active) return;
    ShowInfiniteTime();
    _infiniteTick = startTask(TickInfinite(), "PropObj.Infinite." + PropId + node().name());
}

void PropObj::ShowInfiniteTime() {
    setText(TxtInfiniteTime(), InfiniteTimeText(infiniteLeft(PropId)));
}

plat::Task PropObj::TickInfinite() {
    while (infiniteLeft(PropId) > 0) {
        co_await plat::realSeconds(1.0);
        ShowInfiniteTime();
    }
}

void PropObj::LoadCountInfo() {
    const bool shown = !IsInfiniteRow() && IsPropUnlock && !IsUnlockNotAnimation && Count >= 1;
    show(TranCount(), shown);
    if (shown) setText(TxtCount(), std::to_string(Count));
}

void PropObj::LoadAddInfo() {
    show(TranAdd(), !IsInfiniteRow() && IsPropUnlock && !IsUnlockNotAnimation && Count <= 0);
}

void PropObj::LoadRedDotInfo() {
    plat::Node* dot = RedDot();
    if (!dot || !HasConfig || Config.Type != 7) return;
    UserDataManager* user = UserDataManager::instance();
    const Prop* record = user ? user->GetProp(Config.Id) : nullptr;
    dot->setActive(record && record->IsFirstGet);
}

void PropObj::EnableClick(bool on) {
    if (plat::Button* button = ButtonOf()) {
        button->setEnabled(on && IsPropUnlock);
        button->setInteractable(on);
    }
}

void PropObj::OnPropClick() {
    if (!CanClick() || (!CanClickWhenSelected() && Selected)) return;
    SelectProp(!Selected);
    InvokeHandleClick();
}

void PropObj::SelectProp(bool on) {
    if (!IsPropUnlock || IsUnlockNotAnimation || IsPropCountZero) return;
    Selected = on;
    ShowSelectedObj(on);
    OnSelectStateChanged(on);
}

void PropObj::ShowSelectedObj(bool on) {
    show(TranSelected(), on);
}

}  // namespace m3
