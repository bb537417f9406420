#pragma once

#include "engine/blocks/Pieces.h"
#include "engine/core/BaseControl.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace m3 {

class MatchDataPool;
class ProfitItemControlHost;

// The kinds of profit item; an entry is (kind, count).
enum class ProfitItemEnum : std::int32_t {
    ProfitItem_None = 0,
    ProfitItem_BombAndLine = 1,  // count bombs and count line pieces
    ProfitItem_Color = 2,        // count colour bombs
    ProfitItem_DoubleFish = 3,   // double fish; the count is not used
    ProfitItem_Bomb = 4,
    ProfitItem_Line = 5,
    ProfitItem_Fish = 6,
    ProfitItem_AddStep1 = 7,  // count x 1 extra steps
    ProfitItem_AddStep2 = 8,
    ProfitItem_AddStep3 = 9,
    ProfitItem_AddStep4 = 10,
    ProfitItem_AddStep5 = 11,  // count x 5 extra steps
};

using ProfitItemList = std::vector<std::pair<ProfitItemEnum, std::int32_t>>;

// A batch of profit items waiting for its turn.
struct ProfitItemRecord {
    ProfitItemList profitItemList;
    std::int32_t putInRoundRemain = 0;  // swap waits still to pass before it applies
};

// ProfitItemControl: applies the rewards granted during a level (extra steps, double fish,
// special pieces), at once or at the start of a later turn. Held by the director outside its
// list; the director calls handleProfitItemPutIn each time the state becomes the swap wait.
//
// Special pieces are placed only while the board waits for a swap; pairs that find no place
// wait for the next swap wait. The line kind draws its orientation from the board stream, one
// draw per entry.
class ProfitItemControl : public BaseControl {
public:
    explicit ProfitItemControl(MatchDataPool& level);

    void setHost(ProfitItemControlHost* host) { host_ = host; }

    void addProfitItem(const ProfitItemList& addList, bool takeEffectDirectly, bool putInWaitRound);
    void handleProfitItemPutIn();  // applies the items waiting for this turn
    // Appends the effect pieces of the list to the waiting pairs; reports the double fish and the
    // extra steps (counts saturate).
    void parseProfitItem(const ProfitItemList& profitItemList, bool& existDoubleFish,
                         std::int32_t& addStepNum);
    void takeEffectDoubleFishAndAddStep(bool existDoubleFish, std::int32_t addStepNum);
    void takeEffectPiecesChangeToEffect();

    const std::vector<ProfitItemRecord>& getWaitPutInProfitItemList() const {
        return waitPutInProfitItemList;
    }
    const std::vector<std::pair<PiecesEffectType, std::int32_t>>& getNeedChangeToEffectPiecesList() const {
        return needChangeToEffectPiecesList;
    }

private:
    MatchDataPool& level;  // the board model (not owned)
    std::vector<ProfitItemRecord> waitPutInProfitItemList;
    std::vector<std::pair<PiecesEffectType, std::int32_t>> needChangeToEffectPiecesList;
    ProfitItemControlHost* host_ = nullptr;
};

}  // namespace m3
