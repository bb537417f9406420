/*
 * Gives one set of neutral answers for all the controls defined here: updates and operations
 * change nothing, handleComplete is true, and afterHandleComplete and the checks are false. Each
 * constructor only binds the level reference, where member and parameter share one name. No method
 * reads that reference, posts a message or keeps a value between calls, so the calls may come in
 * any order and any number of times without altering a later answer. A caller that repeats a check
 * until it turns false stops after one call.
 */
#include "engine/elements/ElementControls.h"

#include "engine/board/MatchDataPool.h"
#include "engine/core/EngineContext.h"
#include "engine/core/EngineMessages.h"
#include "engine/core/MsgDispatch.h"
#include "engine/core/ObjectCache.h"
#include "engine/items/ItemFence.h"

// The neutral answers below stand until each element family's behaviour is built.

namespace m3 {

// ---- ItemControl ----

ItemControl::ItemControl(MatchDataPool& level) : level(level) {}

void ItemControl::update(float /*dTime*/) {}

// True means at rest, so a caller waiting for this control goes straight on. A false here would
// never change, because update does nothing that could end the wait.
bool ItemControl::handleComplete() {
    return true;
}

void ItemControl::setItemsBeforeStart() {}

// False is also the answer for a level without belt boards, so a caller sees no belt movement to
// wait for.
bool ItemControl::checkTransBoard() {
    return false;
}

bool ItemControl::checkFlyJump() {
    return false;
}

bool ItemControl::checkFlyBreakDown() {
    return false;
}

// ItemFenceControl: ItemFenceControl.cpp.

// ---- GiftPiecesControl ----

GiftPiecesControl::GiftPiecesControl(MatchDataPool& level) : level(level) {}

void GiftPiecesControl::update(float /*dTime*/) {}

bool GiftPiecesControl::handleComplete() {
    return true;
}

// ---- MagicBoxControl ----

MagicBoxControl::MagicBoxControl(MatchDataPool& level) : level(level) {}

void MagicBoxControl::update(float /*dTime*/) {}

bool MagicBoxControl::handleComplete() {
    return true;
}

// The parameter name is commented out here and below: the signature stays readable and an unused
// parameter raises no warning.
void MagicBoxControl::strikeMatch(ItemMagicBox& /*magicBox*/) {}

// ---- RocketShellControl ----

RocketShellControl::RocketShellControl(MatchDataPool& level) : level(level) {}

void RocketShellControl::update(float /*dTime*/) {}

bool RocketShellControl::handleComplete() {
    return true;
}

// ---- JellyBombControl ----

JellyBombControl::JellyBombControl(MatchDataPool& level) : level(level) {}

void JellyBombControl::update(float /*dTime*/) {}

bool JellyBombControl::handleComplete() {
    return true;
}

// True would announce a triggered bomb, whose end is then told through jellyBombBombOver. With
// false no explosion is announced, so no such call has to follow.
bool JellyBombControl::checkJellyBombTrigger() {
    return false;
}

void JellyBombControl::jellyBombBombOver(ItemJellyBomb& /*jellyBomb*/) {}

// ---- JellyCakeControl ----

JellyCakeControl::JellyCakeControl(MatchDataPool& level) : level(level) {}

void JellyCakeControl::update(float /*dTime*/) {}

bool JellyCakeControl::handleComplete() {
    return true;
}

bool JellyCakeControl::checkJellyCakeTrigger() {
    return false;
}

void JellyCakeControl::jellyCakeBombOver(ItemJellyCake& /*jellyCake*/) {}

// ---- BearBottomIceControl ----

BearBottomIceControl::BearBottomIceControl(MatchDataPool& level) : level(level) {}

void BearBottomIceControl::update(float /*dTime*/) {}

bool BearBottomIceControl::handleComplete() {
    return true;
}

void BearBottomIceControl::readyBeforeInitChessBoard() {}

bool BearBottomIceControl::checkBearBottomIceCollect() {
    return false;
}

void BearBottomIceControl::randomCreateBear() {}

// ---- ChocolateControl ----

ChocolateControl::ChocolateControl(MatchDataPool& level) : level(level) {}

// No count of consumed steps is kept, so afterHandleComplete answers the same however many steps
// were used.
void ChocolateControl::happenConsumeStep() {}

void ChocolateControl::update(float /*dTime*/) {}

bool ChocolateControl::handleComplete() {
    return true;
}

// The neutral value is the opposite of handleComplete's: false says that nothing new was started,
// while true there says that nothing is still running.
bool ChocolateControl::afterHandleComplete() {
    return false;
}

// ---- MushroomControl ----

MushroomControl::MushroomControl(MatchDataPool& level) : level(level) {}

void MushroomControl::update(float /*dTime*/) {}

bool MushroomControl::handleComplete() {
    return true;
}

bool MushroomControl::afterHandleComplete() {
    return false;
}

// ---- LampControl ----

LampControl::LampControl(MatchDataPool& level) : level(level) {}

void LampControl::happenConsumeStep() {}

void LampControl::update(float /*dTime*/) {}

bool LampControl::handleComplete() {
    return true;
}

bool LampControl::afterHandleComplete() {
    return false;
}

// ---- MarshmallowControl ----

MarshmallowControl::MarshmallowControl(MatchDataPool& level) : level(level) {}

void MarshmallowControl::happenConsumeStep() {}

void MarshmallowControl::update(float /*dTime*/) {}

bool MarshmallowControl::handleComplete() {
    return true;
}

bool MarshmallowControl::afterHandleComplete() {
    return false;
}

// ---- BlackCandyControl ----

BlackCandyControl::BlackCandyControl(MatchDataPool& level) : level(level) {}

void BlackCandyControl::update(float /*dTime*/) {}

bool BlackCandyControl::handleComplete() {
    return true;
}

// Returned by value, so the caller owns the list. It is empty, and a loop over the pairs runs zero
// times.
std::vector<BlackCandyControl::TwinBlackCandy> BlackCandyControl::getTwinBlackCandyList() const {
    return {};
}

// ---- EggControl ----

EggControl::EggControl(MatchDataPool& level) : level(level) {}

void EggControl::update(float /*dTime*/) {}

bool EggControl::handleComplete() {
    return true;
}

// Virtual, so a control put in by GameDirector::replaceControl can answer true here and drive the
// hatching sequence.
bool EggControl::checkEggBrood() {
    return false;
}

// ---- BearInHoneyControl ----

BearInHoneyControl::BearInHoneyControl(MatchDataPool& level) : level(level) {}

void BearInHoneyControl::update(float /*dTime*/) {}

bool BearInHoneyControl::handleComplete() {
    return true;
}

void BearInHoneyControl::readyBeforeInitChessBoard() {}

bool BearInHoneyControl::strikeHoneyAutoMatch() {
    return false;
}

// ---- CatControl ----

CatControl::CatControl(MatchDataPool& level) : level(level) {}

void CatControl::update(float /*dTime*/) {}

bool CatControl::handleComplete() {
    return true;
}

// ---- MailBoxControl ----

MailBoxControl::MailBoxControl(MatchDataPool& level) : level(level) {}

void MailBoxControl::update(float /*dTime*/) {}

bool MailBoxControl::handleComplete() {
    return true;
}

void MailBoxControl::checkMailBoxClose() {}

// ---- DogFoodControl ----

DogFoodControl::DogFoodControl(MatchDataPool& level) : level(level) {}

// This control overrides no update, unlike its neighbours, so BaseControl's version runs for it.
bool DogFoodControl::handleComplete() {
    return true;
}

void DogFoodControl::checkDogFoodDispear() {}

// ItemCurtainControl: ItemCurtainControl.cpp.

// ---- CollectionCreatorControl ----

CollectionCreatorControl::CollectionCreatorControl(MatchDataPool& level) : level(level) {}

void CollectionCreatorControl::update(float /*dTime*/) {}

bool CollectionCreatorControl::handleComplete() {
    return true;
}

// ---- DrillControl ----

DrillControl::DrillControl(MatchDataPool& level) : level(level) {}

// Nothing is set up here, so deleteData has nothing to release and may run without an earlier
// initData.
void DrillControl::initData() {}

void DrillControl::deleteData() {}

void DrillControl::update(float /*dTime*/) {}

bool DrillControl::handleComplete() {
    return true;
}

// The two overloads name the drill by id or by object. Neither looks the drill up or touches it
// here.
void DrillControl::drillStartStrike(std::uint64_t /*drillId*/) {}

void DrillControl::drillStartStrike(ItemDrill& /*itemDrill*/) {}

void DrillControl::completePiecesCollect(Pieces& /*pieces*/) {}

void DrillControl::completePiecesCollectWithChain(const MatchChain& /*chain*/) {}

void DrillControl::fixedPosHappenDrillStrike(const MatchInfoDef& /*matchInfo*/, std::int32_t /*column*/,
                                             std::int32_t /*row*/) {}

// Takes its own time step from the match control's timed-effect pass, apart from update. A delay
// counted down in both places would run out twice as fast.
void DrillControl::handleDrillMatchDelay(float /*dTime*/) {}

// ---- CupHolderControl ----

CupHolderControl::CupHolderControl(MatchDataPool& level) : level(level) {}

void CupHolderControl::update(float /*dTime*/) {}

bool CupHolderControl::handleComplete() {
    return true;
}

// Leaves itemCupHolderGroupList as it is, so getAllCupHolders returns an empty list as long as
// nobody else fills that public member.
void CupHolderControl::readyBeforeInitChessBoard() {}

// ---- IceCrusherControl ----

IceCrusherControl::IceCrusherControl(MatchDataPool& level) : level(level) {}

void IceCrusherControl::update(float /*dTime*/) {}

bool IceCrusherControl::handleComplete() {
    return true;
}

}  // namespace m3
