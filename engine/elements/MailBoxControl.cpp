/*
 * Shuts the mail boxes in two stages once progress on the mail mission reaches its target.
 * checkMailBoxClose flags the boxes and starts the delay; update counts it down, gathers the boxes
 * again and posts them in one message. The step field links the two and moves only forward here.
 */
#include "engine/elements/MailBoxControl.h"

#include "engine/board/MatchDataPool.h"
#include "engine/core/EngineContext.h"
#include "engine/core/EngineMessages.h"
#include "engine/core/MatchConfig.h"
#include "engine/core/MsgDispatch.h"
#include "engine/items/ItemMailBox.h"

namespace m3 {

namespace {

bool missionMet(const MatchDataPool& level, MissionTypeEnum kind) {
    const std::int32_t* target = level.missionTargetList.tryGet(kind);
    const std::int32_t* progress = level.missionProgressList.tryGet(kind);
    return target != nullptr && (progress != nullptr ? *progress : 0) >= *target;
}

}  // namespace

void MailBoxControl::closeAll() {
    closing_.clear();
    const auto* boxes = level.getElementList(MyElement::Ele_MailBox);
    if (boxes == nullptr) {
        return;
    }
    for (const auto& ref : *boxes) {
        BlockBase* block = ref.get();
        if (block != nullptr && block->BlockType == BlockTypeEnum::Block_Item &&
            static_cast<ItemBase*>(block)->ItemType == ItemTypeEnum::ItemType_MailBox) {
            auto* box = static_cast<ItemMailBox*>(block);
            box->IsClosed = true;
            closing_.push_back(box);
        }
    }
}

void MailBoxControl::checkMailBoxClose() {
    // Only once: a second call would skip the delay.
    if (step != 0 || !missionMet(level, MissionTypeEnum::Mission_Mail) ||
        level.getElementCount(MyElement::Ele_MailBox) < 1) {
        return;
    }
    // Only the flags matter in this pass; the collected pointers are dropped so that none is held
    // through the delay.
    closeAll();
    closing_.clear();
    step = 1;
    delayCloseTime = level.config().Cof_Time_MailBox_DelayClose;
    wake();
}

void MailBoxControl::update(float dTime) {
    if (step != 1) {
        sleepIfIdle(level.elementsRecorded());
        return;
    }
    delayCloseTime -= dTime;
    if (delayCloseTime > 0.0f) {
        return;
    }
    // Collected afresh, so a box filed during the delay is closed too and one that has left is not
    // reported.
    closeAll();
    MsgMailBoxClose msg;
    msg.mailBoxList = &closing_;
    level.context().msgDispatch().postMsg(msg.MsgType, msg);
    closing_.clear();
    step = 2;
}

}  // namespace m3
