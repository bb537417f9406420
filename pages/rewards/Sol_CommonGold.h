#pragma once

// Sol_CommonGold: the gold counter: the owned gold on a frame of the level's look. It follows
// the owned gold from its binding until it is destroyed ("GOLD_CHANGE").
//
// Main thread only.

#include "pages/rewards/SolWidget.h"

#include "core/app/MessageHandler.h"

#include "platform/base/Ref.h"

#include <cstdint>
#include <string>

namespace m3::plat {
class Image;
class Node;
class Text;
}  // namespace m3::plat

namespace m3 {

enum class EPermanentGoldType : std::int32_t { Normal = 0, Hard = 1, SuperHard = 2 };

class Sol_CommonGold : public SolWidgetOf<Sol_CommonGold> {
public:
    Sol_CommonGold() = default;
    // A copy (an instantiated template) starts unbound and not listening: both are the original's.
    Sol_CommonGold(const Sol_CommonGold& other) : SolWidgetOf(other) {}

    static const char* FrameOf(EPermanentGoldType type);

    void InitData();  // the owned gold
    // An amount a page shows for now; the next gold change brings the owned gold back.
    void InitData(std::int64_t gold);
    void ResetBgType(EPermanentGoldType type);

    plat::Ref<plat::Image> Img_Bg;
    plat::Ref<plat::Image> Img_Gold;
    plat::Ref<plat::Text> Txt_Gold;

protected:
    void DeclareViews(SolViewTable& v) override;
    void OnLoadedUIObj() override;
    void onDestroy() override;

private:
    void OnGoldChange(const IMessage& message);
    void ShowGold(std::int64_t gold);

    bool _listening = false;
};

}  // namespace m3
