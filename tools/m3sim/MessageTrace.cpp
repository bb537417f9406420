#include "tools/m3sim/MessageTrace.h"

#include "tools/m3sim/EngineNames.h"

#include "engine/blocks/BlockBase.h"
#include "engine/blocks/ItemBase.h"
#include "engine/blocks/Pieces.h"
#include "engine/board/MatchChain.h"
#include "engine/board/MatchSwap.h"
#include "engine/board/MatchTile.h"
#include "engine/board/RecordScore.h"
#include "engine/board/StatisticTypeEnum.h"
#include "engine/core/EngineMessages.h"
#include "engine/core/RecordMission.h"
#include "engine/items/ItemBlackCandy.h"
#include "engine/items/ItemCat.h"
#include "engine/items/ItemCatNest.h"
#include "engine/items/ItemChocolate.h"
#include "engine/items/ItemCollectionCreator.h"
#include "engine/items/ItemCollectionHole.h"
#include "engine/items/ItemColourStone.h"
#include "engine/items/ItemDogFood.h"
#include "engine/items/ItemEgg.h"
#include "engine/items/ItemFence.h"
#include "engine/items/ItemFly.h"
#include "engine/items/ItemHardStone.h"
#include "engine/items/ItemHoney.h"
#include "engine/items/ItemIceBrick.h"
#include "engine/items/ItemIceCrusher.h"
#include "engine/items/ItemJam.h"
#include "engine/items/ItemJellyBomb.h"
#include "engine/items/ItemJellyCake.h"
#include "engine/items/ItemLamp.h"
#include "engine/items/ItemMagicBox.h"
#include "engine/items/ItemMagicStone.h"
#include "engine/items/ItemMailBox.h"
#include "engine/items/ItemMushroom.h"
#include "engine/items/ItemRocketShell.h"
#include "engine/items/ItemSnowCake.h"
#include "engine/items/ItemTransBoard.h"
#include "engine/items/ItemTransmit.h"
#include "engine/items/ItemVine.h"

#include <any>
#include <cstdio>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace m3sim {

namespace {

using m3::MsgDispatchType;

template <class E>
long long num(E value) {
    return static_cast<long long>(value);
}

// Appends the fields of one line; every value goes through here so the format stays one.
class Line {
public:
    explicit Line(std::string& text) : text_(text) {}

    Line& field(const char* key, long long value) {
        key_(key);
        text_ += std::to_string(value);
        return *this;
    }
    Line& flag(const char* key, bool value) { return field(key, value ? 1 : 0); }
    Line& real(const char* key, float value) {
        key_(key);
        char buffer[48];
        std::snprintf(buffer, sizeof buffer, "%.3f", static_cast<double>(value));
        text_ += buffer;
        return *this;
    }
    Line& id(const char* key, std::uint64_t value) {
        key_(key);
        text_ += '#' + std::to_string(value);
        return *this;
    }
    Line& cell(const char* key, std::int32_t column, std::int32_t row) {
        key_(key);
        cell_(column, row);
        return *this;
    }
    Line& cell(const char* key, m3::CoordinateInt at) { return cell(key, at.column, at.row); }
    Line& piece(const char* key, const m3::Pieces* pieces) {
        key_(key);
        piece_(pieces);
        return *this;
    }
    Line& item(const char* key, const m3::BlockBase* item) {
        key_(key);
        item_(item);
        return *this;
    }
    Line& pieces(const char* key, const std::vector<m3::Pieces*>* list) {
        return list_(key, list, [this](const m3::Pieces* p) { piece_(p); });
    }
    Line& pieces(const char* key, const std::vector<m3::PiecesRef>& list) {
        return list_(key, &list, [this](const m3::PiecesRef& p) { piece_(p.get()); });
    }
    template <class T>
    Line& items(const char* key, const std::vector<T*>* list) {
        return list_(key, list, [this](const T* item) { item_(item); });
    }
    Line& cells(const char* key, const std::vector<m3::CoordinateInt>* list) {
        return list_(key, list, [this](m3::CoordinateInt at) { cell_(at.column, at.row); });
    }
    Line& ids(const char* key, const std::vector<std::uint64_t>* list) {
        return list_(key, list, [this](std::uint64_t value) { text_ += '#' + std::to_string(value); });
    }
    // Any list with its own way to print an entry.
    template <class T, class Print>
    Line& list(const char* key, const std::vector<T>* list, Print print) {
        return list_(key, list, [&](const T& entry) { print(*this, entry); });
    }
    // Raw text inside a list entry.
    Line& text(const std::string& value) {
        text_ += value;
        return *this;
    }
    void cellText(std::int32_t column, std::int32_t row) { cell_(column, row); }
    void pieceText(const m3::Pieces* pieces) { piece_(pieces); }

private:
    void key_(const char* key) {
        text_ += ' ';
        text_ += key;
        text_ += '=';
    }
    void cell_(std::int32_t column, std::int32_t row) {
        text_ += '(' + std::to_string(column) + ',' + std::to_string(row) + ')';
    }
    void piece_(const m3::Pieces* p) {
        if (p == nullptr) {
            text_ += '-';
            return;
        }
        text_ += '#' + std::to_string(p->ObjUUID());
        cell_(p->Column, p->Row);
        text_ += 't' + std::to_string(num(p->PiecesType)) + "/e" + std::to_string(num(p->EffectType()));
    }
    void item_(const m3::BlockBase* b) {
        if (b == nullptr) {
            text_ += '-';
            return;
        }
        text_ += '#' + std::to_string(b->ObjUUID());
        cell_(b->Column, b->Row);
        text_ += 'E' + std::to_string(num(b->ElementType())) + "/l" + std::to_string(b->ItemLevel());
    }
    template <class List, class Print>
    Line& list_(const char* key, const List* list, Print print) {
        key_(key);
        if (list == nullptr) {
            text_ += '-';
            return *this;
        }
        text_ += '[';
        bool first = true;
        for (const auto& entry : *list) {
            if (!first) text_ += ' ';
            first = false;
            print(entry);
        }
        text_ += ']';
        return *this;
    }

    std::string& text_;
};

// The message as its record type; null when a poster sent another record for the kind.
template <class T>
const T* as(const m3::MsgBase& msg) {
    return dynamic_cast<const T*>(&msg);
}

void describeChains(Line& line, const std::vector<m3::MatchChain*>* chains) {
    line.list("chains", chains, [](Line& l, const m3::MatchChain* chain) {
        if (chain == nullptr) {
            l.text("-");
            return;
        }
        l.text("{type=" + std::to_string(num(chain->ChainType)) + " t=" +
               std::to_string(num(chain->ChainPiecesType)) + " bonus=" + std::to_string(chain->MatchBouns) +
               " effect=" + std::to_string(num(chain->CreateEffectType)) + " at=");
        l.pieceText(chain->CombineEffectPieces.get());
        l.text(" pieces=[");
        bool first = true;
        for (const m3::PiecesRef& p : chain->getPiecesList()) {
            if (!first) l.text(" ");
            first = false;
            l.pieceText(p.get());
        }
        l.text("]}");
    });
}

// The fields of each kind; kinds without a record of their own print nothing more.
void describeFields(Line& line, MsgDispatchType type, const m3::MsgBase& msg) {
    switch (type) {
        case MsgDispatchType::Msg_SwapPieces:
            if (const auto* m = as<m3::MsgSwapPieces>(msg)) {
                line.piece("a", m->piecesA).piece("b", m->piecesB).cell("from", m->posA).cell("to", m->posB);
                line.flag("back", m->swapBack)
                    .flag("empty", m->swapWithEmptyTile)
                    .flag("force", m->forceSwap);
                line.flag("same", m->samePiecesType);
            }
            return;
        case MsgDispatchType::Msg_NormalMatchChain:
            if (const auto* m = as<m3::MsgPiecesNormalMatch>(msg)) describeChains(line, m->normalMatchList);
            return;
        case MsgDispatchType::Msg_PiecesDrop:
            if (const auto* m = as<m3::MsgPiecesDrop>(msg)) line.pieces("pieces", m->piecesDropList);
            return;
        case MsgDispatchType::Msg_TransmitOver:
        case MsgDispatchType::Msg_ItemFlyParry:
            if (const auto* id = std::any_cast<std::uint64_t>(&msg.commonData)) line.id("id", *id);
            return;
        case MsgDispatchType::Msg_PiecesMatch:
            if (const auto* m = as<m3::MsgPiecesMatch>(msg)) {
                line.piece("piece", m->matchedPieces)
                    .field("type", num(m->matchType))
                    .field("way", num(m->matchWay));
            }
            return;
        case MsgDispatchType::Msg_FishStartFly:
            if (const auto* m = as<m3::MsgFishStartFly>(msg)) {
                // The flight record is not defined yet: only whether there is a list.
                line.flag("flights", m->fishList != nullptr).cells("hit", m->fishRoundMatchPosList);
            }
            return;
        case MsgDispatchType::Msg_HorizontalMatch:
            if (const auto* m = as<m3::MsgHorizontalMatch>(msg)) {
                line.cell("at", m->centerColumn, m->centerRow).field("way", num(m->matchWay));
                line.id("left", m->left_id).id("right", m->right_id);
            }
            return;
        case MsgDispatchType::Msg_VerticalMatch:
            if (const auto* m = as<m3::MsgVerticalMatch>(msg)) {
                line.cell("at", m->centerColumn, m->centerRow).field("way", num(m->matchWay));
                line.id("top", m->top_id).id("bottom", m->bottom_id);
            }
            return;
        case MsgDispatchType::Msg_BombMatch:
            if (const auto* m = as<m3::MsgBombMatch>(msg)) {
                line.cell("at", m->centerColumn, m->centerRow).cells("hit", &m->bombMatchList);
            }
            return;
        case MsgDispatchType::Msg_ColorMatch:
            if (const auto* m = as<m3::MsgColorMatch>(msg)) {
                line.piece("bomb", m->colorPieces).field("target", num(m->targetPiecesType));
                line.list("aims", &m->willMatchRecordList, [](Line& l, const m3::RecordColorMatch& r) {
                    l.text("#" + std::to_string(r.piecesID));
                    l.cellText(r.column, r.row);
                    if (r.existCoverItem) l.text("c");
                });
            }
            return;
        case MsgDispatchType::Msg_ColorMatchInProcess:
            if (const auto* m = as<m3::MsgColorMatchInProcess>(msg)) {
                line.piece("piece", m->pieces).flag("covered", m->beCovered).id("bomb", m->colorPiecesID);
                line.flag("last", m->isTheLastOne);
            }
            return;
        case MsgDispatchType::Msg_ColorMatchEnd:
            if (const auto* m = as<m3::MsgColorMatchEnd>(msg)) line.ids("targets", m->targetPiecesIDList);
            return;
        case MsgDispatchType::Msg_LineWithLineMatch:
            if (const auto* m = as<m3::MsgLineWithLineMatch>(msg)) {
                line.piece("a", m->piecesA).piece("b", m->piecesB).cell("at", m->centerColumn, m->centerRow);
                line.id("left", m->left_id)
                    .id("right", m->right_id)
                    .id("top", m->top_id)
                    .id("bottom", m->bottom_id);
            }
            return;
        case MsgDispatchType::Msg_FishWithLineMatch:
            if (const auto* m = as<m3::MsgFishWithLineMatch>(msg)) {
                line.piece("fish", m->fishPieces).piece("line", m->linePieces).field("step", m->matchStep);
            }
            return;
        case MsgDispatchType::Msg_FishWithFishMatch:
            if (const auto* m = as<m3::MsgFishWithFishMatch>(msg)) {
                line.piece("a", m->fishPiecesA).piece("b", m->fishPiecesB).field("step", m->matchStep);
            }
            return;
        case MsgDispatchType::Msg_FishWithBombMatch:
            if (const auto* m = as<m3::MsgFishWithBombMatch>(msg)) {
                line.piece("fish", m->fishPieces).piece("bomb", m->bombPieces).field("step", m->matchStep);
            }
            return;
        case MsgDispatchType::Msg_BombWithLineMatch:
            if (const auto* m = as<m3::MsgBombWithLineMatch>(msg)) {
                line.piece("bomb", m->bombPieces)
                    .piece("line", m->linePieces)
                    .piece("center", m->centerPieces);
                line.cell("at", m->centerColumn, m->centerRow);
                const std::vector<std::uint64_t> arms{
                    m->left_1_id, m->left_2_id, m->left_3_id, m->right_1_id,  m->right_2_id,  m->right_3_id,
                    m->top_1_id,  m->top_2_id,  m->top_3_id,  m->bottom_1_id, m->bottom_2_id, m->bottom_3_id};
                line.ids("arms", &arms);
            }
            return;
        case MsgDispatchType::Msg_BombWithBombMatch:
            if (const auto* m = as<m3::MsgBombWithBombMatch>(msg)) {
                line.piece("a", m->piecesA).piece("b", m->piecesB).cell("at", m->centerColumn, m->centerRow);
                line.cells("hit", &m->bombMatchList);
            }
            return;
        case MsgDispatchType::Msg_ColorWithNormalEffectMatch:
            if (const auto* m = as<m3::MsgColorWithNormalEffectMatch>(msg)) {
                line.piece("bomb", m->colorPieces).piece("effect", m->effectPieces);
                line.field("target", num(m->targetPiecesType)).pieces("turned", &m->piecesRecordList);
            }
            return;
        case MsgDispatchType::Msg_ColorWithNormalEffectMatchInProcess:
            if (const auto* m = as<m3::MsgColorWithNormalEffectMatchInProcess>(msg)) {
                line.piece("piece", m->pieces).flag("auto", m->willAutoMatch).id("bomb", m->colorPiecesID);
                line.flag("last", m->isTheLastOne);
            }
            return;
        case MsgDispatchType::Msg_ColorWithColorMatch:
            if (const auto* m = as<m3::MsgColorWithColorMatch>(msg))
                line.piece("a", m->piecesA).piece("b", m->piecesB);
            return;
        case MsgDispatchType::Msg_ItemMatch:
            if (const auto* m = as<m3::MsgItemMatch>(msg))
                line.item("item", m->matchItem).field("type", num(m->matchType));
            return;
        case MsgDispatchType::Msg_BombPropMatch:
            if (const auto* m = as<m3::MsgBombPropMatch>(msg)) line.cells("hit", m->bombPropMatchPosList);
            return;
        case MsgDispatchType::Msg_StepToEffect:
            if (const auto* m = as<m3::MsgStepToEffect>(msg)) line.piece("piece", m->toPieces);
            return;
        case MsgDispatchType::Msg_ChameleonEffect:
            if (const auto* m = as<m3::MsgChameleonEffect>(msg)) line.pieces("pieces", m->chameleonList);
            return;
        case MsgDispatchType::Msg_Shuffle:
            if (const auto* m = as<m3::MsgShuffle>(msg))
                line.flag("item", m->useItem).pieces("pieces", m->shuffleList);
            return;
        case MsgDispatchType::Msg_RandomChangeToEffectPieces:
            if (const auto* m = as<m3::MsgRandomChangeToEffectPieces>(msg))
                line.pieces("pieces", m->effectPiecesList);
            return;
        case MsgDispatchType::Msg_ScoreUpdate:
            if (const auto* m = as<m3::MsgScoreUpdate>(msg)) {
                line.field("score", m->currentScore);
                line.list("gains", m->recordList, [](Line& l, const m3::RecordScore& r) {
                    l.text(std::to_string(r.score) + "@");
                    l.cellText(r.column, r.row);
                    l.text("o" + std::to_string(num(r.order)));
                });
            }
            return;
        case MsgDispatchType::Msg_MissionUpdate:
            if (const auto* m = as<m3::MsgMissionUpdate>(msg)) {
                line.list("records", m->recordList,
                          [](Line& l, const std::unique_ptr<m3::RecordMission>& record) {
                              l.text("[");
                              if (record) {
                                  bool first = true;
                                  for (const m3::MissionUnit& unit : record->missionUnitList) {
                                      if (!first) l.text(" ");
                                      first = false;
                                      const char* name = missionName(unit.missionType);
                                      l.text((name != nullptr ? std::string(name)
                                                              : std::to_string(num(unit.missionType))) +
                                             "x" + std::to_string(unit.count) + "@");
                                      l.cellText(unit.column, unit.row);
                                  }
                              }
                              l.text("]");
                          });
            }
            return;
        case MsgDispatchType::Msg_StatisticUpdate:
            if (const auto* m = as<m3::MsgStatisticUpdate>(msg)) {
                if (m->statisticList == nullptr) {
                    line.text(" counts=-");
                    return;
                }
                std::vector<std::pair<long long, std::int32_t>> counts;
                for (const auto& [kind, count] : *m->statisticList) counts.emplace_back(num(kind), count);
                line.list("counts", &counts, [](Line& l, const std::pair<long long, std::int32_t>& c) {
                    l.text(std::to_string(c.first) + ":" + std::to_string(c.second));
                });
            }
            return;
        case MsgDispatchType::Msg_ChocolateSpread:
            if (const auto* m = as<m3::MsgChocolateSpread>(msg)) {
                line.item("from", m->sourceItem)
                    .piece("covered", m->beCoveredPieces)
                    .item("new", m->newChocolate);
            }
            return;
        case MsgDispatchType::Msg_ChocolateGrow:
            if (const auto* m = as<m3::MsgChocolateGrow>(msg)) line.item("item", m->itemChocolate);
            return;
        case MsgDispatchType::Msg_MarshmallowSpread:
            if (const auto* m = as<m3::MsgMarshmallowSpread>(msg)) {
                line.item("from", m->sourceItem).item("new", m->newMarshmallow);
            }
            return;
        case MsgDispatchType::Msg_MarshmallowGrow:
            if (const auto* m = as<m3::MsgMarshmallowGrow>(msg)) line.item("item", m->marshmallow);
            return;
        case MsgDispatchType::Msg_ItemMove:
            if (const auto* m = as<m3::MsgItemMove>(msg)) line.items("items", m->needMoveItemList);
            return;
        case MsgDispatchType::Msg_ItemFlyJump:
            if (const auto* m = as<m3::MsgItemFlyJump>(msg)) line.items("flies", m->flyJumpList);
            return;
        case MsgDispatchType::Msg_ItemFlyBreakDown:
            if (const auto* m = as<m3::MsgItemFlyBreakDown>(msg)) {
                line.item("fly", m->breakDownFly).item("new", m->newCreateFly);
            }
            return;
        case MsgDispatchType::Msg_ItemEggMatch:
            if (const auto* m = as<m3::MsgItemEggMatch>(msg))
                line.item("egg", m->itemEgg).field("level", m->level);
            return;
        case MsgDispatchType::Msg_ItemEggBrood:
            if (const auto* m = as<m3::MsgItemEggBrood>(msg))
                line.item("egg", m->itemEgg).pieces("pieces", m->replaceList);
            return;
        case MsgDispatchType::Msg_ItemCollectionCreate:
            if (const auto* m = as<m3::MsgCollectionCreate>(msg)) {
                line.item("creator", m->itemCC)
                    .piece("piece", m->targetPieces)
                    .flag("new", m->isPiecesNewCreate);
            }
            return;
        case MsgDispatchType::Msg_ItemTransBoard:
            if (const auto* m = as<m3::MsgItemTransBoard>(msg)) {
                line.item("from", m->fromTransBoard)
                    .item("to", m->toTransBoard)
                    .piece("piece", m->transPieces);
                line.items("items", m->transItemList);
            }
            return;
        case MsgDispatchType::Msg_GiftPiecesMatch:
            if (const auto* m = as<m3::MsgGiftPiecesMatch>(msg)) line.items("created", m->newCreateList);
            return;
        case MsgDispatchType::Msg_JellyCakeBombStart:
            if (const auto* m = as<m3::MsgJellyCakeBombStart>(msg)) {
                line.item("cake", m->realityJellyCake).items("others", m->otherJellyCakeList);
            }
            return;
        case MsgDispatchType::Msg_JellyBombBombStart:
            if (const auto* m = as<m3::MsgJellyBombBombStart>(msg)) {
                line.item("bomb", m->realityJellyBomb).items("others", m->otherJellyBombList);
            }
            return;
        case MsgDispatchType::Msg_MagicStoneBombStart:
            if (const auto* m = as<m3::MsgMagicStoneBombStart>(msg)) {
                line.item("stone", m->magicStone).cells("hit", m->willMatchList);
            }
            return;
        case MsgDispatchType::Msg_MagicBoxStrikeMatch:
            if (const auto* m = as<m3::MsgStrikeMatchMagicBox>(msg)) {
                line.item("box", m->magicBox);
                line.list("targets", m->targetPosList,
                          [](Line& l, const std::pair<m3::CoordinateInt, std::uint64_t>& target) {
                              l.cellText(target.first.column, target.first.row);
                              l.text("#" + std::to_string(target.second));
                          });
            }
            return;
        case MsgDispatchType::Msg_CreateJam:
            if (const auto* m = as<m3::MsgCreateJam>(msg)) line.items("jam", &m->newCreateJamList);
            return;
        case MsgDispatchType::Msg_SkillVineHandle:
            if (const auto* m = as<m3::MsgSkillVineHandle>(msg)) {
                line.flag("ok", m->success).items("vines", m->createdVineList);
            }
            return;
        case MsgDispatchType::Msg_SkillSnowUpgradeHandle:
            if (const auto* m = as<m3::MsgSkillSnowUpgrade>(msg)) {
                line.flag("ok", m->success)
                    .items("snow", m->upgradeSnowList)
                    .pieces("deleted", m->deletePiecesList);
            }
            return;
        case MsgDispatchType::Msg_SkillChocolateCreateHandle:
            if (const auto* m = as<m3::MsgSkillChocolateCreate>(msg)) {
                line.flag("ok", m->success).items("chocolate", m->createdChocoalteList);
                line.pieces("deleted", m->deletePiecesList);
            }
            return;
        case MsgDispatchType::Msg_SkillColourStoneCreatedHandle:
            if (const auto* m = as<m3::MsgSkillColourStoneCreate>(msg)) {
                line.flag("ok", m->success).items("stones", m->createdColourStoneList);
                line.pieces("deleted", m->deletePiecesList);
            }
            return;
        case MsgDispatchType::Msg_SkillMushroomUpgradeHandle:
            if (const auto* m = as<m3::MsgSkillMushroomUpgrade>(msg)) {
                line.flag("ok", m->success).items("mushrooms", m->upgradeMushroomList);
            }
            return;
        case MsgDispatchType::Msg_SkillHardStoneUpgradeHandle:
            if (const auto* m = as<m3::MsgSkillHardStoneUpgrade>(msg)) {
                line.flag("ok", m->success).items("stones", m->upgradeHardStoneList);
            }
            return;
        case MsgDispatchType::Msg_SkillCollectionSwap:
            if (const auto* m = as<m3::MsgSkillCollectionSwap>(msg)) {
                line.flag("ok", m->success);
                line.list("swaps", m->swapPiecesInfoList, [](Line& l, const m3::SwapPiecesInfo& s) {
                    l.text("#" + std::to_string(s.piecesAID));
                    l.cellText(s.piecesAPos.column, s.piecesAPos.row);
                    l.text("<>#" + std::to_string(s.piecesBID));
                    l.cellText(s.piecesBPos.column, s.piecesBPos.row);
                });
            }
            return;
        case MsgDispatchType::Msg_SkillIceBrickUpgradeHandle:
            if (const auto* m = as<m3::MsgSkillIceBrickUpgrade>(msg)) {
                line.flag("ok", m->success).items("bricks", m->upgradeIceBrickList);
            }
            return;
        case MsgDispatchType::Msg_SkillHoneyUpgradeHandle:
            if (const auto* m = as<m3::MsgSkillHoneyUpgrade>(msg)) {
                line.flag("ok", m->success).items("honey", m->upgradeHoneyList);
            }
            return;
        case MsgDispatchType::Msg_SkillStealPieces:
            if (const auto* m = as<m3::MsgSkillStealPieces>(msg)) {
                line.flag("ok", m->success).pieces("stolen", m->stealPiecesList);
            }
            return;
        case MsgDispatchType::Msg_SkillRepairFence:
            if (const auto* m = as<m3::MsgSkillRepairFence>(msg)) {
                line.flag("ok", m->success).items("fences", m->repairedFenceList);
            }
            return;
        case MsgDispatchType::Msg_SkillFreezeEgg:
            if (const auto* m = as<m3::MsgSkillFreezeEgg>(msg))
                line.flag("ok", m->success).items("eggs", m->freezeEggList);
            return;
        case MsgDispatchType::Msg_RestoreFreezeEgg:
            if (const auto* m = as<m3::MsgRestoreFreezeEgg>(msg)) line.items("eggs", m->restoreEggList);
            return;
        case MsgDispatchType::Msg_SkillLampUpgradeHandle:
            if (const auto* m = as<m3::MsgSkillLampUpgrade>(msg)) {
                line.flag("ok", m->success).items("lamps", m->upgradeLampList);
            }
            return;
        case MsgDispatchType::Msg_SkillJamWipeOffHandle:
            if (const auto* m = as<m3::MsgSkillJamWipeOff>(msg)) {
                line.flag("ok", m->success).items("jam", m->jamWipeOffList);
                line.real("x", m->centerPos.X()).real("y", m->centerPos.Y());
            }
            return;
        case MsgDispatchType::Msg_SkillCreateHorVerEffect:
            if (const auto* m = as<m3::MsgSkillCreateHorVerEffect>(msg)) {
                line.flag("ok", m->success).pieces("pieces", m->changeToEffectPiecesList);
            }
            return;
        case MsgDispatchType::Msg_SkillCreateBombEffect:
            if (const auto* m = as<m3::MsgSkillCreateBombEffect>(msg)) {
                line.flag("ok", m->success).pieces("pieces", m->changeToEffectPiecesList);
            }
            return;
        case MsgDispatchType::Msg_SkillCreateColorEffect:
            if (const auto* m = as<m3::MsgSkillCreateColorEffect>(msg)) {
                line.flag("ok", m->success).pieces("pieces", m->changeToEffectPiecesList);
            }
            return;
        case MsgDispatchType::Msg_SkillCreateBombLineEffect:
            if (const auto* m = as<m3::MsgSkillCreateBombLineEffect>(msg)) {
                line.flag("ok", m->success).pieces("pieces", m->changeToEffectPiecesList);
            }
            return;
        case MsgDispatchType::Msg_SkillCreateFishEffect:
            if (const auto* m = as<m3::MsgSkillCreateFishEffect>(msg)) {
                line.flag("ok", m->success).pieces("pieces", m->changeToEffectPiecesList);
            }
            return;
        case MsgDispatchType::Msg_UpdateSkillProgress:
            if (const auto* m = as<m3::MsgUpdateSKillProgress>(msg)) line.real("progress", m->progress);
            return;
        case MsgDispatchType::Msg_RocketShellLuanch:
            if (const auto* m = as<m3::MsgStrikeLuanchRocketShell>(msg)) line.item("rocket", m->rocketShell);
            return;
        case MsgDispatchType::Msg_BlackCandyMatch:
            if (const auto* m = as<m3::MsgBlackCandyMatch>(msg))
                line.items("candies", m->blackCandyMatchList);
            return;
        case MsgDispatchType::Msg_LampAutoUpgrade:
            if (const auto* m = as<m3::MsgLampAutoUpgrade>(msg)) line.items("lamps", m->itemLampUpgradeList);
            return;
        case MsgDispatchType::Msg_MushroomWholeMatch:
            if (const auto* m = as<m3::MsgMushroomWholeMatch>(msg))
                line.items("mushrooms", m->itemMushroomList);
            return;
        case MsgDispatchType::Msg_BalloonBombMatch:
            if (const auto* m = as<m3::MsgBalloonBombMatch>(msg)) line.real("x", m->posX).real("y", m->posY);
            return;
        case MsgDispatchType::Msg_SwapTipsInfo:
            if (const auto* m = as<m3::MsgSwapTipsInfo>(msg)) {
                if (m->matchSwap != nullptr) {
                    line.piece("a", m->matchSwap->PiecesA.get()).piece("b", m->matchSwap->PiecesB.get());
                } else {
                    line.text(" swap=-");
                }
                if (m->matchChain != nullptr) {
                    line.pieces("chain", m->matchChain->getPiecesList());
                } else {
                    line.text(" chain=-");
                }
            }
            return;
        case MsgDispatchType::Msg_MoveLineTipsInfo:
            if (const auto* m = as<m3::MsgMoveLineTipsInfo>(msg)) {
                if (m->matchTile != nullptr) {
                    line.cell("tile", m->matchTile->Column, m->matchTile->Row);
                } else {
                    line.text(" tile=-");
                }
                line.piece("piece", m->pieces);
            }
            return;
        case MsgDispatchType::Msg_EncourageMatchCombo:
            if (const auto* m = as<m3::MsgEncourageMatchCombo>(msg)) line.field("combo", m->maxBonus);
            return;
        case MsgDispatchType::Msg_GameStateChange:
            if (const auto* m = as<m3::MsgGameStateChange>(msg)) {
                line.field("from", num(m->lastState)).field("to", num(m->nowState));
            }
            return;
        case MsgDispatchType::Msg_GameOver:
            if (const auto* m = as<m3::MsgGameOver>(msg)) {
                line.flag("victory", m->victory).field("stars", m->getStar).field("score", m->finalScore);
                line.field("steps", m->useStep).field("remain", m->remainStepCompleteMission);
                line.field("unraised", m->notGetOneStarScore);
            }
            return;
        case MsgDispatchType::Msg_MatchPosHighLight:
            if (const auto* m = as<m3::MsgMatchPosHighLight>(msg)) {
                line.cell("at", m->column, m->row).field("type", num(m->matchType));
            }
            return;
        case MsgDispatchType::Msg_PiecesSwapBeObstruct:
            if (const auto* m = as<m3::MsgPiecesSwapBeObstruct>(msg)) {
                line.piece("piece", m->targetPieces).cell("dir", m->moveDirection);
            }
            return;
        case MsgDispatchType::Msg_StepConsume:
            if (const auto* m = as<m3::MsgStepConsume>(msg)) {
                line.field("used", m->consumeStep)
                    .field("total", m->totalConsumeStep)
                    .field("remain", m->remainStep);
            }
            return;
        case MsgDispatchType::Msg_LineMatchBroken:
            if (const auto* m = as<m3::MsgLineMatchBroken>(msg))
                line.id("arm", m->matchId).cell("at", m->column, m->row);
            return;
        case MsgDispatchType::Msg_ChessboardFocusChange:
            if (const auto* m = as<m3::MsgChessboardFocusChange>(msg))
                line.cell("next", m->nextColumn, m->nextRow);
            return;
        case MsgDispatchType::Msg_CatAppear:
            if (const auto* m = as<m3::MsgCatAppear>(msg))
                line.item("cat", m->itemCat).item("nest", m->itemCatNest);
            return;
        case MsgDispatchType::Msg_MailBoxClose:
            if (const auto* m = as<m3::MsgMailBoxClose>(msg)) line.items("boxes", m->mailBoxList);
            return;
        case MsgDispatchType::Msg_DogFoodEliminate:
            if (const auto* m = as<m3::MsgDogFoodEliminate>(msg)) line.items("food", m->dogFoodList);
            return;
        case MsgDispatchType::Msg_CupHolderBroken:
            if (const auto* m = as<m3::MsgCupHolderBroken>(msg)) line.field("group", m->groupID);
            return;
        case MsgDispatchType::Msg_IceCrusherWork:
            if (const auto* m = as<m3::MsgIceCrusherWork>(msg)) line.item("crusher", m->itemIceCrusher);
            return;
        case MsgDispatchType::Msg_TransmitStart:
            if (const auto* m = as<m3::MsgTransmitStart>(msg)) {
                line.item("in", m->itemTransmitIn).item("out", m->itemTransmitOut);
            }
            return;
        case MsgDispatchType::Msg_DropCollectOccur:
            if (const auto* m = as<m3::MsgDropCollectOccur>(msg)) line.item("hole", m->itemCollectionHole);
            return;
        case MsgDispatchType::Msg_ProfitItemTakeEffect:
            if (const auto* m = as<m3::MsgProfitItemTakeEffect>(msg)) {
                line.flag("doubleFish", m->doubleFishEnable).field("addSteps", m->addStepNum);
            }
            return;
        case MsgDispatchType::Msg_CustomMarkCollect:
            if (const auto* m = as<m3::MsgCustomMarkCollect>(msg)) {
                line.field("type", num(m->collectType)).pieces("pieces", &m->collectMarkPiecesList);
                line.flag("combine", m->isPiecesCombine).cell("target", m->piecesCombineTargetPos);
            }
            return;
        default: return;  // plain records (kinds 1, 81, 83) and kinds never posted
    }
}

}  // namespace

std::string MessageTrace::describe(m3::MsgDispatchType msgType, const m3::MsgBase& msgData) {
    std::string text;
    const char* name = messageName(msgType);
    text += name != nullptr ? name : "Msg_" + std::to_string(num(msgType));
    Line line(text);
    describeFields(line, msgType, msgData);
    return text;
}

void MessageTrace::receiveMsg(m3::MsgDispatchType msgType, const m3::MsgBase& msgData) {
    line_ = std::to_string(frame_);
    line_ += ' ';
    line_ += describe(msgType, msgData);
    line_ += '\n';
    out_ << line_;
    ++lines_;
}

}  // namespace m3sim
