#pragma once

// Sol_Prop_Head_City: a head on the city map (the player's or a friend's): the head item's icon in
// its frame, never clickable. Its move runs on Step, called by the map every frame, so the map
// that owns it owns the move too: a walk eased out over its time, or a jump along a curve that
// grows the head back to size and ends on the end clip, waited for no longer than that clip lasts.
//
// Main thread only.

#include "pages/rewards/PropObj.h"

#include "platform/base/Math.h"
#include "platform/base/Ref.h"

#include <functional>
#include <string>

namespace m3::plat {
class Image;
class Node;
}  // namespace m3::plat

namespace m3 {

class Sol_Prop_Head_City : public plat::Cloneable<Sol_Prop_Head_City, PropObjOf<Sol_Prop_Head_City>> {
public:
    static constexpr const char* kBreathClip = "Tran_Ani_breath_ani";
    static constexpr const char* kIdleClip = "Tran_Ani_breath_ani_idel";
    static constexpr const char* kEndClip = "Tran_Ani_end_ani";

    Sol_Prop_Head_City() = default;
    Sol_Prop_Head_City(const Sol_Prop_Head_City& other)
        : plat::Cloneable<Sol_Prop_Head_City, PropObjOf<Sol_Prop_Head_City>>(other) {}

    static Sol_Prop_Head_City* Bind(plat::Node& node);
    void InitializeUI();

    // An empty id or one the item table lacks shows the default head.
    void InitData(const std::string& id, const std::string& frame);
    void LoadHeadFrame(const std::string& frame);
    void SetScale(plat::Vec3 scale);
    void SetEnable(bool enable);
    void DoMoveHead(bool isJump, plat::Vec2 end, plat::Vec3 scale, float height, float duration,
                    std::function<void()> callback);
    void DoBreathAni();
    void DoIdleAni();
    // Advances the move by dt; false once no move runs.
    bool Step(double dt);
    bool IsMoving() const { return _moving; }
    const std::string& HeadId() const { return _headId; }

    bool CanClick() const override { return false; }
    plat::Image* ImgIcon() const override { return Img_Icon.get(); }

    plat::Ref<plat::Node> Tran_Ani;
    plat::Ref<plat::Node> Tran_Scale;
    plat::Ref<plat::Image> Img_Icon;
    plat::Ref<plat::Image> Img_Frame;

protected:
    void LoadIcon() override;

private:
    void Finish();

    bool _hasLoadUI = false;
    std::string _headId;
    bool _moving = false;
    bool _jump = false;
    bool _endClip = false;  // waiting for the end clip
    double _time = 0.0;
    double _duration = 0.0;
    double _clipLeft = 0.0;
    plat::Vec2 _from;
    plat::Vec2 _to;
    float _height = 0.0f;
    plat::Vec3 _scale{1.0f, 1.0f, 1.0f};
    std::function<void()> _callback;
};

}  // namespace m3
