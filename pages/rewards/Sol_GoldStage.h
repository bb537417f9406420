#pragma once

// Sol_GoldStage: the gold-stage badge: a stage picture by the level's look and the level number.
//
// Main thread only.

#include "data/ELevelType.h"

#include "platform/base/Ref.h"
#include "platform/scene/Component.h"

#include <cstdint>
#include <string>

namespace m3::plat {
class Image;
class Node;
class Text;
}  // namespace m3::plat

namespace m3 {

class Sol_GoldStage : public plat::Cloneable<Sol_GoldStage> {
public:
    static Sol_GoldStage* Initialization(const std::string& assetName, plat::Node* parent,
                                         bool setDefaultTransformInfo = true, bool active = true,
                                         const std::string& groupName = {}, bool isPermanent = false);

    void InitializeUI();  // binds the parts once
    void InitData(ELevelType levelType, std::int32_t levelId);

    plat::Ref<plat::Image> Img_Stage;
    plat::Ref<plat::Text> Txt_LevelId;

private:
    bool _hasLoadUI = false;
};

}  // namespace m3
