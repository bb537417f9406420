#pragma once

// Sol_TeamBadge: one badge of the badge picker: its picture, a selection mark and a button that
// hands its id to the picker. Main thread only.

#include "platform/base/Ref.h"
#include "platform/scene/Component.h"

#include <cstdint>
#include <functional>
#include <string>

namespace m3::plat {
class Button;
class Image;
class Node;
}  // namespace m3::plat

namespace m3::team {

class Sol_TeamBadge : public plat::Cloneable<Sol_TeamBadge> {
public:
    Sol_TeamBadge() = default;
    // A copy binds its own parts.
    Sol_TeamBadge(const Sol_TeamBadge& other) : plat::Cloneable<Sol_TeamBadge>(other) {}

    void InitializeUI();
    void UpdateData(std::int32_t id, std::function<void(std::int32_t)> clickCallBack);
    void UpdateSelectState(bool isSelect);
    void OnBadgeBtnClick();

    std::int32_t Id = 0;  // from 1
    plat::Ref<plat::Button> Btn_Badge;
    plat::Ref<plat::Image> Img_Icon;
    plat::Ref<plat::Node> Tran_Select;

private:
    std::function<void(std::int32_t)> _clickCallBack;
    bool _hasLoadUI = false;
};

}  // namespace m3::team
