#pragma once

// SolWidget: the common factory of the small widgets (Sol_*) the pages share: the widget's
// template made under a parent (or at the scene root) through the resource manager, optionally at
// the origin with scale one, shown or hidden, with the widget class taken from it or added to it
// and its parts bound once (InitializeUI). Null, with nothing added, when the template cannot be
// had. Also the parts of a widget found by path.
//
// Main thread only.

#include "resources/ResourceManager.h"

#include "core/log/LogUtil.h"

#include "platform/base/Math.h"
#include "platform/base/Ref.h"
#include "platform/scene/Component.h"
#include "platform/scene/Node.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ViewBinding.h"

#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace m3 {

class SolWidget {
public:
    // A UI node by its anchored position (its layout would undo a plain move; UI depth stays).
    static void SetLocalPosition(plat::Node& node, plat::Vec3 position) {
        if (plat::RectTransform* rect = node.getComponent<plat::RectTransform>()) {
            rect->setAnchoredPosition({position.x, position.y});
        } else {
            node.transform().setLocalPosition(position);
        }
    }

    // A part of a widget by its path under the root; unbound (logged) when missing.
    template <class T>
    static plat::Ref<T> Part(plat::Node& root, const char* path) {
        plat::Node* n = root.findOrLog(path);
        T* c = n ? n->getComponent<T>() : nullptr;
        return c ? plat::Ref<T>(*c) : plat::Ref<T>();
    }
    static plat::Ref<plat::Node> PartNode(plat::Node& root, const char* path) {
        plat::Node* n = root.findOrLog(path);
        return n ? plat::Ref<plat::Node>(*n) : plat::Ref<plat::Node>();
    }

    // A part by its path, or unbound without a word (for the parts a template may leave out).
    template <class T>
    static plat::Ref<T> QuietPart(plat::Node& root, const char* path) {
        plat::Node* n = root.find(path);
        if (!n) return {};
        if constexpr (std::is_same_v<T, plat::Node>) {
            return plat::Ref<plat::Node>(*n);
        } else {
            T* c = n->getComponent<T>();
            return c ? plat::Ref<T>(*c) : plat::Ref<T>();
        }
    }

    // The template under parent; none, logged, when it cannot be had.
    static plat::Node* LoadTemplate(const std::string& assetName, plat::Node* parent,
                                    const std::string& groupName, bool isPermanent) {
        ResourceManager* resources = ResourceManager::instance();
        plat::Node* made =
            resources ? resources->LoadGameObject(assetName, parent, {}, groupName, isPermanent) : nullptr;
        if (!made) LogUtil::LogError("Initialization: 没有模板 " + assetName);
        return made;
    }

    template <class T>
    static T* Initialization(const std::string& assetName, plat::Node* parent, bool setDefaultTransformInfo,
                             bool active, const std::string& groupName, bool isPermanent) {
        return Initialization<T>(assetName, parent, setDefaultTransformInfo, active, true, groupName,
                                 isPermanent);
    }
    // isReferenceByParent false: made at the scene root, not under parent.
    template <class T>
    static T* Initialization(const std::string& assetName, plat::Node* parent, bool setDefaultTransformInfo,
                             bool active, bool isReferenceByParent, const std::string& groupName,
                             bool isPermanent) {
        plat::Node* made =
            LoadTemplate(assetName, isReferenceByParent ? parent : nullptr, groupName, isPermanent);
        if (!made) return nullptr;
        if (setDefaultTransformInfo) {
            SetLocalPosition(*made, {0.0f, 0.0f, 0.0f});
            made->transform().setLocalScale({1.0f, 1.0f, 1.0f});
        }
        made->setActive(active);
        T* widget = made->getComponent<T>();
        if (!widget) widget = &made->addComponent<T>();
        widget->InitializeUI();
        return widget;
    }
};

// The view table of a widget: one row per view field, its path under the widget and its slot,
// declared as pages declare theirs. A missing child logs the field and the path; the field stays
// empty.
class SolViewTable {
public:
    template <class T>
    void DeclareView(std::string field, std::string path, plat::Ref<T>& slot) {
        rows_.push_back(plat::bindView(std::move(field), std::move(path), slot));
    }
    std::size_t Bind(plat::Node& root) const { return plat::bindViews(root, rows_); }
    std::size_t size() const { return rows_.size(); }

private:
    std::vector<plat::ViewField> rows_;
};

// The root of the widgets without a base of their own: gives InitializeUI a virtual to override.
class SolComponent : public plat::Component {
public:
    virtual void InitializeUI() {}

protected:
    SolComponent() = default;
    SolComponent(const SolComponent&) = default;
};

// The widget pattern: a widget writes its view table (DeclareViews) and its after-binding step
// (OnLoadedUIObj); creation and the once-only binding are here. The table is built when the widget
// binds, so a copy made from a template binds its own fields, never the original's.
template <class Derived, class Base = SolComponent>
class SolWidgetOf : public plat::Cloneable<Derived, Base> {
public:
    static Derived* Initialization(const std::string& assetName, plat::Node* parent,
                                   bool setDefaultTransformInfo = true, bool active = true,
                                   bool isReferenceByParent = true, const std::string& groupName = {},
                                   bool isPermanent = false) {
        return SolWidget::Initialization<Derived>(assetName, parent, setDefaultTransformInfo, active,
                                                  isReferenceByParent, groupName, isPermanent);
    }

    // The widget already placed in an owner's template (found there, or added to it), bound once.
    static Derived* Bind(plat::Node& placed) {
        Derived* widget = placed.getComponent<Derived>();
        if (!widget) widget = &placed.addComponent<Derived>();
        widget->InitializeUI();
        return widget;
    }

    // Binds every view field once, then runs the after-binding step once.
    void InitializeUI() override {
        if (_hasLoadUI) return;
        _hasLoadUI = true;
        SolViewTable table;
        DeclareViews(table);
        table.Bind(this->node());
        OnLoadedUIObj();
    }
    bool HasLoadUI() const { return _hasLoadUI; }

protected:
    SolWidgetOf() = default;
    SolWidgetOf(const SolWidgetOf& other) : plat::Cloneable<Derived, Base>(other) {}
    SolWidgetOf& operator=(const SolWidgetOf&) = delete;

    virtual void DeclareViews(SolViewTable& views) { (void)views; }
    virtual void OnLoadedUIObj() {}

private:
    bool _hasLoadUI = false;
};

}  // namespace m3
