/*
 * Turns each engine message into one line of text: frame number, kind name, then key=value fields.
 * receiveMsg gets a message from the bus and calls describe, which writes the name and lets a
 * switch generated from EngineMessages.def pick the record type of the kind. The message is cast
 * to that record, and the matching fields overload appends its values through Line, which holds
 * the format of ids, cells, pieces, items and lists. The item headers are needed because the item
 * lists convert their pointers to BlockBase, which takes complete types.
 */
#include "tools/m3sim/MessageTrace.h"

#include "engine/blocks/BlockBase.h"
#include "engine/blocks/ItemBase.h"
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

// Widens an enum or integer, so that std::to_string prints it as a decimal number whatever its
// underlying type, even a character type.
template <class E>
long long num(E value) {
    return static_cast<long long>(value);
}

// Appends the fields of one line; every value goes through here so the format stays one.
class Line {
public:
    // Keeps a reference, so the string must outlive the Line.
    explicit Line(std::string& text) : text_(text) {}

    // Fields appear in the order of the calls, and each call returns the Line for chaining:
    // field("score", 120).flag("ok", true) appends " score=120 ok=1".
    Line& field(const char* key, long long value) {
        key_(key);
        text_ += std::to_string(value);
        return *this;
    }
    Line& flag(const char* key, bool value) { return field(key, value ? 1 : 0); }
    Line& real(const char* key, float value) {
        key_(key);
        // Large enough for any finite float: a sign, 39 digits, the point, three decimals and the
        // final zero byte make 45. The fixed three decimals print 0.5 as "0.500".
        char buffer[48];
        std::snprintf(buffer, sizeof buffer, "%.3f", static_cast<double>(value));
        text_ += buffer;
        return *this;
    }
    // The '#' is the same mark that pieces and items carry before their id, so a search for "#17"
    // finds an object in whichever field it turns up.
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
    // A null piece is allowed and prints as "-", so the key stays in the line either way; item
    // does the same.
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
    // This overload takes the list by reference, so there is no null list here; a null entry still
    // prints as "-".
    Line& pieces(const char* key, const std::vector<m3::PiecesRef>& list) {
        return list_(key, &list, [this](const m3::PiecesRef& p) { piece_(p.get()); });
    }
    // T may be any class derived from BlockBase: each entry is converted to the base pointer,
    // whose id, cell, element type and level are printed.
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
        // print receives this Line and should write through text, cellText or pieceText, which add
        // no key. The blanks between entries come from list_, so print must not add its own.
        return list_(key, list, [&](const T& entry) { print(*this, entry); });
    }
    // Raw text inside a list entry.
    Line& text(const std::string& value) {
        text_ += value;
        return *this;
    }
    // This and pieceText are the keyless forms of cell and piece, for use inside a list entry.
    void cellText(std::int32_t column, std::int32_t row) { cell_(column, row); }
    void pieceText(const m3::Pieces* pieces) { piece_(pieces); }

private:
    // The blank goes in front of each key, so a field can follow the kind name or another field
    // directly and the line has no trailing blank.
    void key_(const char* key) {
        text_ += ' ';
        text_ += key;
        text_ += '=';
    }
    void cell_(std::int32_t column, std::int32_t row) {
        text_ += '(' + std::to_string(column) + ',' + std::to_string(row) + ')';
    }
    // Example: "#12(3,4)t2/e0" is the piece with id 12 in column 3, row 4, of type 2 with effect
    // 0. The values are read from the live piece, so the pointer must still be valid while the
    // message is being delivered.
    void piece_(const m3::Pieces* p) {
        if (p == nullptr) {
            text_ += '-';
            return;
        }
        text_ += '#' + std::to_string(p->ObjUUID());
        cell_(p->Column, p->Row);
        text_ += 't' + std::to_string(num(p->PiecesType)) + "/e" + std::to_string(num(p->EffectType()));
    }
    // Example: "#7(1,2)E5/l1" is the item with id 7 in column 1, row 2, of element type 5 and
    // level 1. The capital E sets element types apart from the effect number of a piece.
    void item_(const m3::BlockBase* b) {
        if (b == nullptr) {
            text_ += '-';
            return;
        }
        text_ += '#' + std::to_string(b->ObjUUID());
        cell_(b->Column, b->Row);
        text_ += 'E' + std::to_string(num(b->ElementType())) + "/l" + std::to_string(b->ItemLevel());
    }
    // Keeps a missing list and an empty one apart: null prints as "-", no entries as "[]". Entries
    // are parted by one blank, as in "[#4 #9]".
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

// Prints each chain as "{type=1 t=3 bonus=2 effect=0 at=- pieces=[...]}". Here at is the piece the
// chain's effect is combined on, "-" when there is none.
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

// The fields of each record; a record named in EngineMessages.def needs one of these.
void fields(Line& line, const m3::MsgSwapPieces& m) {
    // a and b show the cell each piece holds when the line is built, from and to the positions
    // stored in the message, so the two can differ.
    line.piece("a", m.piecesA).piece("b", m.piecesB).cell("from", m.posA).cell("to", m.posB);
    line.flag("back", m.swapBack).flag("empty", m.swapWithEmptyTile).flag("force", m.forceSwap);
    line.flag("same", m.samePiecesType);
}

void fields(Line& line, const m3::MsgPiecesNormalMatch& m) {
    describeChains(line, m.normalMatchList);
}

void fields(Line& line, const m3::MsgPiecesDrop& m) {
    line.pieces("pieces", m.piecesDropList);
}

void fields(Line& line, const m3::MsgPiecesMatch& m) {
    line.piece("piece", m.matchedPieces).field("type", num(m.matchType)).field("way", num(m.matchWay));
}

void fields(Line& line, const m3::MsgFishStartFly& m) {
    // The flight record is not defined yet: only whether there is a list.
    line.flag("flights", m.fishList != nullptr).cells("hit", m.fishRoundMatchPosList);
}

void fields(Line& line, const m3::MsgHorizontalMatch& m) {
    // The ids on both sides print in the same "#" form as the arm of MsgLineMatchBroken, so one
    // search finds both lines.
    line.cell("at", m.centerColumn, m.centerRow).field("way", num(m.matchWay));
    line.id("left", m.left_id).id("right", m.right_id);
}

void fields(Line& line, const m3::MsgVerticalMatch& m) {
    line.cell("at", m.centerColumn, m.centerRow).field("way", num(m.matchWay));
    line.id("top", m.top_id).id("bottom", m.bottom_id);
}

void fields(Line& line, const m3::MsgBombMatch& m) {
    // bombMatchList is a member and not a pointer, so hit can be "[]" here but not "-".
    line.cell("at", m.centerColumn, m.centerRow).cells("hit", &m.bombMatchList);
}

void fields(Line& line, const m3::MsgColorMatch& m) {
    line.piece("bomb", m.colorPieces).field("target", num(m.targetPiecesType));
    // An aim reads "#12(3,4)", with a "c" after it when existCoverItem is set. It comes from the
    // stored record, not from a live piece.
    line.list("aims", &m.willMatchRecordList, [](Line& l, const m3::RecordColorMatch& r) {
        l.text("#" + std::to_string(r.piecesID));
        l.cellText(r.column, r.row);
        if (r.existCoverItem) l.text("c");
    });
}

void fields(Line& line, const m3::MsgColorMatchInProcess& m) {
    line.piece("piece", m.pieces).flag("covered", m.beCovered).id("bomb", m.colorPiecesID);
    line.flag("last", m.isTheLastOne);
}

void fields(Line& line, const m3::MsgColorMatchEnd& m) {
    line.ids("targets", m.targetPiecesIDList);
}

void fields(Line& line, const m3::MsgLineWithLineMatch& m) {
    line.piece("a", m.piecesA).piece("b", m.piecesB).cell("at", m.centerColumn, m.centerRow);
    line.id("left", m.left_id).id("right", m.right_id).id("top", m.top_id).id("bottom", m.bottom_id);
}

void fields(Line& line, const m3::MsgFishWithLineMatch& m) {
    line.piece("fish", m.fishPieces).piece("line", m.linePieces).field("step", m.matchStep);
}

void fields(Line& line, const m3::MsgFishWithFishMatch& m) {
    line.piece("a", m.fishPiecesA).piece("b", m.fishPiecesB).field("step", m.matchStep);
}

void fields(Line& line, const m3::MsgFishWithBombMatch& m) {
    line.piece("fish", m.fishPieces).piece("bomb", m.bombPieces).field("step", m.matchStep);
}

void fields(Line& line, const m3::MsgBombWithLineMatch& m) {
    line.piece("bomb", m.bombPieces).piece("line", m.linePieces).piece("center", m.centerPieces);
    line.cell("at", m.centerColumn, m.centerRow);
    // All twelve ids are printed, with none left out, so the place in the list tells the arm:
    // left, right, top, bottom, three each. The fifth entry, for example, is right_2_id. Changing
    // the order changes the meaning of the trace.
    const std::vector<std::uint64_t> arms{m.left_1_id,  m.left_2_id,   m.left_3_id,   m.right_1_id,
                                          m.right_2_id, m.right_3_id,  m.top_1_id,    m.top_2_id,
                                          m.top_3_id,   m.bottom_1_id, m.bottom_2_id, m.bottom_3_id};
    line.ids("arms", &arms);
}

void fields(Line& line, const m3::MsgBombWithBombMatch& m) {
    line.piece("a", m.piecesA).piece("b", m.piecesB).cell("at", m.centerColumn, m.centerRow);
    line.cells("hit", &m.bombMatchList);
}

void fields(Line& line, const m3::MsgColorWithNormalEffectMatch& m) {
    line.piece("bomb", m.colorPieces).piece("effect", m.effectPieces);
    line.field("target", num(m.targetPiecesType)).pieces("turned", &m.piecesRecordList);
}

void fields(Line& line, const m3::MsgColorWithNormalEffectMatchInProcess& m) {
    line.piece("piece", m.pieces).flag("auto", m.willAutoMatch).id("bomb", m.colorPiecesID);
    line.flag("last", m.isTheLastOne);
}

void fields(Line& line, const m3::MsgColorWithColorMatch& m) {
    line.piece("a", m.piecesA).piece("b", m.piecesB);
}

void fields(Line& line, const m3::MsgItemMatch& m) {
    line.item("item", m.matchItem).field("type", num(m.matchType));
}

void fields(Line& line, const m3::MsgBombPropMatch& m) {
    line.cells("hit", m.bombPropMatchPosList);
}

void fields(Line& line, const m3::MsgStepToEffect& m) {
    line.piece("piece", m.toPieces);
}

void fields(Line& line, const m3::MsgChameleonEffect& m) {
    line.pieces("pieces", m.chameleonList);
}

void fields(Line& line, const m3::MsgShuffle& m) {
    line.flag("item", m.useItem).pieces("pieces", m.shuffleList);
}

void fields(Line& line, const m3::MsgRandomChangeToEffectPieces& m) {
    line.pieces("pieces", m.effectPiecesList);
}

void fields(Line& line, const m3::MsgScoreUpdate& m) {
    line.field("score", m.currentScore);
    // A gain of 30 in column 2, row 5 with order 1 prints as "30@(2,5)o1".
    line.list("gains", m.recordList, [](Line& l, const m3::RecordScore& r) {
        l.text(std::to_string(r.score) + "@");
        l.cellText(r.column, r.row);
        l.text("o" + std::to_string(num(r.order)));
    });
}

void fields(Line& line, const m3::MsgMissionUpdate& m) {
    // Each record gets brackets of its own inside those of the list; a null record prints "[]",
    // the same as one without units. The entry is taken by reference because a unique_ptr cannot
    // be copied.
    line.list("records", m.recordList, [](Line& l, const std::unique_ptr<m3::RecordMission>& record) {
        l.text("[");
        if (record) {
            bool first = true;
            for (const m3::MissionUnit& unit : record->missionUnitList) {
                if (!first) l.text(" ");
                first = false;
                const char* name = m3::missionTypeName(unit.missionType);
                // A mission type without a name falls back to its number: type 7, count 2 in
                // column 1, row 4 gives "7x2@(1,4)".
                l.text((name != nullptr ? std::string(name) : std::to_string(num(unit.missionType))) + "x" +
                       std::to_string(unit.count) + "@");
                l.cellText(unit.column, unit.row);
            }
        }
        l.text("]");
    });
}

void fields(Line& line, const m3::MsgStatisticUpdate& m) {
    if (m.statisticList == nullptr) {
        // Written by hand because there is no vector to pass on; the leading blank and the "-"
        // match what list_ would give for a null list.
        line.text(" counts=-");
        return;
    }
    // Copied into a vector because list takes one. The entries keep the order in which the
    // container is walked, so the bytes of the trace depend on that order. An entry "4:2" means
    // kind 4 with count 2.
    std::vector<std::pair<long long, std::int32_t>> counts;
    for (const auto& [kind, count] : *m.statisticList) counts.emplace_back(num(kind), count);
    line.list("counts", &counts, [](Line& l, const std::pair<long long, std::int32_t>& c) {
        l.text(std::to_string(c.first) + ":" + std::to_string(c.second));
    });
}

void fields(Line& line, const m3::MsgChocolateSpread& m) {
    // Each of the three may be null on its own and then shows as "-", so the line keeps its three
    // keys.
    line.item("from", m.sourceItem).piece("covered", m.beCoveredPieces).item("new", m.newChocolate);
}

void fields(Line& line, const m3::MsgChocolateGrow& m) {
    line.item("item", m.itemChocolate);
}

void fields(Line& line, const m3::MsgMarshmallowSpread& m) {
    line.item("from", m.sourceItem).item("new", m.newMarshmallow);
}

void fields(Line& line, const m3::MsgMarshmallowGrow& m) {
    line.item("item", m.marshmallow);
}

void fields(Line& line, const m3::MsgItemMove& m) {
    line.items("items", m.needMoveItemList);
}

void fields(Line& line, const m3::MsgItemFlyJump& m) {
    line.items("flies", m.flyJumpList);
}

void fields(Line& line, const m3::MsgItemFlyBreakDown& m) {
    line.item("fly", m.breakDownFly).item("new", m.newCreateFly);
}

void fields(Line& line, const m3::MsgItemEggMatch& m) {
    line.item("egg", m.itemEgg).field("level", m.level);
}

void fields(Line& line, const m3::MsgItemEggBrood& m) {
    line.item("egg", m.itemEgg).pieces("pieces", m.replaceList);
}

void fields(Line& line, const m3::MsgCollectionCreate& m) {
    line.item("creator", m.itemCC).piece("piece", m.targetPieces).flag("new", m.isPiecesNewCreate);
}

void fields(Line& line, const m3::MsgItemTransBoard& m) {
    line.item("from", m.fromTransBoard).item("to", m.toTransBoard).piece("piece", m.transPieces);
    line.items("items", m.transItemList);
}

void fields(Line& line, const m3::MsgGiftPiecesMatch& m) {
    line.items("created", m.newCreateList);
}

void fields(Line& line, const m3::MsgJellyCakeBombStart& m) {
    line.item("cake", m.realityJellyCake).items("others", m.otherJellyCakeList);
}

void fields(Line& line, const m3::MsgJellyBombBombStart& m) {
    line.item("bomb", m.realityJellyBomb).items("others", m.otherJellyBombList);
}

void fields(Line& line, const m3::MsgMagicStoneBombStart& m) {
    line.item("stone", m.magicStone).cells("hit", m.willMatchList);
}

void fields(Line& line, const m3::MsgStrikeMatchMagicBox& m) {
    line.item("box", m.magicBox);
    // A target is its cell followed by the id stored with it, as in "(2,3)#15"; here the cell
    // comes first, unlike in a piece.
    line.list("targets", m.targetPosList,
              [](Line& l, const std::pair<m3::CoordinateInt, std::uint64_t>& target) {
                  l.cellText(target.first.column, target.first.row);
                  l.text("#" + std::to_string(target.second));
              });
}

void fields(Line& line, const m3::MsgCreateJam& m) {
    line.items("jam", &m.newCreateJamList);
}

void fields(Line& line, const m3::MsgSkillVineHandle& m) {
    // The skill records put the success flag first and their lists after it. A null list shows as
    // "-", so a skill that sends none still gives a full line.
    line.flag("ok", m.success).items("vines", m.createdVineList);
}

void fields(Line& line, const m3::MsgSkillSnowUpgrade& m) {
    // Deleted pieces are still read here for id, cell, type and effect, so the message has to be
    // sent while those objects exist.
    line.flag("ok", m.success).items("snow", m.upgradeSnowList).pieces("deleted", m.deletePiecesList);
}

void fields(Line& line, const m3::MsgSkillChocolateCreate& m) {
    line.flag("ok", m.success).items("chocolate", m.createdChocoalteList);
    line.pieces("deleted", m.deletePiecesList);
}

void fields(Line& line, const m3::MsgSkillColourStoneCreate& m) {
    line.flag("ok", m.success).items("stones", m.createdColourStoneList);
    line.pieces("deleted", m.deletePiecesList);
}

void fields(Line& line, const m3::MsgSkillMushroomUpgrade& m) {
    line.flag("ok", m.success).items("mushrooms", m.upgradeMushroomList);
}

void fields(Line& line, const m3::MsgSkillHardStoneUpgrade& m) {
    line.flag("ok", m.success).items("stones", m.upgradeHardStoneList);
}

void fields(Line& line, const m3::MsgSkillCollectionSwap& m) {
    line.flag("ok", m.success);
    // A swap prints both stored ids with their stored cells, as in "#4(1,2)<>#9(5,6)"; no piece is
    // read.
    line.list("swaps", m.swapPiecesInfoList, [](Line& l, const m3::SwapPiecesInfo& s) {
        l.text("#" + std::to_string(s.piecesAID));
        l.cellText(s.piecesAPos.column, s.piecesAPos.row);
        l.text("<>#" + std::to_string(s.piecesBID));
        l.cellText(s.piecesBPos.column, s.piecesBPos.row);
    });
}

void fields(Line& line, const m3::MsgSkillIceBrickUpgrade& m) {
    line.flag("ok", m.success).items("bricks", m.upgradeIceBrickList);
}

void fields(Line& line, const m3::MsgSkillHoneyUpgrade& m) {
    line.flag("ok", m.success).items("honey", m.upgradeHoneyList);
}

void fields(Line& line, const m3::MsgSkillStealPieces& m) {
    line.flag("ok", m.success).pieces("stolen", m.stealPiecesList);
}

void fields(Line& line, const m3::MsgSkillRepairFence& m) {
    line.flag("ok", m.success).items("fences", m.repairedFenceList);
}

void fields(Line& line, const m3::MsgSkillFreezeEgg& m) {
    line.flag("ok", m.success).items("eggs", m.freezeEggList);
}

void fields(Line& line, const m3::MsgRestoreFreezeEgg& m) {
    line.items("eggs", m.restoreEggList);
}

void fields(Line& line, const m3::MsgSkillLampUpgrade& m) {
    line.flag("ok", m.success).items("lamps", m.upgradeLampList);
}

void fields(Line& line, const m3::MsgSkillJamWipeOff& m) {
    line.flag("ok", m.success).items("jam", m.jamWipeOffList);
    // The centre has fractional coordinates and no board cell, hence two real fields instead of
    // one cell.
    line.real("x", m.centerPos.X()).real("y", m.centerPos.Y());
}

void fields(Line& line, const m3::MsgSkillCreateHorVerEffect& m) {
    // This and the four effect skills that follow print the same fields; the kind name at the
    // start of the line tells them apart.
    line.flag("ok", m.success).pieces("pieces", m.changeToEffectPiecesList);
}

void fields(Line& line, const m3::MsgSkillCreateBombEffect& m) {
    line.flag("ok", m.success).pieces("pieces", m.changeToEffectPiecesList);
}

void fields(Line& line, const m3::MsgSkillCreateColorEffect& m) {
    line.flag("ok", m.success).pieces("pieces", m.changeToEffectPiecesList);
}

void fields(Line& line, const m3::MsgSkillCreateBombLineEffect& m) {
    line.flag("ok", m.success).pieces("pieces", m.changeToEffectPiecesList);
}

void fields(Line& line, const m3::MsgSkillCreateFishEffect& m) {
    line.flag("ok", m.success).pieces("pieces", m.changeToEffectPiecesList);
}

void fields(Line& line, const m3::MsgUpdateSKillProgress& m) {
    line.real("progress", m.progress);
}

void fields(Line& line, const m3::MsgStrikeLuanchRocketShell& m) {
    line.item("rocket", m.rocketShell);
}

void fields(Line& line, const m3::MsgBlackCandyMatch& m) {
    line.items("candies", m.blackCandyMatchList);
}

void fields(Line& line, const m3::MsgLampAutoUpgrade& m) {
    line.items("lamps", m.itemLampUpgradeList);
}

void fields(Line& line, const m3::MsgMushroomWholeMatch& m) {
    line.items("mushrooms", m.itemMushroomList);
}

void fields(Line& line, const m3::MsgBalloonBombMatch& m) {
    line.real("x", m.posX).real("y", m.posY);
}

void fields(Line& line, const m3::MsgSwapTipsInfo& m) {
    // The swap and the chain are tested separately, as either may be null without the other. A
    // missing swap replaces both a and b with the single field "swap=-".
    if (m.matchSwap != nullptr) {
        line.piece("a", m.matchSwap->PiecesA.get()).piece("b", m.matchSwap->PiecesB.get());
    } else {
        line.text(" swap=-");
    }
    if (m.matchChain != nullptr) {
        line.pieces("chain", m.matchChain->getPiecesList());
    } else {
        line.text(" chain=-");
    }
}

void fields(Line& line, const m3::MsgMoveLineTipsInfo& m) {
    // The tile pointer has to be tested before its column and row are read; the piece needs no
    // test, since piece copes with null.
    if (m.matchTile != nullptr) {
        line.cell("tile", m.matchTile->Column, m.matchTile->Row);
    } else {
        line.text(" tile=-");
    }
    line.piece("piece", m.pieces);
}

void fields(Line& line, const m3::MsgEncourageMatchCombo& m) {
    line.field("combo", m.maxBonus);
}

void fields(Line& line, const m3::MsgGameStateChange& m) {
    // States are printed as numbers, so a renamed state leaves the trace bytes unchanged.
    line.field("from", num(m.lastState)).field("to", num(m.nowState));
}

void fields(Line& line, const m3::MsgGameOver& m) {
    // These values come from the same record that the runner's GameOverWatch copies, so the line
    // can be compared with the result of the run.
    line.flag("victory", m.victory).field("stars", m.getStar).field("score", m.finalScore);
    line.field("steps", m.useStep).field("remain", m.remainStepCompleteMission);
    line.field("unraised", m.notGetOneStarScore);
}

void fields(Line& line, const m3::MsgMatchPosHighLight& m) {
    line.cell("at", m.column, m.row).field("type", num(m.matchType));
}

void fields(Line& line, const m3::MsgPiecesSwapBeObstruct& m) {
    // The direction borrows the (column,row) form of a cell: "(0,1)" is 0 in columns and 1 in
    // rows.
    line.piece("piece", m.targetPieces).cell("dir", m.moveDirection);
}

void fields(Line& line, const m3::MsgStepConsume& m) {
    line.field("used", m.consumeStep).field("total", m.totalConsumeStep).field("remain", m.remainStep);
}

void fields(Line& line, const m3::MsgLineMatchBroken& m) {
    line.id("arm", m.matchId).cell("at", m.column, m.row);
}

void fields(Line& line, const m3::MsgChessboardFocusChange& m) {
    line.cell("next", m.nextColumn, m.nextRow);
}

void fields(Line& line, const m3::MsgCatAppear& m) {
    line.item("cat", m.itemCat).item("nest", m.itemCatNest);
}

void fields(Line& line, const m3::MsgMailBoxClose& m) {
    line.items("boxes", m.mailBoxList);
}

void fields(Line& line, const m3::MsgDogFoodEliminate& m) {
    line.items("food", m.dogFoodList);
}

void fields(Line& line, const m3::MsgCupHolderBroken& m) {
    line.field("group", m.groupID);
}

void fields(Line& line, const m3::MsgIceCrusherWork& m) {
    line.item("crusher", m.itemIceCrusher);
}

void fields(Line& line, const m3::MsgTransmitStart& m) {
    line.item("in", m.itemTransmitIn).item("out", m.itemTransmitOut);
}

void fields(Line& line, const m3::MsgDropCollectOccur& m) {
    line.item("hole", m.itemCollectionHole);
}

void fields(Line& line, const m3::MsgProfitItemTakeEffect& m) {
    line.flag("doubleFish", m.doubleFishEnable).field("addSteps", m.addStepNum);
}

void fields(Line& line, const m3::MsgCustomMarkCollect& m) {
    line.field("type", num(m.collectType)).pieces("pieces", &m.collectMarkPiecesList);
    // target is printed even when combine is 0, so the two fields have to be read together.
    line.flag("combine", m.isPiecesCombine).cell("target", m.piecesCombineTargetPos);
}

// A plain record: kinds 5 and 40 carry an object id in commonData; the others print nothing more.
void plainFields(Line& line, MsgDispatchType type, const m3::MsgBase& msg) {
    if (type != MsgDispatchType::Msg_TransmitOver && type != MsgDispatchType::Msg_ItemFlyParry) {
        return;
    }
    // The pointer form of any_cast gives null for an empty value or another type instead of
    // throwing. The type must match exactly: an id stored as a plain int adds no field.
    if (const auto* id = std::any_cast<std::uint64_t>(&msg.commonData)) line.id("id", *id);
}

// Record comes from the kind's entry in EngineMessages.def, and overload resolution then picks the
// matching fields function at compile time.
template <class Record>
void describeRecord(Line& line, MsgDispatchType /*type*/, const m3::MsgBase& msg) {
    // A poster that sent another record for the kind gets nothing but the kind's name.
    if (const auto* m = as<Record>(msg)) fields(line, *m);
}

// Kinds posted with the bare base record need this specialization, as there is no fields overload
// for MsgBase. It has to stand before describeFields, which uses it.
template <>
void describeRecord<m3::MsgBase>(Line& line, MsgDispatchType type, const m3::MsgBase& msg) {
    plainFields(line, type, msg);
}

// Each kind reads its fields through the record it is posted with.
void describeFields(Line& line, MsgDispatchType type, const m3::MsgBase& msg) {
    // A kind without an entry in the .def matches no case and adds no fields, so its line is just
    // the frame and the name.
    switch (type) {
// Each entry of the .def becomes one case, so a kind added there needs no edit here; number goes
// unused. The macro is undefined again afterwards, so that the .def can be included elsewhere
// under another definition.
#define M3_MESSAGE(name, number, Record)             \
    case MsgDispatchType::name:                      \
        describeRecord<m3::Record>(line, type, msg); \
        return;
#include "engine/core/EngineMessages.def"
#undef M3_MESSAGE
    }
}

}  // namespace

std::string MessageTrace::describe(m3::MsgDispatchType msgType, const m3::MsgBase& msgData) {
    std::string text;
    const char* name = m3::msgDispatchTypeName(msgType);
    // A kind without a name still gets a distinct label: value 250 gives "Msg_250".
    text += name != nullptr ? name : "Msg_" + std::to_string(num(msgType));
    // Writes straight into text, so the fields follow the name there. The frame number and the
    // newline are left to receiveMsg.
    Line line(text);
    describeFields(line, msgType, msgData);
    return text;
}

void MessageTrace::receiveMsg(m3::MsgDispatchType msgType, const m3::MsgBase& msgData) {
    // Holds the number last given to setFrame, which the runner calls before each step. Messages
    // posted before the first step therefore carry the starting value.
    line_ = std::to_string(frame_);
    line_ += ' ';
    line_ += describe(msgType, msgData);
    line_ += '\n';
    // The whole line, newline included, is built first and goes out in a single write. Nothing is
    // flushed here, so when the text reaches a file is up to the stream's buffer.
    out_ << line_;
    // Counts the lines handed to the stream, one for each message received.
    ++lines_;
}

}  // namespace m3sim
