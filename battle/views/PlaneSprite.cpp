#include "battle/views/PlaneSprite.h"

#include "battle/BattleManager.h"
#include "battle/BattleObjectType.h"
#include "battle/BattleViewObserver.h"
#include "battle/effects/MatchEffectSteps.h"
#include "battle/views/BattlePieceBase.h"
#include "battle/views/NormalPieceBase.h"

#include "resources/ResourceManager.h"
#include "resources/SpriteLoader.h"
#include "ui/effects/EffectLoader.h"
#include "ui/effects/ParticleEntity.h"

#include "core/log/LogUtil.h"

#include "platform/anim/Tweens.h"
#include "platform/scene/Node.h"
#include "platform/scene/Renderer.h"

namespace m3 {

plat::Vec3 PlaneSprite::IconOffset(std::size_t index, std::size_t count) {
    if (count == 3) return {static_cast<float>(index) - 1.0f, 0.0f, 0.0f};
    if (count == 2) return {index == 0 ? -1.0f : 1.0f, 0.0f, 0.0f};
    return {};
}

plat::Node* PlaneSprite::Icon(std::size_t index) const {
    return index < _awardPropList.size() ? _awardPropList[index].get() : nullptr;
}

void PlaneSprite::Init() {
    _awardPropList.clear();
    plat::Node* group = node().find("awardPar");
    if (group == nullptr) group = node().findOrLog("awardPar");
    if (group != nullptr) {
        _awardParTran = plat::Ref<plat::Node>(*group);
        for (std::size_t i = 0; i < group->childCount(); ++i) _awardPropList.emplace_back(group->child(i));
    }
    if (plat::Node* fx = node().find("fxPar")) {
        _fxParTran = plat::Ref<plat::Node>(*fx);
        if (ResourceManager* resources = ResourceManager::instance()) {
            if (ParticleEntity* effect = LoadEffect(*resources, "fx_plane_boom", fx, 10000, true))
                _fxGo = plat::Ref<ParticleEntity>(*effect);
        }
    }
    if (NormalPieceBase::UseNewPieces()) {
        if (plat::Node* third = Icon(2)) {
            if (auto* renderer = third->getComponent<plat::SpriteRenderer>())
                BattleEntityBase::LoadSprite(renderer, "prop_clear_big_new");
        }
    }
}

void PlaneSprite::InitProps(const std::vector<std::string>& propList) {
    _isInPieceFly = false;
    _piecesList.clear();
    if (ParticleEntity* effect = _fxGo.get()) effect->node().setActive(false);
    if (plat::Node* group = _awardParTran.get()) group->setActive(false);
    const std::size_t n = propList.size();
    if (n < 1 || n > 3) return;  // only one to three boosters change the icons
    for (std::size_t i = 0; i < _awardPropList.size(); ++i) {
        plat::Node* icon = _awardPropList[i].get();
        if (icon == nullptr) continue;
        icon->setActive(i < n);
        if (i < n) icon->transform().setLocalPosition({});
    }
}

void PlaneSprite::InitPieces(const std::vector<Pieces*>& piecesList) {
    _piecesList.clear();
    for (Pieces* piece : piecesList) _piecesList.emplace_back(piece);
    if (!_isInPieceFly) PlayAwardPropFly();
}

void PlaneSprite::DoCheckAwardPropFly() {
    if (!_isInPieceFly) PlayAwardPropFly();
}

void PlaneSprite::PlayAwardPropFly() {
    node().setActive(true);
    _isInPieceFly = true;
    if (BattleViewObserver* observer = BattleManager::Services().observer)
        observer->OnProp("plane", "pieces=" + std::to_string(_piecesList.size()));
    const plat::Ref<PlaneSprite> held(*this);
    plat::Tweens& tweens = plat::Tweens::of(node().platform());
    tweens.delayedCall(
        node(), kStartDelay,
        [held] {
            PlaneSprite* self = held.get();
            if (self == nullptr) return;
            plat::Tweens& later = plat::Tweens::of(self->node().platform());
            std::vector<Pieces*> pieces;
            for (const PiecesRef& ref : self->_piecesList)
                if (Pieces* piece = ref.get()) pieces.push_back(piece);
            if (pieces.empty()) {
                // Nothing to bring: the plane goes rather than hanging over the board.
                LogUtil::LogWarning("PlaneSprite: the flight has no pieces; the plane hides");
                self->node().setActive(false);
                return;
            }
            match_effects::PlaySound("sfx_streak_up_main");
            plat::Node* group = self->_awardParTran.get();
            if (group != nullptr) group->setActive(true);
            if (ParticleEntity* effect = self->_fxGo.get()) effect->node().setActive(true);
            if (group != nullptr) {
                plat::SequenceHandle sequence = later.sequence();
                sequence.insert(0.0, later.scale(*group, 2.0f, kIntoTime / 2));
                sequence.insert(kIntoTime / 2, later.scale(*group, 1.5f, kIntoTime / 2));
                sequence.insert(kIntoTime, later.scale(*group, 2.0f, kMoveTime / 2));
                sequence.insert(kIntoTime + kMoveTime / 2, later.scale(*group, 1.0f, kMoveTime / 2 + 0.1));
                sequence.appendCallback([held] {
                    if (PlaneSprite* live = held.get()) live->node().setActive(false);
                });
                sequence.setTarget(self->node());
            }
            BattleManager* battle = self->ViewContext().battle;
            for (std::size_t i = 0; i < pieces.size() && i < self->_awardPropList.size(); ++i) {
                plat::Node* icon = self->_awardPropList[i].get();
                BattlePieceBase* view =
                    battle != nullptr ? battle->GetElementObject(pieces[i]->ObjUUID()) : nullptr;
                if (icon == nullptr || view == nullptr) continue;
                const plat::Vec3 target = view->node().transform().position();
                const PiecesRef piece(pieces[i]);
                const plat::Ref<plat::Node> heldIcon(*icon);
                plat::SequenceHandle flight = later.sequence();
                flight.insert(0.0, later.localMove(*icon, IconOffset(i, pieces.size()), kIntoTime));
                flight.insert(kIntoTime, later.move(*icon, target, kMoveTime));
                flight.appendCallback([piece, heldIcon, context = self->SharedViewContext()] {
                    BattleManager* owner = context->battle;
                    Pieces* live = piece.get();
                    plat::Node* iconNow = heldIcon.get();
                    if (owner != nullptr && live != nullptr) owner->UpdatePiece(live);
                    if (iconNow == nullptr) return;
                    iconNow->setActive(false);
                    if (owner != nullptr)
                        owner->PlayParticle(iconNow->transform().position(),
                                            toBattleObjectType(EBattleParticleType::Effect_Skill_UpdatePiece),
                                            {}, true, 0.0f, true);
                    match_effects::PlaySound("sfx_streak_up_down");
                });
                flight.setTarget(*icon);
            }
        },
        plat::TimeBase::Unscaled);
}

}  // namespace m3
