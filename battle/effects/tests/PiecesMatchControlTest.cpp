/*
 * Drives the match effect control by handing it messages or calling it directly, advances the
 * stage by frames, and compares what came out with expected text and counts. Results arrive in two
 * recorders: the view watch gathers sounds, pulses, spawns, returns and flights, and the bus watch
 * turns mission and camera events into short lines. SetUp enters a board, adds the scene objects
 * that flights need and then empties the view watch, so a test sees just its own traces. Effects
 * run over time, so most checks depend on how many frames have passed before them.
 */
#include "battle/views/PiecesMatchControl.h"

#include "battle/BattleObjectType.h"
#include "battle/BattlePoolManager.h"
#include "battle/effects/FishAnimation.h"
#include "battle/effects/PiecesCollectMove.h"
#include "battle/tests/PieceViewStage.h"
#include "battle/tests/PropStage.h"
#include "battle/views/BattlePiecesFlyItemBase.h"

#include "ui/effects/ParticleEntity.h"

#include "core/app/DispatcherName.h"
#include "core/app/MessageDispatcher.h"

#include "platform/anim/SelfAnimationCurve.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"

#include "engine/board/MatchChain.h"
#include "engine/core/EngineMessages.h"
#include "engine/match/FishFlyInfo.h"

#include <gtest/gtest.h>

#include <any>
#include <cmath>
#include <string>
#include <vector>

namespace m3::test {
namespace pieces_match_control_test {

// Every bus event the match effects send, as text, in order.
struct BusWatch {
    // A line is the event name, then a space and the number for an int payload, or a space, "m"
    // and the number for a mission, as in "BATTLE_SINGLE_MISSION_UPDATE m1 3".
    std::vector<std::string> events;
    // The handler keeps this pointer, so the watch must outlive its registration; the fixture's
    // destructor resets the dispatcher while the watch still exists.
    void listen(std::string_view name) {
        // The handler runs long after this call, so it captures an owned copy of the name and not
        // the view.
        const std::string key(name);
        MessageDispatcher::AddListener(name, MessageHandler::Keyed(this, key, [this, key](const IMessage& m) {
                                           std::string line = key;
                                           // The pointer form of any_cast gives null on a type
                                           // mismatch, so a payload of another type adds nothing
                                           // to the line instead of throwing.
                                           if (const auto* i = std::any_cast<std::int32_t>(&m.Data))
                                               line += " " + std::to_string(*i);
                                           if (const auto* t = std::any_cast<MissionTypeEnum>(&m.Data))
                                               line += " m" + std::to_string(static_cast<int>(*t));
                                           // List payloads follow the single one in their own
                                           // order, which is why a mission and its count read "m1
                                           // 1" and never the other way round.
                                           for (const std::any& d : m.Datas) {
                                               if (const auto* i = std::any_cast<std::int32_t>(&d))
                                                   line += " " + std::to_string(*i);
                                               if (const auto* t = std::any_cast<MissionTypeEnum>(&d))
                                                   line += " m" + std::to_string(static_cast<int>(*t));
                                           }
                                           events.push_back(line);
                                       }));
    }
    // Matches by prefix, so the ending of the argument matters: "BATTLE_SINGLE_MISSION_UPDATE "
    // with its space leaves out the NO_FLY event, whose name goes on with an underscore.
    int count(std::string_view prefix) const {
        int n = 0;
        for (const std::string& e : events) n += e.rfind(prefix, 0) == 0 ? 1 : 0;
        return n;
    }
};

// Adds flight events to what the base watch already gathers about sounds, spawns and animations.
struct FlightWatch : ViewWatch {
    // The kind of event comes first in the line, so a test can pick out landings by the prefix
    // "land".
    void OnFlight(std::string_view what, std::string_view fields) override {
        flights.push_back(std::string(what) + " " + std::string(fields));
    }
    // The base class's clear() knows nothing of this list, so it has to be emptied separately.
    std::vector<std::string> flights;
};

// Stage with a board of pieces, one mission target and both recorders attached. Tests act through
// control() and post(), then let time pass with run() or frames().
class PiecesMatchControlTest : public PieceViewStage {
protected:
    // The watch is a member and so already constructed when its address is handed over here. SetUp
    // installs the same set again after the board is entered, so it is in place for the test body.
    PiecesMatchControlTest() { BattleManager::SetServices({nullptr, nullptr, nullptr, &flightWatch}); }
    // Runs before the members are destroyed, so no handler is left holding a pointer to a dead bus
    // watch.
    ~PiecesMatchControlTest() override { MessageDispatcher::Reset(); }

    // The order matters: templates go in with the board, scene objects are created in the scene
    // that is active afterwards, and the view watch is emptied last.
    void SetUp() override {
        Templates extra;
        extra.emplace("fx_line_fly", particleTemplate("fx_line_fly", 1.0));
        extra.emplace("fx_line_trans", particleTemplate("fx_line_trans", 0.3));
        extra.emplace("fx_element_quanxiao", particleTemplate("fx_element_quanxiao", 1.0, true));
        extra.emplace("fx_element_quanxiao_single_finish",
                      particleTemplate("fx_element_quanxiao_single_finish", 0.3));
        extra.emplace("PieceFlySprite", spriteViewTemplate("PieceFlySprite", "PieceFlySprite"));
        extra.emplace("CoinFlySprite", spriteViewTemplate("CoinFlySprite", "CoinFlySprite"));
        enterWithPieces(extra);
        BattleManager::SetServices({nullptr, nullptr, nullptr, &flightWatch});
        // One root carries both collect-move components and the curve that the flights look up in
        // the scene.
        plat::Node& scene = platform().scenes().activeScene().createRoot("GameScene");
        scene.addComponent<PiecesCollectMove>();
        scene.addComponent<PiecesCollectMove_Curtain>();
        // The curve is found by name and goes from 0 to 1 over one second. A failed load is a
        // fatal failure in SetUp, so the test body does not run without it.
        auto& curves = scene.addComponent<plat::SelfAnimationCurve>();
        ASSERT_TRUE(curves
                        .load(R"({"curves":[{"name":"StartCollectionPiecesCurve","keys":[
                            {"time":0,"value":0},{"time":1,"value":1}]}]})")
                        .ok());
        // The target for colour A stands at x 0, y 8; flight tests recognise an arrival by these
        // coordinates.
        plat::Node& icon = platform().scenes().activeScene().createRoot("TargetA");
        icon.transform().setPosition({0.0f, 8.0f, 0.0f});
        BattleManager::getInstance()->CurrentBattleUIData.MissionDic[MissionTypeEnum::Mission_ColorA] =
            plat::Ref<plat::Node>(icon);
        // Events outside these six are not recorded, so an empty list proves silence for these
        // names and nothing more.
        for (auto name :
             {DispatcherName::BATTLE_SHAKE_CAMERA, DispatcherName::BATTLE_SINGLE_MISSION_UPDATE,
              DispatcherName::BATTLE_SINGLE_MISSION_UPDATE_NO_FLY, DispatcherName::BATTLE_SINGLE_MISSION_ADD,
              DispatcherName::BATTLE_USEBALLOONPROP, DispatcherName::BATTLE_IN_ADS_TRY_GIFT_BOX})
            bus.listen(name);
        // Entering the board can leave traces of its own; without this, tests that compare whole
        // lists would see them.
        flightWatch.clear();
        flightWatch.flights.clear();
    }
    PiecesMatchControl& control() { return *PiecesMatchControl::getInstance(); }
    // Rounds up to whole frames, with 1e-9 taken off so a tiny rounding excess adds no frame.
    // Float arguments widen to double first: 6.0f at 0.05f gives just under 120 and runs 120
    // frames, while 0.15f at 0.01f gives about 15.0000009 and runs 16.
    void run(double seconds, double dt) { frames(static_cast<int>(std::ceil(seconds / dt - 1e-9)), dt); }
    // Hands the message straight to the control through its base type, without the message bus, so
    // its immediate effects can be checked on the next line.
    void post(MsgDispatchType type, const MsgBase& msg) {
        static_cast<BattleControlBase&>(control()).receiveMsg(type, msg);
    }
    // Counts spawns since the last clear, including particles that have gone back to the pool
    // since; outNow() instead tells what is out at this moment.
    int spawned(EBattleParticleType type) const {
        return flightWatch.count(flightWatch.spawns, toBattleObjectType(type));
    }
    // Filters by pool type first and by class second, so an object of the right type whose
    // component is not a T is left out. The pointers are a snapshot: after more frames the objects
    // may be back in the pool.
    template <class T>
    std::vector<T*> outNow(BattleObjectType type) {
        std::vector<T*> found;
        for (plat::Component* c : pools().SpawnedComponents(false)) {
            if (pools().SpawnedType(*c) == type) {
                if (T* t = dynamic_cast<T*>(c)) found.push_back(t);
            }
        }
        return found;
    }
    // Builds a record as if the piece were of kind A, whatever its real kind, so it belongs to the
    // target made in SetUp. The position comes from the piece's own cell, and the piece must not
    // be null.
    SinglePiecesMatchData recordOf(Pieces* piece, float delay, bool fly = true) {
        SinglePiecesMatchData r;
        r.Pieces = PiecesRef(piece);
        r.PiecesType = m3::PiecesType::PiecesType_A;
        r.PiecesPos = BattleHelper::GetPos(piece->Column, piece->Row, 0.0f);
        r.Delay = delay;
        r.IsFly = fly;
        return r;
    }

    FlightWatch flightWatch;
    BusWatch bus;
};

TEST_F(PiecesMatchControlTest, TheComboSoundRisesUpToEight) {
    // A bonus of 12 is capped and plays sound 8, while 3 plays sound 3. There is one sound per
    // chain, in the order of the list.
    MatchChain twelve, three;
    twelve.MatchBouns = 12;
    three.MatchBouns = 3;
    const std::vector<MatchChain*> chains = {&twelve, &three};
    MsgPiecesNormalMatch msg;
    // The message holds a pointer to the list, which therefore has to live until post() returns.
    msg.normalMatchList = &chains;
    post(MsgDispatchType::Msg_NormalMatchChain, msg);
    EXPECT_EQ(flightWatch.sounds, (std::vector<std::string>{"sfx_eliminate8", "sfx_eliminate3"}));
}

TEST_F(PiecesMatchControlTest, KindsWithoutAPresentationChangeNothing) {
    MsgPiecesDrop plain4;
    // This kind is sent as a bare base message with its type given, so the control must cope with
    // a message that has no fields of its own.
    MsgBase plain5(MsgDispatchType::Msg_TransmitOver);
    MsgBombPropMatch prop;
    MsgItemMatch item;
    post(MsgDispatchType::Msg_BombPropMatch, prop);
    post(MsgDispatchType::Msg_PiecesDrop, plain4);
    post(MsgDispatchType::Msg_TransmitOver, plain5);
    post(MsgDispatchType::Msg_ItemMatch, item);
    // Covers the three visible outcomes together: no sound, no spawned object and none of the
    // listened bus events.
    EXPECT_TRUE(flightWatch.sounds.empty());
    EXPECT_TRUE(flightWatch.spawns.empty());
    EXPECT_TRUE(bus.events.empty());
}

TEST_F(PiecesMatchControlTest, EachEffectShakesTheCameraAtItsLevel) {
    // The line, the bomb and the double bomb go out without a frame in between, so the shakes,
    // sounds and pulses checked below all come from the calls themselves.
    MsgHorizontalMatch line;
    line.centerColumn = 4;
    line.centerRow = 4;
    post(MsgDispatchType::Msg_HorizontalMatch, line);
    MsgBombMatch bomb;
    bomb.centerColumn = 2;
    bomb.centerRow = 2;
    post(MsgDispatchType::Msg_BombMatch, bomb);
    MsgBombWithBombMatch bombs;
    post(MsgDispatchType::Msg_BombWithBombMatch, bombs);
    EXPECT_EQ(bus.events, (std::vector<std::string>{"BATTLE_SHAKE_CAMERA 1", "BATTLE_SHAKE_CAMERA 2",
                                                    "BATTLE_SHAKE_CAMERA 3"}));
    EXPECT_EQ(flightWatch.sounds, (std::vector<std::string>{"sfx_h_or_v", "sfx_bomb", "sfx_double_bomb"}));
    // Three pulses each for the line and the bomb, then the one-second vibration.
    EXPECT_EQ(flightWatch.pulses, (std::vector<std::int32_t>{150, 150, 150, 150, 150, 150, 170}));
}

TEST_F(PiecesMatchControlTest, FishCombinationsActOnlyWhenTheFishLands) {
    // Of the steps 0 to 3, these three must stay silent for both combinations; step 2, posted
    // below, is the one that acts.
    for (std::int32_t step : {0, 1, 3}) {
        MsgFishWithLineMatch line;
        line.matchStep = step;
        post(MsgDispatchType::Msg_FishWithLineMatch, line);
        MsgFishWithBombMatch bomb;
        bomb.matchStep = step;
        post(MsgDispatchType::Msg_FishWithBombMatch, bomb);
    }
    EXPECT_TRUE(bus.events.empty());
    MsgFishWithLineMatch line;
    line.matchStep = 2;
    // The line combination names its fish, whose view must be gone at once. The bomb combination
    // below names none and still shakes the camera.
    line.fishPieces = pieceAt(1, 1);
    post(MsgDispatchType::Msg_FishWithLineMatch, line);
    MsgFishWithBombMatch bomb;
    bomb.matchStep = 2;
    post(MsgDispatchType::Msg_FishWithBombMatch, bomb);
    EXPECT_EQ(bus.events, (std::vector<std::string>{"BATTLE_SHAKE_CAMERA 1", "BATTLE_SHAKE_CAMERA 2"}));
    EXPECT_EQ(viewAt(1, 1), nullptr);  // the fish that went off was cleared
}

// A merged piece pops in and gets the view of its new kind after 10 frames, unless a match took
// its view away before then: that view would stand for a piece the engine lets go (a fish that
// went off at once stayed on the board as a stray fish view).
TEST_F(PiecesMatchControlTest, APoppingPieceGetsItsNewViewOnlyWhileItsOldOneStands) {
    for (const bool matched : {false, true}) {
        SCOPED_TRACE(matched ? "matched while it pops" : "left alone");
        // The two passes use different cells, (2,2) and (2,3), so the second starts with a piece
        // the first has not touched.
        Pieces* piece = pieceAt(2, 2 + (matched ? 1 : 0));
        ASSERT_NE(piece, nullptr);
        BattlePieceBase* old = viewAt<BattlePieceBase>(piece->Column, piece->Row);
        ASSERT_NE(old, nullptr);
        // A pool can hand the same object out again, so an equal pointer would not prove that the
        // view stayed. The spawn order changes with each use and does.
        const std::uint64_t before = pools().SpawnOrder(*old);
        const std::size_t out = pools().SpawnedCount(false);
        control().PlayCombinedPieceAnimation(piece);
        // Four frames lie well inside the ten-frame wait, so the old view is taken away while the
        // swap is still pending; the next 40 go well past it.
        frames(4);
        if (matched) old->Despawn(false);
        frames(40);
        // Looked up by the piece's id, which is how the manager finds the view that stands for a
        // piece.
        BattlePieceBase* shown = BattleManager::getInstance()->GetElementObject(piece->ObjUUID());
        if (matched) {
            EXPECT_EQ(shown, nullptr);
            // One fewer than before: the old view went back and no new one came out in its place.
            EXPECT_EQ(pools().SpawnedCount(false), out - 1);
        } else {
            ASSERT_NE(shown, nullptr);
            EXPECT_NE(pools().SpawnOrder(*shown), before);  // a new spawn
            // The swap leaves the number unchanged, one view returned and one spawned, so the old
            // view is not left on the board.
            EXPECT_EQ(pools().SpawnedCount(false), out);
        }
    }
}

TEST_F(PiecesMatchControlTest, FishStartAnimationsAndImages) {
    // With five fish, indices 0, 1 and 2 use animations 2, 3 and 4, and later ones fall back to
    // animation 1. A single fish uses animation 1 although its index is 0.
    const char* four[] = {"pieces_fish_fly_2_Anim", "pieces_fish_fly_3_Anim", "pieces_fish_fly_4_Anim",
                          "pieces_fish_fly_1_Anim", "pieces_fish_fly_1_Anim"};
    for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(PiecesMatchControl::FishStartAnimationName(i, 5), four[i]);
    EXPECT_EQ(PiecesMatchControl::FishStartAnimationName(0, 1), "pieces_fish_fly_1_Anim");
    struct Case {
        FishMixType mix;
        bool jam;
        const char* image;
    };
    // The mix picks the number: 2 for a bomb, 3 for a line in either direction, 1 for none or two
    // fish. The suffix A is added when no jam is attached, so a bomb without jam gives
    // "Effect_Fish2A".
    const Case cases[] = {{FishMixType::FishMix_Bomb, true, "Effect_Fish2"},
                          {FishMixType::FishMix_Bomb, false, "Effect_Fish2A"},
                          {FishMixType::FishMix_LineVertical, true, "Effect_Fish3"},
                          {FishMixType::FishMix_LineHorizontal, false, "Effect_Fish3A"},
                          {FishMixType::FishMix_None, true, "Effect_Fish1"},
                          {FishMixType::FishMix_FishFish, false, "Effect_Fish1A"}};
    for (const Case& c : cases) {
        FishFlyInfo info;
        info.fishMixType = c.mix;
        info.attachJam = c.jam;
        EXPECT_EQ(PiecesMatchControl::FishSpriteName(info), c.image);
    }
}

TEST_F(PiecesMatchControlTest, AColourBombWithoutTargetsPlaysOnlyItsStartAndEnds) {
    // The message names the bomb's piece and a colour but lists no targets, so there is nothing to
    // draw a line to.
    MsgColorMatch msg;
    msg.colorPieces = pieceAt(3, 3);
    msg.targetPiecesType = m3::PiecesType::PiecesType_A;
    post(MsgDispatchType::Msg_ColorMatch, msg);
    // Checked before a frame has run: the start sound, the bus event and the start particle belong
    // to the message itself, and the ending comes later.
    EXPECT_EQ(flightWatch.sounds, (std::vector<std::string>{"sfx_all_start"}));
    EXPECT_EQ(bus.events, (std::vector<std::string>{"BATTLE_USEBALLOONPROP 0"}));
    EXPECT_EQ(spawned(EBattleParticleType::Effect_Color_Start), 1);
    // 120 frames, enough for the whole sequence to reach its final particle and its last sound.
    run(2.0f, 1.0f / 60.0f);
    EXPECT_EQ(spawned(EBattleParticleType::Effect_Color_Line), 0);
    EXPECT_EQ(spawned(EBattleParticleType::Effect_Color_Final), 1);
    // The start particle must have gone back exactly once; a second return could hit a particle
    // already in use elsewhere.
    EXPECT_EQ(
        flightWatch.count(flightWatch.returns, toBattleObjectType(EBattleParticleType::Effect_Color_Start)),
        1);
    EXPECT_EQ(flightWatch.sounds.back(), "sfx_colorbomb_die");
}

TEST_F(PiecesMatchControlTest, AColourBombWhoseStartParticleIsMissingStillEnds) {
    // The new piece art asks for a start particle this stage has no template for.
    BattleHelper::SetUseNewPieces(true);
    MsgColorMatch msg;
    msg.colorPieces = pieceAt(3, 3);
    msg.targetPiecesType = m3::PiecesType::PiecesType_A;
    post(MsgDispatchType::Msg_ColorMatch, msg);
    run(2.0f, 1.0f / 60.0f);
    // The switch is static and would carry over into later tests, so it is put back before the
    // checks.
    BattleHelper::SetUseNewPieces(false);
    EXPECT_EQ(outNow<ParticleEntity>(toBattleObjectType(EBattleParticleType::Effect_Color_Start_New)).size(),
              0u);
    EXPECT_EQ(spawned(EBattleParticleType::Effect_Color_Final), 1);
    // The same two sounds as with the particle present: the sequence reaches its end without
    // waiting for an object that was never spawned.
    EXPECT_EQ(flightWatch.sounds, (std::vector<std::string>{"sfx_all_start", "sfx_colorbomb_die"}));
}

TEST_F(PiecesMatchControlTest, AColourLineIsScaledByDistanceAndTurnedToItsTarget) {
    const float w = context_.config().Cof_TileWidth;
    const plat::Vec3 p{0.0f, 0.0f, 0.0f};
    // Targets lie 4.5 tiles to the right and 2.25 tiles down. Scale grows with distance, so half
    // the distance gives half the scale: 0.85 and 0.425.
    control().PlayColorLineEffect(p, {{4.5f * w, 0.0f, 0.0f}, {0.0f, -2.25f * w, 0.0f}},
                                  m3::PiecesType::PiecesType_A);
    // Lines start one after another: after about 0.2 s one is out, and 0.1 s later the second has
    // joined it.
    run(0.2f, 0.01f);
    auto lines = outNow<ParticleEntity>(toBattleObjectType(EBattleParticleType::Effect_Color_Line));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NEAR(lines[0]->node().transform().localScale().x, 0.85f, 1e-4f);
    // Its -x axis points right, at the target: turned half a circle.
    const plat::Vec3 minusX = lines[0]->node().transform().localRotation().rotate({-1.0f, 0.0f, 0.0f});
    EXPECT_NEAR(minusX.x, 1.0f, 1e-4f);
    run(0.1f, 0.01f);
    // Asked for again because the earlier vector is a snapshot. The second entry is taken as the
    // line that started later.
    lines = outNow<ParticleEntity>(toBattleObjectType(EBattleParticleType::Effect_Color_Line));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NEAR(lines[1]->node().transform().localScale().x, 0.425f, 1e-4f);
    const plat::Vec3 down = lines[1]->node().transform().localRotation().rotate({-1.0f, 0.0f, 0.0f});
    // The second target is straight below, so the line's -x axis has to end up pointing along -y.
    EXPECT_NEAR(down.y, -1.0f, 1e-4f);
}

TEST_F(PiecesMatchControlTest, ALineStoppedEarlyNeverReturnsAParticleAnotherEffectTookSince) {
    control().PlayVerticalOrHorizontalAni(77, {0.0f, 0.0f, 0.0f}, ElineFlyDirection::Top);
    EXPECT_EQ(control().GetLineFlyObject(77), nullptr);  // eight frames later
    // Carries the flight past its eight-frame start, after which it can be found under its id.
    run(0.15f, 0.01f);
    const LineFlyObject* flight = control().GetLineFlyObject(77);
    ASSERT_NE(flight, nullptr);
    EXPECT_EQ(flight->Dir, ElineFlyDirection::Top);
    // Stopping takes the entry out of the table in the same call; the check right after it runs no
    // frame.
    MsgLineMatchBroken stop;
    stop.matchId = 77;
    stop.column = 4;
    stop.row = 4;
    post(MsgDispatchType::Msg_LineMatchBroken, stop);
    EXPECT_EQ(control().GetLineFlyObject(77), nullptr);
    // Another effect takes the line particle from its pool.
    ParticleEntity* other =
        BattleManager::getInstance()->PlayParticle(toBattleObjectType(EBattleParticleType::Effect_Line),
                                                   {1.0f, 1.0f, 0.0f}, -1, nullptr, false, 0.0f, true);
    ASSERT_NE(other, nullptr);
    // Marks this particular use of the particle, so a return followed by a new spawn of the same
    // object would be noticed.
    const std::uint64_t use = pools().SpawnOrder(*other);
    // The old line's timer runs out in this stretch. If it still returned its particle, it would
    // take away the one the other effect is showing.
    run(6.0f, 0.05f);  // past the stopped line's 5 s timer
    EXPECT_EQ(pools().SpawnOrder(*other), use);
}

// Most lines fly off the board and never break: once their effects are back in the pool, the
// next line's start drops them, so the table holds the lines in flight, not every line so far.
TEST_F(PiecesMatchControlTest, LinesThatNeverBrokeLeaveTheFlightTableOnceTheirEffectsReturn) {
    // Ids are the table's keys, so three lines from the same point in the same direction still
    // make three entries.
    for (std::uint64_t id = 1; id <= 3; ++id)
        control().PlayVerticalOrHorizontalAni(id, {0.0f, 0.0f, 0.0f}, ElineFlyDirection::Top);
    run(0.15f, 0.01f);
    EXPECT_EQ(control().LineFlyObjectCount(), 3u);  // all three in flight: none is dropped
    run(6.0f, 0.05f);                               // past their effects' 5 s timers
    control().PlayVerticalOrHorizontalAni(9, {0.0f, 0.0f, 0.0f}, ElineFlyDirection::Left);
    // The new line needs its eight start frames before it has an entry; then it is the single one
    // left.
    run(0.15f, 0.01f);
    EXPECT_EQ(control().LineFlyObjectCount(), 1u);
    EXPECT_EQ(control().GetLineFlyObject(1), nullptr);
    const LineFlyObject* flight = control().GetLineFlyObject(9);
    ASSERT_NE(flight, nullptr);
    EXPECT_EQ(flight->Dir, ElineFlyDirection::Left);
}

TEST_F(PiecesMatchControlTest, AStoppedLineHitsHalfATileBackAndNoLineHitsTheCentre) {
    const float half = context_.config().Cof_TileWidth / 2.0f;
    const plat::Vec3 c = BattleHelper::GetPos(3, 5, 0.0f);
    struct Case {
        ElineFlyDirection dir;
        plat::Vec3 at;
    };
    // The hit lies half a tile back against the direction of travel: a line going up that stops at
    // the cell shows it at y minus half a tile, one going left at x plus half a tile.
    const Case cases[] = {{ElineFlyDirection::Top, {c.x, c.y - half, 0}},
                          {ElineFlyDirection::Bottom, {c.x, c.y + half, 0}},
                          {ElineFlyDirection::Left, {c.x + half, c.y, 0}},
                          {ElineFlyDirection::Right, {c.x - half, c.y, 0}}};
    for (const Case& k : cases) {
        // Just the direction is filled in; the other members stay empty or zero, so the position
        // comes from the cell and the direction.
        const LineFlyObject flight{{}, 0, k.dir};
        const plat::Vec3 p = PiecesMatchControl::LineBrokenHitPos(3, 5, &flight);
        EXPECT_NEAR(p.x, k.at.x, 1e-5f);
        EXPECT_NEAR(p.y, k.at.y, 1e-5f);
    }
    // Without a flight there is no direction to step back along, so the cell's own centre is
    // returned unchanged.
    EXPECT_EQ(PiecesMatchControl::LineBrokenHitPos(3, 5, nullptr), c);
    MsgLineMatchBroken stop;  // an id without a line still shows its hit
    stop.matchId = 5;
    post(MsgDispatchType::Msg_LineMatchBroken, stop);
    // Accepts the animation from either player: one logged under its plain name or one logged with
    // the "spine:" prefix.
    EXPECT_TRUE(animated("hit") || std::find(flightWatch.animations.begin(), flightWatch.animations.end(),
                                             "spine:hit") != flightWatch.animations.end());
}

TEST_F(PiecesMatchControlTest, AGroupWithoutDelaysFliesAsOneAndWithDelaysOneByOne) {
    for (bool delays : {false, true}) {
        SCOPED_TRACE(delays ? "with delays" : "without");
        flightWatch.flights.clear();
        bus.events.clear();
        std::vector<SinglePiecesMatchData> records;
        // The passes take rows 6 and 7, so the second does not reuse pieces the first has flown.
        // Delays are 0, 0.1 and 0.2 s, or zero for the whole group.
        for (int i = 0; i < 3; ++i)
            records.push_back(recordOf(pieceAt(i, delays ? 7 : 6), delays ? 0.1f * i : 0.0f));
        control().HandlePieceFlyToMission(records, true);
        // Three flights are reported at once, even for pieces that still wait; what a delay holds
        // back is the sprite becoming visible.
        ASSERT_EQ(flightWatch.flights.size(), 3u);
        auto sprites =
            outNow<BattlePiecesFlyItemBase>(toBattleObjectType(EBattleComponentType::PieceFlySprite));
        ASSERT_EQ(sprites.size(), 3u);
        int hidden = 0;
        for (auto* s : sprites) hidden += s->node().activeSelf() ? 0 : 1;
        EXPECT_EQ(hidden, delays ? 2 : 0);  // each shows only when it starts
        // About 0.15 s in, the sprite with the 0.1 s delay has started and the one with 0.2 s has
        // not, so one stays hidden.
        run(0.15f, 0.01f);
        hidden = 0;
        for (auto* s : sprites) hidden += s->node().activeSelf() ? 0 : 1;
        EXPECT_EQ(hidden, delays ? 1 : 0);
        run(3.0f, 0.02f);
        // Landing reports a count of 1 per piece under mission 1, whether the pieces flew together
        // or one by one.
        EXPECT_EQ(bus.count("BATTLE_SINGLE_MISSION_UPDATE m1 1"), 3);
        EXPECT_TRUE(outNow<BattlePiecesFlyItemBase>(toBattleObjectType(EBattleComponentType::PieceFlySprite))
                        .empty());
        int landed = 0;
        for (const std::string& f : flightWatch.flights) landed += f.rfind("land", 0) == 0 ? 1 : 0;
        EXPECT_EQ(landed, 3);
    }
}

TEST_F(PiecesMatchControlTest, TheGroupLandsOnTheFirstTargetEachWithItsOwnMission) {
    plat::Node& other = platform().scenes().activeScene().createRoot("TargetB");
    other.transform().setPosition({3.0f, 8.0f, 0.0f});
    BattleManager::getInstance()->CurrentBattleUIData.MissionDic[MissionTypeEnum::Mission_ColorB] =
        plat::Ref<plat::Node>(other);
    std::vector<SinglePiecesMatchData> records = {recordOf(pieceAt(0, 6), 0.0f),
                                                  recordOf(pieceAt(1, 6), 0.0f)};
    // Changing the kind gives the second record its own mission, with a target at x 3, while the
    // group still flies to x 0.
    records[1].PiecesType = m3::PiecesType::PiecesType_B;
    control().HandlePieceFlyToMission(records, true);
    auto sprites = outNow<BattlePiecesFlyItemBase>(toBattleObjectType(EBattleComponentType::PieceFlySprite));
    ASSERT_EQ(sprites.size(), 2u);
    std::vector<plat::Vec3> ends;
    // Steps frame by frame because a landed sprite leaves the flight soon after. Heights above
    // 7.99 count as arrived at y 8, and the loop gives up after 200 frames.
    for (int i = 0; i < 200 && ends.size() < 2; ++i) {
        frames(1);
        for (auto* s : sprites)
            if (s->node().transform().position().y > 7.99f && ends.size() < 2)
                ends.push_back(s->node().transform().position());
    }
    run(2.0f, 0.02f);
    // One update for each mission: sharing a flight path must not merge the counts.
    EXPECT_EQ(bus.count("BATTLE_SINGLE_MISSION_UPDATE m1 1"), 1);
    EXPECT_EQ(bus.count("BATTLE_SINGLE_MISSION_UPDATE m2 1"), 1);
    for (const plat::Vec3& e : ends) EXPECT_NEAR(e.x, 0.0f, 1e-3f);  // the first flight's target
}

// A restart starts the level's targets again: matched pieces still flying (or waiting for their
// delay) land on none of them.
TEST_F(PiecesMatchControlTest, MatchedPiecesStillFlyingAtARestartCountForNoTarget) {
    // With no delay the pieces are in the air when the restart comes; with 0.3 s they are still
    // waiting for their start.
    for (const float delay : {0.0f, 0.3f}) {
        SCOPED_TRACE(delay);
        bus.events.clear();
        control().HandlePieceFlyToMission({recordOf(pieceAt(0, 6), delay), recordOf(pieceAt(1, 6), delay)},
                                          true);
        frames(5);
        BattleManager::getInstance()->RestartGame();
        // As long as the group flights above are given to land, so a landing that survived the
        // restart would show up in the count.
        run(3.0f, 0.02f);
        EXPECT_EQ(bus.count("BATTLE_SINGLE_MISSION_UPDATE "), 0);
    }
}

TEST_F(PiecesMatchControlTest, CoinsRaiseTheirCountAndUnflownRecordsCountAtOnce) {
    std::vector<SinglePiecesMatchData> records = {recordOf(pieceAt(0, 6), 0.0f, false),
                                                  recordOf(pieceAt(1, 6), 0.0f, false)};
    // The first record stays an ordinary colour and reports the no-fly update; the coin goes
    // through the add event instead.
    records[1].PiecesType = m3::PiecesType::PiecesType_Coin;
    control().HandlePieceFlyToMission(records, false);
    // Both events are there without a frame having run, in the order of the records.
    EXPECT_EQ(bus.events, (std::vector<std::string>{"BATTLE_SINGLE_MISSION_UPDATE_NO_FLY m1",
                                                    "BATTLE_SINGLE_MISSION_ADD m44"}));
    EXPECT_TRUE(flightWatch.flights.empty());
}

TEST_F(PiecesMatchControlTest, AnElementViewsFlightCountsItsMissionCount) {
    BattlePiecesFlyItemBase* sprite = control().CreatePieceFlySprite(
        m3::PiecesType::PiecesType_A, {0.0f, 0.0f, 0.0f}, PiecesEffectType::PiecesEffect_None);
    ASSERT_NE(sprite, nullptr);
    bool called = false;
    // The last two arguments matter here: false keeps the sprite out after landing, and 3 is the
    // number the mission update carries.
    control().HandlePieceFlyToMission(
        EBattleFlyType::MissionFly, sprite, MissionTypeEnum::Mission_ColorA, 1.0f, 0.0f,
        [&] { called = true; }, true, false, 3);
    run(3.0f, 0.02f);
    EXPECT_EQ(bus.events, (std::vector<std::string>{"BATTLE_SINGLE_MISSION_UPDATE m1 3"}));
    EXPECT_TRUE(called);
    // The sprite is still out because its owner keeps it, which also lets the calls below use it
    // again.
    EXPECT_EQ(
        outNow<BattlePiecesFlyItemBase>(toBattleObjectType(EBattleComponentType::PieceFlySprite)).size(), 1u);
    // Not a target of the level: logged, nothing flies; a sprite the landing would have given
    // back goes back now, one its view keeps stays out.
    control().HandlePieceFlyToMission(EBattleFlyType::MissionFly, sprite, MissionTypeEnum::Mission_Cat, 1.0f,
                                      0.0f, nullptr, true, false, 1);
    EXPECT_TRUE(logged("不是本局目标"));
    EXPECT_EQ(
        outNow<BattlePiecesFlyItemBase>(toBattleObjectType(EBattleComponentType::PieceFlySprite)).size(), 1u);
    control().HandlePieceFlyToMission(EBattleFlyType::MissionFly, sprite, MissionTypeEnum::Mission_Cat, 1.0f,
                                      0.0f, nullptr, true, true, 1);
    EXPECT_EQ(
        outNow<BattlePiecesFlyItemBase>(toBattleObjectType(EBattleComponentType::PieceFlySprite)).size(), 0u);
    run(1.0f, 0.02f);
    // The two refused calls sent nothing, so the first flight's update is still the single event.
    EXPECT_EQ(bus.events.size(), 1u);
}

TEST_F(PiecesMatchControlTest, NothingIsClearedSoundedOrFlownWhileTheEndIsSkipped) {
    BattleManager::getInstance()->IsSkipBattleEndAnimation = true;
    Pieces* piece = pieceAt(2, 2);
    // The piece is marked as completing a mission, so the empty lists below hold for such a piece
    // too.
    piece->MatchCompleteMission = true;
    control().HandlePiecesMatch(piece, 0.0f);
    frames(30);
    EXPECT_NE(viewAt(2, 2), nullptr);
    EXPECT_TRUE(flightWatch.sounds.empty());
    EXPECT_TRUE(flightWatch.flights.empty());
    EXPECT_TRUE(bus.events.empty());
}

TEST_F(PiecesMatchControlTest, APieceWithoutAViewIsSkippedAndTheRestAreShown) {
    Pieces* lost = pieceAt(0, 0);
    Pieces* kept = pieceAt(1, 0);
    BattlePieceBase* lostView = viewAt<BattlePieceBase>(0, 0);
    ASSERT_NE(lostView, nullptr);
    // Takes the view out of the manager's table, so the lookup for this piece finds nothing
    // although the piece itself is still on the board.
    BattleManager::getInstance()->RemoveElementObject(lostView);
    // The piece without a view comes first on purpose: skipping it must not end the loop before
    // the second one is cleared.
    std::vector<SinglePiecesMatchData> records = {recordOf(lost, 0.0f), recordOf(kept, 0.0f)};
    control().HandlePiecesMatch(records);
    frames(30);
    EXPECT_EQ(viewAt(1, 0), nullptr);
    EXPECT_TRUE(logged("has no view"));
    // The written-out vector type selects the list version of the call; the null pointer with a
    // delay further down selects the one for a single piece.
    control().HandlePiecesMatch(std::vector<SinglePiecesMatchData>{});
    EXPECT_TRUE(logged("HandlePiecesMatch error,datas is empty!"));
    control().HandlePiecesMatch(nullptr, 0.0f);
    EXPECT_TRUE(logged("HandlePiecesMatch error,pieces is null!"));
}

TEST_F(PiecesMatchControlTest, AMergingChainFliesItsPiecesApartFromTheNewSpecialPiece) {
    Pieces* a = pieceAt(0, 5);
    Pieces* b = pieceAt(1, 5);
    const plat::Vec3 start{1.0f, 2.0f, 0.0f};
    // The place in the chain sets the delay, 0.1 s per step, so the second piece waits 0.1 s. Kind
    // and start point come from the arguments and not from the pieces.
    const auto records =
        control().ConvertMatchChainDataToMatchData({a, b}, m3::PiecesType::PiecesType_C, start, true);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].Delay, 0.0f);
    EXPECT_NEAR(records[1].Delay, 0.1f, 1e-6f);
    EXPECT_EQ(records[1].PiecesPos, start);
    EXPECT_EQ(records[1].PiecesType, m3::PiecesType::PiecesType_C);
    b->changePiecesEffect(PiecesEffectType::PiecesEffect_Dice);
    // The last argument becomes IsFly, so the same chain converted with false yields records that
    // do not fly.
    const auto dice =
        control().ConvertMatchChainDataToMatchData({a, b}, m3::PiecesType::PiecesType_C, start, false);
    EXPECT_EQ(dice[1].PiecesPos, BattleHelper::GetPos(1, 5, 0.0f));  // a dice leaves from its own cell
    EXPECT_FALSE(dice[0].IsFly);
}

TEST_F(PiecesMatchControlTest, AMatchedPieceShownByANeutralViewGoesWithTheOthers) {
    BattleManager& battle = *BattleManager::getInstance();
    Pieces* odd = pieceAt(4, 4);
    Pieces* plain = pieceAt(5, 4);
    odd->changePiecesEffect(PiecesEffectType::PiecesEffect_Dice);  // no view of its own in this stage
    // The piece now has an effect without a template here, so the update gives it a neutral view,
    // counted separately by the manager.
    battle.UpdatePiece(odd);
    ASSERT_EQ(battle.NeutralViewCount(), 1u);
    control().HandlePiecesMatch({recordOf(odd, 0.0f), recordOf(plain, 0.0f)});
    // Clearing must drop the neutral view as well as the id's entry; both are gone without a frame
    // having run.
    EXPECT_EQ(battle.NeutralViewCount(), 0u);
    EXPECT_EQ(battle.GetElementObject(odd->ObjUUID()), nullptr);
}

// A running collection event (red pieces) over the same stage.
class PiecesMatchCollectionTest : public PiecesMatchControlTest {
protected:
    // The event must be switched on and installed before the base SetUp, because the battle reads
    // its kind while starting.
    void SetUp() override {
        events.collectOn = true;
        events.collectKind = BattleManager::kCollectRedChess;
        BattleManager::SetServices({nullptr, &events, nullptr, &flightWatch});
        PiecesMatchControlTest::SetUp();  // the battle takes the event's kind as it starts
        // The base SetUp installs a set without events after entering the board, so the full set
        // has to be put back for the test body.
        BattleManager::SetServices({nullptr, &events, nullptr, &flightWatch});
    }
    // Searches row by row from (0,0) and skips empty cells. The result is null when the board has
    // no such piece, so callers must check it.
    Pieces* firstOf(m3::PiecesType type) {
        for (std::int32_t row = 0; row < 9; ++row) {
            for (std::int32_t column = 0; column < 9; ++column) {
                Pieces* piece = pieceAt(column, row);
                if (piece != nullptr && piece->PiecesType == type) return piece;
            }
        }
        return nullptr;
    }
    // Declared before the services, which take a reference to it: members are constructed in this
    // order.
    RecordingServices::Log journal;
    EventServices events{journal};
};

TEST_F(PiecesMatchCollectionTest, APieceAColourCombinationTurnsCountsOnceWhenItWillMatch) {
    Pieces* red = firstOf(m3::PiecesType::PiecesType_A);
    ASSERT_NE(red, nullptr);
    MsgColorWithNormalEffectMatchInProcess msg;
    msg.pieces = red;
    // A piece that turns without being matched afterwards adds nothing; the same message with the
    // flag set counts it once.
    msg.willAutoMatch = false;
    post(MsgDispatchType::Msg_ColorWithNormalEffectMatchInProcess, msg);
    EXPECT_EQ(BattleManager::getInstance()->GetCollectItemCount(false), 0);
    msg.willAutoMatch = true;
    post(MsgDispatchType::Msg_ColorWithNormalEffectMatchInProcess, msg);
    EXPECT_EQ(BattleManager::getInstance()->GetCollectItemCount(false), 1);
}

}  // namespace pieces_match_control_test
}  // namespace m3::test
