#pragma once

// Sol_CommonGold: the gold counter: the owned gold on a frame of the level's look. It follows
// the owned gold while it is shown ("GOLD_CHANGE").
//
// Main thread only.

#include "core/app/MessageHandler.h"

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

enum class EPermanentGoldType : std::int32_t { Normal = 0, Hard = 1, SuperHard = 2 };

class Sol_CommonGold : public plat::Cloneable<Sol_CommonGold> {
public:
    static Sol_CommonGold* Initialization(const std::string& assetName, plat::Node* parent,
                                          bool setDefaultTransformInfo = true, bool active = true,
                                          const std::string& groupName = {}, bool isPermanent = false);
    static const char* FrameOf(EPermanentGoldType type);

    void InitializeUI();  // binds the parts once
    void InitData();      // the owned gold
    // An amount a page shows for now; the next gold change brings the owned gold back.
    void InitData(std::int64_t gold);
    void ResetBgType(EPermanentGoldType type);

    plat::Ref<plat::Image> Img_Bg;
    plat::Ref<plat::Image> Img_Gold;
    plat::Ref<plat::Text> Txt_Gold;

protected:
    void onDestroy() override;

private:
    void OnGoldChange(const IMessage& message);
    void Listen();

    bool _hasLoadUI = false;
    bool _listening = false;
};

}  // namespace m3
