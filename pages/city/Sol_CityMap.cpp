/*
 * Builds the pieces of a city map: a pool of level buttons, a background picture and an overlay.
 * Each of the three widgets is obtained through Initialization or Bind, finds its parts once in
 * InitializeUI, and can then be filled repeatedly with InitData. The map reuses its buttons
 * between fills, and the spine widget keeps one hidden overlay beside the shown one, so that
 * switching back needs no load.
 */
#include "pages/city/Sol_CityMap.h"

#include "pages/rewards/SolWidget.h"
#include "pages/rewards/WidgetLook.h"

#include "platform/scene/Node.h"
#include "platform/ui/Image.h"

#include <utility>

namespace m3 {

namespace {

template <class T>
T* bindWidget(plat::Node& node) {
    T* widget = node.getComponent<T>();
    if (!widget) widget = &node.addComponent<T>();
    widget->InitializeUI();
    return widget;
}

}  // namespace

Sol_CityMap* Sol_CityMap::Initialization(const std::string& assetName, plat::Node* parent) {
    return SolWidget::Initialization<Sol_CityMap>(assetName, parent, true, true, {}, false);
}

Sol_CityMap* Sol_CityMap::Bind(plat::Node& node) {
    return bindWidget<Sol_CityMap>(node);
}

void Sol_CityMap::InitializeUI() {
    if (_hasLoadUI) return;
    _hasLoadUI = true;
    Tran_Levels = SolWidget::PartNode(node(), "Tran_Levels");
}

void Sol_CityMap::InitData(const std::vector<plat::Vec2>& slots, std::int32_t startlevelId,
                           std::int32_t endLevelId) {
    _levelItems.clear();
    // Hiding the whole pool first means a shorter range leaves no button of the previous fill on
    // show.
    for (const plat::Ref<Sol_CityLevel>& pooled : _solPool)
        if (Sol_CityLevel* button = pooled.get()) button->node().setActive(false);
    if (startlevelId < 1 || endLevelId < 1) return;
    plat::Node* parent = Tran_Levels.get();
    if (!parent) return;
    // The loop stops at endLevelId or at the last slot, whichever comes first: 21 to 40 with 15
    // slots fills levels 21 to 35. The sum is 64-bit so that it cannot overflow near the top of
    // int32.
    for (std::size_t k = 0;
         std::int64_t{startlevelId} + static_cast<std::int64_t>(k) <= endLevelId && k < slots.size(); ++k) {
        if (k >= _solPool.size()) {
            Sol_CityLevel* made = nullptr;
            // Pool entry k takes child k if that already carries the component, so buttons already
            // under the parent are used before new ones are made.
            if (k < parent->childCount() && parent->child(k).getComponent<Sol_CityLevel>()) {
                made = parent->child(k).getComponent<Sol_CityLevel>();
                made->InitializeUI();
            } else {
                made = Sol_CityLevel::Initialization("Sol_CityLevel", parent);
            }
            if (!made) return;  // logged by the factory
            _solPool.emplace_back(*made);
        }
        Sol_CityLevel* button = _solPool[k].get();
        if (!button) continue;
        button->node().setActive(true);
        // Handlers are copied at each fill, so they must be set on the map before InitData; a
        // later change waits for the next fill.
        button->HandleOnLevelBtnClick = HandleOnLevelBtnClick;
        button->HandleOnAwardBoxClick = HandleOnAwardBoxClick;
        const auto levelId = static_cast<std::int32_t>(startlevelId + static_cast<std::int64_t>(k));
        button->InitData(levelId, slots[k]);
        _levelItems[levelId] = button;
    }
}

Sol_CityMapBg* Sol_CityMapBg::Initialization(const std::string& assetName, plat::Node* parent) {
    return SolWidget::Initialization<Sol_CityMapBg>(assetName, parent, true, true, {}, false);
}

Sol_CityMapBg* Sol_CityMapBg::Bind(plat::Node& node) {
    return bindWidget<Sol_CityMapBg>(node);
}

void Sol_CityMapBg::InitializeUI() {
    if (_hasLoadUI) return;
    _hasLoadUI = true;
    RImg_Bg = SolWidget::Part<plat::Image>(node(), "RImg_Bg");
}

void Sol_CityMapBg::InitData(const std::string& spriteName) {
    WidgetLook::SetSprite(RImg_Bg.get(), spriteName);
}

Sol_CityMapSpine* Sol_CityMapSpine::Initialization(const std::string& assetName, plat::Node* parent) {
    return SolWidget::Initialization<Sol_CityMapSpine>(assetName, parent, true, true, {}, false);
}

Sol_CityMapSpine* Sol_CityMapSpine::Bind(plat::Node& node) {
    return bindWidget<Sol_CityMapSpine>(node);
}

void Sol_CityMapSpine::InitializeUI() {
    if (_hasLoadUI) return;
    _hasLoadUI = true;
    Tran_Spine = SolWidget::PartNode(node(), "Tran_Spine");
}

void Sol_CityMapSpine::InitData(const std::string& overlayTemplate) {
    if (!_lastGo.alive()) _lastTemplate.clear();
    if (!_spareGo.alive()) _spareTemplate.clear();
    if (_lastGo.alive() && overlayTemplate == _lastTemplate) {
        _lastGo->setActive(true);
        return;
    }
    // The one shown goes to the spare place, hidden; the spare it pushes out is destroyed unless
    // it is the one asked for.
    std::swap(_lastGo, _spareGo);
    std::swap(_lastTemplate, _spareTemplate);
    if (plat::Node* spare = _spareGo.get()) spare->setActive(false);
    // Asking for A, B, A, C in turn: B hides A as the spare, the second A swaps back without
    // loading, and C hides A and destroys B. _made ends at 3.
    if (_lastGo.alive() && overlayTemplate == _lastTemplate && !overlayTemplate.empty()) {
        _lastGo->setActive(true);
        return;
    }
    if (plat::Node* last = _lastGo.get()) last->destroy();
    _lastGo = {};
    _lastTemplate.clear();
    plat::Node* parent = Tran_Spine.get();
    // An empty name shows nothing, but the overlay just hidden remains as the spare.
    if (!parent || overlayTemplate.empty()) return;
    if (plat::Node* made = SolWidget::LoadTemplate(overlayTemplate, parent, {}, false)) {
        SolWidget::SetLocalPosition(*made, {0.0f, 0.0f, 0.0f});
        _lastGo = plat::Ref<plat::Node>(*made);
        // The name is recorded only after a successful load, so a failed one is tried again on the
        // next request.
        _lastTemplate = overlayTemplate;
        ++_made;
    }
}

}  // namespace m3
