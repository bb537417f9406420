#pragma once

// Sol_CityMap: one map picture of the city: it places the buttons of its level range at the
// chapter's slots, pooling them by slot (entry k always serves slot k). Sol_CityMapBg shows the
// chapter's background on a picture; Sol_CityMapSpine holds the picture's animated overlay, made
// anew at each fill.
//
// Main thread only.

#include "pages/city/Sol_CityLevel.h"

#include "data/ConfigTables.h"

#include "platform/base/Math.h"
#include "platform/base/Ref.h"
#include "platform/scene/Component.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace m3::plat {
class Image;
class Node;
class Sprite;
}  // namespace m3::plat

namespace m3 {

class Sol_CityMap : public plat::Cloneable<Sol_CityMap> {
public:
    static Sol_CityMap* Initialization(const std::string& assetName, plat::Node* parent);
    static Sol_CityMap* Bind(plat::Node& node);

    void InitializeUI();
    // Buttons for startlevelId..endLevelId at slots 0, 1, ...; none when a bound is below 1.
    void InitData(const std::vector<plat::Vec2>& slots, std::int32_t startlevelId, std::int32_t endLevelId);
    const std::map<std::int32_t, Sol_CityLevel*>& LevelItems() const { return _levelItems; }
    std::size_t PoolSize() const { return _solPool.size(); }

    Sol_CityLevel::Handler HandleOnLevelBtnClick;
    Sol_CityLevel::Handler HandleOnAwardBoxClick;
    plat::Ref<plat::Node> Tran_Levels;

private:
    std::map<std::int32_t, Sol_CityLevel*> _levelItems;
    std::vector<plat::Ref<Sol_CityLevel>> _solPool;
    bool _hasLoadUI = false;
};

class Sol_CityMapBg : public plat::Cloneable<Sol_CityMapBg> {
public:
    static Sol_CityMapBg* Initialization(const std::string& assetName, plat::Node* parent);
    static Sol_CityMapBg* Bind(plat::Node& node);
    void InitializeUI();
    void InitData(const std::string& spriteName);

    plat::Ref<plat::Image> RImg_Bg;

private:
    bool _hasLoadUI = false;
};

class Sol_CityMapSpine : public plat::Cloneable<Sol_CityMapSpine> {
public:
    static Sol_CityMapSpine* Initialization(const std::string& assetName, plat::Node* parent);
    static Sol_CityMapSpine* Bind(plat::Node& node);
    void InitializeUI();
    // Shows an overlay of the detail's overlay template. The one shown before is kept hidden, so
    // going back and forth between two chapters makes no overlay; a third template replaces it.
    void InitData(const std::string& overlayTemplate);
    plat::Node* LastGo() const { return _lastGo.get(); }
    std::size_t OverlaysMade() const { return _made; }

    plat::Ref<plat::Node> Tran_Spine;

private:
    plat::Ref<plat::Node> _lastGo, _spareGo;
    std::string _lastTemplate, _spareTemplate;
    std::size_t _made = 0;
    bool _hasLoadUI = false;
};

}  // namespace m3
