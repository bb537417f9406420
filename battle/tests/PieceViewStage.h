/*
 * Pieces the battle's JSON templates together as strings, hands them to the base stage and enters
 * a battle on them, after which tests go from a board cell to the engine's piece and on to its
 * view. The watcher is registered by address in the constructor and taken out in the destructor,
 * so it outlasts its registration. enterWithPieces comes before the cell helpers, which need a
 * running battle. It clears the watcher as its last step, so the recorded lists start with what
 * the test itself causes.
 */
#pragma once

// The board stage with pooled piece views: templates for the plain colours and the special
// pieces (a shadow, a common animator holding the piece's sprite, glow and outline, a bone
// follower), the particles they play, a battle entered on a 9 x 9 board of four colours, and a
// watcher that records the sounds, spawns, returns, vibrations and animation requests.

#include "battle/BattleViewObserver.h"
#include "battle/tests/BoardStage.h"
#include "battle/views/NormalPieceBase.h"

#include "core/app/GameManager.h"

#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"

#include "engine/blocks/Pieces.h"
#include "engine/board/MatchDataPool.h"
#include "engine/director/GameDirector.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace m3::test {

// Turns the battle's reports into plain lists. Order is kept within a list but not between them: a
// sound and a spawn can't be compared for which came first. Status changes are dropped.
struct ViewWatch : BattleViewObserver {
    void OnStatus(EBattleStatus) override {}
    void OnSpawn(BattleObjectType type) override { spawns.push_back(type); }
    void OnDespawn(BattleObjectType type) override { returns.push_back(type); }
    void OnSound(std::string_view name) override { sounds.emplace_back(name); }
    void OnVibrate(std::int32_t strength) override { pulses.push_back(strength); }
    // Kind and name are joined by a colon, so kind "anim" with name "pieces_shake" is stored as
    // "anim:pieces_shake", the form animated() looks up.
    void OnAnimation(std::string_view kind, std::string_view name) override {
        animations.push_back(std::string(kind) + ":" + std::string(name));
    }
    // Meant for spawns or returns; a type that was not reported counts as 0.
    int count(const std::vector<BattleObjectType>& list, BattleObjectType type) const {
        return static_cast<int>(std::count(list.begin(), list.end(), type));
    }
    // Assigns over the object in place, so the address the battle holds stays valid. Called on a
    // derived watcher it empties just the lists declared here; PropWatch's props stay.
    void clear() { *this = ViewWatch(); }
    std::vector<BattleObjectType> spawns, returns;
    std::vector<std::string> sounds, animations;
    std::vector<std::int32_t> pulses;
};

// A piece view template of class viewClass with the given extra fields, its parts named as the
// basic pieces name them.
inline std::string pieceViewTemplate(const std::string& name, const std::string& viewClass,
                                     const std::string& extraFields = "",
                                     const std::string& extraChildren = "") {
    const std::string at = name + "/Common/";
    // Both extras are pasted straight after an existing entry, extraFields inside the view
    // component and extraChildren after Outline in Common's children. A non-empty one must
    // therefore begin with a comma, or the JSON won't parse. References are paths from the root
    // name: for "PieceNormal_A" the shadow is "PieceNormal_A/Shade".
    return R"({"format": 1, "root": {"name": ")" + name + R"(", "components": [{"type": ")" + viewClass +
           R"(", "_shadeSprite": {"ref": ")" + name + R"(/Shade"}, "_commonAnimator": {"ref": ")" + name +
           R"(/Common"}, "_pieceBoneFollower": {"ref": ")" + name + R"(/Follower"})" + extraFields +
           R"(}], "children": [{"name": "Shade", "components": [{"type": "SpriteRenderer"}]},
             {"name": "Follower", "components": [{"type": "BoneFollower"}]},
             {"name": "Common", "components": [{"type": "Animator"}], "children": [
               {"name": "Sprite", "components": [{"type": "SpriteRenderer"}, {"type": "Animator"}]},
               {"name": "Glow", "components": [{"type": "SpriteRenderer", "sortingOrder": 7}]},
               {"name": "Outline", "components": [{"type": "SpriteRenderer", "sortingOrder": 7},
                                                  {"type": "Animator"}]})" +
           extraChildren + "]}]}}";
}

// Extra fields for the plain colours, leading comma included. Outline is referenced twice, since
// that node carries both a SpriteRenderer and an Animator; the second reference names the
// component to pick the Animator.
inline std::string basicFields(const std::string& name) {
    const std::string at = name + "/Common/";
    return R"(, "_pieceSprite": {"ref": ")" + at + R"(Sprite"}, "_pieceOuterGlowSprite": {"ref": ")" + at +
           R"(Glow"}, "_pieceOutlineSprite": {"ref": ")" + at +
           R"(Outline"}, "_pieceOutlineAnimator": {"ref": ")" + at + R"(Outline", "component": "Animator"})";
}

// The special pieces' counterpart of basicFields: the same three nodes under different field
// names, with the animator taken from Sprite instead of Outline.
inline std::string effectFields(const std::string& name) {
    const std::string at = name + "/Common/";
    return R"(, "_pieceSprite": {"ref": ")" + at + R"(Sprite"}, "_pieceAnimator": {"ref": ")" + at +
           R"(Sprite", "component": "Animator"}, "_outerGlow": {"ref": ")" + at +
           R"(Glow"}, "_outline": {"ref": ")" + at + R"(Outline"})";
}

class PieceViewStage : public BoardStage {
protected:
    // Fills the observer slot and leaves the other three null. A derived stage can replace the
    // whole set in its own constructor, which runs after this one, as PropStage does.
    PieceViewStage() { BattleManager::SetServices({nullptr, nullptr, nullptr, &watch}); }
    // The watcher goes before the base's last frames, in which tasks that outlive the battle
    // (a colour bomb's lines) still report.
    ~PieceViewStage() override { BattleManager::SetServices({}); }

    // The common animations, each 0.2 s, as the piece templates' controllers hold them.
    static std::shared_ptr<const plat::AnimatorController> commonController() {
        // Only idle and pieces_shake loop; the other two states play once. At the 60 frames a
        // second that PropStage::idle counts with, a 0.2 s state spans 12 frames.
        auto made = plat::AnimatorController::fromJson(
            R"({"name": "Piece_Common", "default": "idle", "states": [
                {"name": "idle", "length": 1.0, "loop": true},
                {"name": "Ani_Pieces_Disappear", "length": 0.2, "loop": false},
                {"name": "pieces_shake", "length": 0.2, "loop": true},
                {"name": "element_mail_ani", "length": 0.2, "loop": false}]})");
        // EXPECT_TRUE marks the test failed but carries on, so the next line still has to handle a
        // parse failure and gives null then.
        EXPECT_TRUE(made.ok());
        return made.ok() ? made.value() : nullptr;
    }

    // Takes extra by value because it adds its own templates to it. They go in with emplace, which
    // leaves an existing key alone, so a caller can override a stock piece or particle by passing
    // a template under the same name.
    BattleManager& enterWithPieces(Templates extra = {}, bool linkLoops = true, const Templates& sprites = {},
                                   const Templates& texts = {}) {
        // The name serves twice, as template name and as view class, so "PieceNormal_A" is built
        // with a component of type PieceNormal_A.
        for (const char* colour : {"A", "B", "C", "D", "E", "F"}) {
            const std::string name = std::string("PieceNormal_") + colour;
            extra.emplace(name, pieceViewTemplate(name, name, basicFields(name)));
        }
        for (const char* kind : {"Color", "Fish"}) {
            const std::string name = std::string("PieceEffect_") + kind;
            extra.emplace(name, pieceViewTemplate(name, name, effectFields(name)));
        }
        // The bomb needs one more part: a Fireworks node added under Common and a field that
        // refers to it. The path in the field and the node's name have to change together.
        extra.emplace("PieceEffect_Bomb",
                      pieceViewTemplate(
                          "PieceEffect_Bomb", "PieceEffect_Bomb",
                          effectFields("PieceEffect_Bomb") +
                              R"(, "_pieceFireworksSprite": {"ref": "PieceEffect_Bomb/Common/Fireworks"})",
                          R"(, {"name": "Fireworks", "components": [{"type": "SpriteRenderer"}]})"));
        // The two line pieces get a Sequence node holding just an Animator, so the reference to it
        // names no component.
        for (const char* kind : {"Vertical", "Horizontal"}) {
            const std::string name = std::string("PieceEffect_") + kind;
            extra.emplace(
                name, pieceViewTemplate(name, name,
                                        effectFields(name) + R"(, "_sequeceAnimator": {"ref": ")" + name +
                                            R"(/Common/Sequence"})",
                                        R"(, {"name": "Sequence", "components": [{"type": "Animator"}]})"));
        }
        for (const char* burst : {"fx_pieces_a", "fx_pieces_b", "fx_pieces_c", "fx_pieces_d"})
            extra.emplace(burst, particleTemplate(burst, 0.3));
        // The one particle that linkLoops reaches; the others are built with particleTemplate's
        // default.
        extra.emplace("fx_quanxiao_target", particleTemplate("fx_quanxiao_target", 0.3, linkLoops));
        extra.emplace("fx_element_quanxiao_finish", particleTemplate("fx_element_quanxiao_finish", 0.3));
        extra.emplace("fx_merge", particleTemplate("fx_merge", 0.3));
        extra.emplace("fx_element_trail", particleTemplate("fx_element_trail", 0.3));
        // Comes after all the emplace calls, since the board is started from the finished set of
        // templates.
        startBoard(extra, sprites, texts);
        // The application object runs the animator waits.
        platform().scenes().activeScene().createRoot("GameManager").addComponent<GameManager>();
        // Lets the new GameManager start before the log writer is set. Set earlier, the writer
        // would be replaced by that start and the lines lost to the test.
        frames(2);
        // Its start sets up logging afresh: keep the lines here.
        LogUtil::SetWriter([this](LogSeverity, std::string_view text) { logged_.emplace_back(text); });
        BattleManager& manager = enter(1);
        // Drops what entering the battle reported, so counts taken later cover the test's own
        // actions.
        watch.clear();
        return manager;
    }

    // Column first, then row. The result can be null, and the helpers below check for it.
    Pieces* pieceAt(std::int32_t column, std::int32_t row) {
        return GameDirector::getInstance().getMatchDataPool().getPiecesWithPos(column, row);
    }
    // Looks the view up through the UUID of the piece now in the cell, so after a swap the same
    // cell can give another view. Null when the cell has no piece.
    template <class T = NormalPieceBase>
    T* viewAt(std::int32_t column, std::int32_t row) {
        Pieces* piece = pieceAt(column, row);
        return piece != nullptr ? BattleManager::getInstance()->GetElementObject<T>(piece->ObjUUID())
                                : nullptr;
    }
    // The view of the piece at the cell after it has become a special piece.
    template <class T>
    T* makeSpecial(std::int32_t column, std::int32_t row, PiecesEffectType effect) {
        Pieces* piece = pieceAt(column, row);
        if (piece == nullptr) return nullptr;
        // The engine's piece changes first and the battle is told afterwards, because UpdatePiece
        // is handed the piece and works from its new effect.
        piece->changePiecesEffect(effect);
        // Null when the resulting view is not a T, so a test that names the wrong view class
        // should check the pointer before using it.
        return dynamic_cast<T*>(BattleManager::getInstance()->UpdatePiece(piece));
    }
    // Compares whole lines of kind "anim" only; a part of a name or a request of another kind does
    // not match. It covers the time since the watcher was last cleared.
    bool animated(const std::string& name) const {
        return std::find(watch.animations.begin(), watch.animations.end(), "anim:" + name) !=
               watch.animations.end();
    }

    // Stays out of use in PropStage, which registers its own watcher in this slot; tests there
    // read seen instead, and animated() still looks here.
    ViewWatch watch;
};

}  // namespace m3::test
