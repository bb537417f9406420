#pragma once

// Sol_GoldStage: the gold-stage badge: a stage picture by the level's look and the level number.
//
// Main thread only.

#include "pages/rewards/SolWidget.h"

#include "data/ELevelType.h"

#include "platform/base/Ref.h"

#include <cstdint>
#include <string>

namespace m3::plat {
class Image;
class Node;
class Text;
}  // namespace m3::plat

namespace m3 {

class Sol_GoldStage : public SolWidgetOf<Sol_GoldStage> {
public:
    Sol_GoldStage() = default;
    // A copy (an instantiated template) starts unbound: the parts are the original's.
    Sol_GoldStage(const Sol_GoldStage& other) : SolWidgetOf(other) {}

    void InitData(ELevelType levelType, std::int32_t levelId);

    plat::Ref<plat::Image> Img_Stage;
    plat::Ref<plat::Text> Txt_LevelId;

protected:
    void DeclareViews(SolViewTable& v) override;
};

}  // namespace m3
