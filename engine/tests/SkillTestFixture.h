/*
 * Records the skill messages the engine posts, so that tests can look at them after the handlers
 * have emptied their lists. A test loads a drawn level, declares skills on the director, then
 * calls fireAll, which forces the handlers due and runs the skill manager's pass. The messages of
 * that pass arrive in receiveMsg, which copies them field by field into skillPosts, and the test
 * reads them back by kind. Loading a level clears the record, so skills are declared and fired
 * after it.
 */
#pragma once

#include "engine/blocks/Pieces.h"
#include "engine/core/EngineMessages.h"
#include "engine/items/ItemChocolate.h"
#include "engine/items/ItemColourStone.h"
#include "engine/items/ItemEgg.h"
#include "engine/items/ItemFence.h"
#include "engine/items/ItemHardStone.h"
#include "engine/items/ItemHoney.h"
#include "engine/items/ItemIceBrick.h"
#include "engine/items/ItemJam.h"
#include "engine/items/ItemLamp.h"
#include "engine/items/ItemMushroom.h"
#include "engine/items/ItemSnowCake.h"
#include "engine/items/ItemVine.h"
#include "engine/skills/SkillManager.h"
#include "engine/tests/ElementLevelFixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace m3 {

// What a skill message carried while it was delivered: its lists are the handler's own and are
// emptied right after, so everything is copied here.
struct SkillPost {
    // A placeholder that receiveMsg overwrites; a post that still shows it is the empty one that
    // only() returns when nothing was found.
    MsgDispatchType kind = MsgDispatchType::Msg_MatchSystem_Start;
    // Stays false for the kinds whose message is read without a success flag, Msg_RestoreFreezeEgg
    // and Msg_UpdateSkillProgress, so false there does not mean a failed skill.
    bool success = false;
    // Filled in step with levels and ids: index i means the same object in all three. The pointers
    // own nothing, while the levels and ids are the values at delivery and do not follow later
    // changes.
    std::vector<const BlockBase*> objects;  // the element or piece list (raised or placed first)
    std::vector<std::int32_t> levels;       // each object's level (elements) or effect (pieces)
    std::vector<std::uint64_t> ids;         // each object's id
    std::vector<const Pieces*> deleted;     // the delete list
    // Runs parallel to deleted, and is worked out at delivery because the board may change
    // afterwards.
    std::vector<bool> deletedOnBoard;       // whether each listed piece was still on its cell
    std::vector<SwapPiecesInfo> swaps;
    MatchVec2 centerPos;
    // Negative until a Msg_UpdateSkillProgress fills it, so a reported progress of 0 can be told
    // from none.
    float progress = -1.0f;
};

// One piece set by the level beyond what the drawing can say (collectables, chameleons, lines).
struct SetPiece {
    // Both are used directly as indexes into the level's "color" rows, so they count from 0.
    std::int32_t column;
    std::int32_t row;
    PiecesType type;
    PiecesEffectType effect;
};

// A level drawn as in ElementLevelFixture, with the skill messages recorded field by field.
class SkillFixture : public ElementLevelFixture {
protected:
    // The parent gets the message first, so its own handling also covers the kinds that the switch
    // below drops.
    void receiveMsg(MsgDispatchType kind, const MsgBase& msg) override {
        ElementLevelFixture::receiveMsg(kind, msg);
        SkillPost post;
        post.kind = kind;
        // Generic because the element lists have different item types; it needs ItemLevel and
        // ObjUUID from the items. The list pointer is followed without a test, so the message must
        // carry a list, even an empty one.
        auto elements = [&post](const auto* list) {
            for (const auto* item : *list) {
                post.objects.push_back(item);
                post.levels.push_back(item->ItemLevel());
                post.ids.push_back(item->ObjUUID());
            }
        };
        // Pieces store their effect type where elements store their level, so levels must be read
        // according to the message kind.
        auto pieces = [&post](const std::vector<Pieces*>* list) {
            for (const Pieces* piece : *list) {
                post.objects.push_back(piece);
                post.levels.push_back(static_cast<std::int32_t>(piece->getEffectType()));
                post.ids.push_back(piece->ObjUUID());
            }
        };
        // Looks up the cell that the piece itself names and compares pointers. The flag is true
        // only if that very piece is still there, and false if the cell is empty or another piece
        // has taken it.
        auto deleted = [this, &post](const std::vector<Pieces*>* list) {
            for (const Pieces* piece : *list) {
                post.deleted.push_back(piece);
                post.deletedOnBoard.push_back(pool().getPiecesWithPos(piece->Column, piece->Row) == piece);
            }
        };
        switch (kind) {
            case MT::Msg_SkillVineHandle: {
                const auto& m = static_cast<const MsgSkillVineHandle&>(msg);
                post.success = m.success;
                elements(m.createdVineList);
                break;
            }
            case MT::Msg_SkillSnowUpgradeHandle: {
                const auto& m = static_cast<const MsgSkillSnowUpgrade&>(msg);
                post.success = m.success;
                elements(m.upgradeSnowList);
                deleted(m.deletePiecesList);
                break;
            }
            case MT::Msg_SkillChocolateCreateHandle: {
                const auto& m = static_cast<const MsgSkillChocolateCreate&>(msg);
                post.success = m.success;
                elements(m.createdChocoalteList);
                deleted(m.deletePiecesList);
                break;
            }
            case MT::Msg_SkillColourStoneCreatedHandle: {
                const auto& m = static_cast<const MsgSkillColourStoneCreate&>(msg);
                post.success = m.success;
                elements(m.createdColourStoneList);
                deleted(m.deletePiecesList);
                break;
            }
            case MT::Msg_SkillMushroomUpgradeHandle: {
                const auto& m = static_cast<const MsgSkillMushroomUpgrade&>(msg);
                post.success = m.success;
                elements(m.upgradeMushroomList);
                break;
            }
            case MT::Msg_SkillHardStoneUpgradeHandle: {
                const auto& m = static_cast<const MsgSkillHardStoneUpgrade&>(msg);
                post.success = m.success;
                elements(m.upgradeHardStoneList);
                break;
            }
            // The swap list is copied whole; objects, levels and ids stay empty for this kind.
            case MT::Msg_SkillCollectionSwap: {
                const auto& m = static_cast<const MsgSkillCollectionSwap&>(msg);
                post.success = m.success;
                post.swaps = *m.swapPiecesInfoList;
                break;
            }
            case MT::Msg_SkillIceBrickUpgradeHandle: {
                const auto& m = static_cast<const MsgSkillIceBrickUpgrade&>(msg);
                post.success = m.success;
                elements(m.upgradeIceBrickList);
                break;
            }
            case MT::Msg_SkillHoneyUpgradeHandle: {
                const auto& m = static_cast<const MsgSkillHoneyUpgrade&>(msg);
                post.success = m.success;
                elements(m.upgradeHoneyList);
                break;
            }
            case MT::Msg_SkillStealPieces: {
                const auto& m = static_cast<const MsgSkillStealPieces&>(msg);
                post.success = m.success;
                pieces(m.stealPiecesList);
                break;
            }
            case MT::Msg_SkillRepairFence: {
                const auto& m = static_cast<const MsgSkillRepairFence&>(msg);
                post.success = m.success;
                elements(m.repairedFenceList);
                break;
            }
            case MT::Msg_SkillFreezeEgg: {
                const auto& m = static_cast<const MsgSkillFreezeEgg&>(msg);
                post.success = m.success;
                elements(m.freezeEggList);
                break;
            }
            case MT::Msg_RestoreFreezeEgg:
                elements(static_cast<const MsgRestoreFreezeEgg&>(msg).restoreEggList);
                break;
            case MT::Msg_SkillLampUpgradeHandle: {
                const auto& m = static_cast<const MsgSkillLampUpgrade&>(msg);
                post.success = m.success;
                elements(m.upgradeLampList);
                break;
            }
            case MT::Msg_SkillJamWipeOffHandle: {
                const auto& m = static_cast<const MsgSkillJamWipeOff&>(msg);
                post.success = m.success;
                elements(m.jamWipeOffList);
                post.centerPos = m.centerPos;
                break;
            }
            case MT::Msg_SkillCreateHorVerEffect:
                effects(static_cast<const MsgSkillCreateHorVerEffect&>(msg), post);
                break;
            case MT::Msg_SkillCreateBombEffect:
                effects(static_cast<const MsgSkillCreateBombEffect&>(msg), post);
                break;
            case MT::Msg_SkillCreateColorEffect:
                effects(static_cast<const MsgSkillCreateColorEffect&>(msg), post);
                break;
            case MT::Msg_SkillCreateBombLineEffect:
                effects(static_cast<const MsgSkillCreateBombLineEffect&>(msg), post);
                break;
            case MT::Msg_SkillCreateFishEffect:
                effects(static_cast<const MsgSkillCreateFishEffect&>(msg), post);
                break;
            case MT::Msg_UpdateSkillProgress:
                post.progress = static_cast<const MsgUpdateSKillProgress&>(msg).progress;
                break;
            // Returns before the push, so kinds without a case leave no post, and skillPosts keeps
            // the others in order of delivery.
            default: return;
        }
        skillPosts.push_back(std::move(post));
    }

    // The five create-effect messages are separate types with the same field names, so one
    // template reads them all. The effect recorded is the one the piece has at delivery.
    template <class Msg>
    static void effects(const Msg& m, SkillPost& post) {
        post.success = m.success;
        for (const Pieces* piece : *m.changeToEffectPiecesList) {
            post.objects.push_back(piece);
            post.levels.push_back(static_cast<std::int32_t>(piece->getEffectType()));
            post.ids.push_back(piece->ObjUUID());
        }
    }

    SkillManager& skills() { return *director().getSkillManager(); }

    // Loads the level (with the pieces set over the drawing); the messages so far are dropped.
    void loadLevel(const ElementLevel& level, const std::vector<SetPiece>& set = {}) {
        nlohmann::json text = nlohmann::json::parse(level.text());
        // A colour row is flat, with two numbers per column: type, then effect. Column 3 is
        // therefore written at indexes 6 and 7. An index past the end would make the JSON array
        // grow with nulls instead of failing, so the positions must lie inside the drawing.
        for (const SetPiece& piece : set) {
            auto& row = text["color"][static_cast<std::size_t>(piece.row)];
            row[static_cast<std::size_t>(2 * piece.column)] = static_cast<std::int32_t>(piece.type);
            row[static_cast<std::size_t>(2 * piece.column + 1)] = static_cast<std::int32_t>(piece.effect);
        }
        const Result<> loaded = director().loadLevelData(text.dump());
        // A failed ASSERT leaves only this helper, not the calling test, and the two records below
        // are then not cleared.
        ASSERT_TRUE(loaded.ok()) << loaded.error();
        skillPosts.clear();
        posted_.clear();
    }
    void declare(SkillTypeEnum kind, std::int32_t step, std::int32_t count,
                 std::vector<std::string> texts = {}) {
        const Result<> declared = director().increaseSkill(kind, step, count, texts);
        ASSERT_TRUE(declared.ok()) << declared.error();
    }
    void declareCollect(SkillTypeEnum kind, PiecesType colour, std::int32_t count) {
        // Passing a colour where declare passes a step count picks the other overload of
        // increaseSkill, for skills that count collected pieces.
        const Result<> declared = director().increaseSkill(kind, colour, count, {});
        ASSERT_TRUE(declared.ok()) << declared.error();
    }
    // Makes every handler due now and runs the skill pass; answers its wait.
    float fireAll() {
        // Both counters are set, the steps left and the pieces collected, so a handler is due
        // whichever of the two it waits for.
        for (const auto& handler : skills().getSkillHandlerList()) {
            handler->RemainHandleStep = 0;
            handler->HadCollectPiecesCount = handler->FixedCollectPiecesCount;
        }
        // Starts at -1, so a caller can tell that the pass wrote no wait at all.
        float wait = -1.0f;
        EXPECT_TRUE(skills().skillHandle(wait));
        return wait;
    }
    // The recorded skill messages of a kind.
    std::vector<SkillPost> skillPostsOf(MT kind) const {
        std::vector<SkillPost> found;
        for (const SkillPost& post : skillPosts) {
            if (post.kind == kind) found.push_back(post);
        }
        return found;
    }
    // The only message of the kind.
    SkillPost only(MT kind) const {
        // The count check does not stop the test: with no match the caller gets a default post,
        // with several the first one delivered.
        const std::vector<SkillPost> found = skillPostsOf(kind);
        EXPECT_EQ(found.size(), 1u);
        return found.empty() ? SkillPost() : found.front();
    }

    // Grows over repeated fireAll calls; loadLevel is what empties it here.
    std::vector<SkillPost> skillPosts;
};

}  // namespace m3
