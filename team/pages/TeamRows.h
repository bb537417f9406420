#pragma once

// The pattern of the team pages' list rows and recycling lists.
//   TeamRowOf<Row, Data>        a row: made from its template by name, its parts bound once, then
//                               filled from whatever entry the list hands it
//   TeamLoopListOf<List, ...>   a list: rows placed in its template first, in their order, then rows
//                               made from the row template as the list needs more
// Main thread only.

#include "ui/framework/LoopItemBase.h"
#include "ui/framework/LoopListBase.h"
#include "ui/framework/LoopListGameobjects.h"

#include "platform/base/Delegate.h"
#include "platform/base/Ref.h"
#include "platform/scene/Component.h"
#include "platform/scene/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/ViewBinding.h"

#include <cstddef>
#include <string>
#include <vector>

namespace m3::team {

// The template made under parent (at the scene root when !isReferenceByParent), at the origin with
// scale one when setDefaultTransformInfo, shown or hidden; none, logged, when it cannot be had.
plat::Node* MakeFromTemplate(const std::string& assetName, plat::Node* parent, bool setDefaultTransformInfo,
                             bool active, bool isReferenceByParent, const std::string& groupName,
                             bool isPermanent);

// A button's clicks on a handler of owner; nothing when the node has no button.
template <class Owner>
void BindClick(const plat::Ref<plat::Node>& node, Owner& owner, void (Owner::*handler)()) {
    plat::Button* button = node.alive() ? node->getComponent<plat::Button>() : nullptr;
    if (button) button->onClick().add(plat::Delegate<>::bind(owner, handler));
}

template <class Row, class Data>
class TeamRowOf : public plat::Cloneable<Row, LoopItemBase<Data>> {
public:
    using LoopItemBase<Data>::InitData;

    static Row* Initialization(const std::string& assetName, plat::Node* parent, bool setDefaultTransformInfo,
                               bool active, bool isReferenceByParent, const std::string& groupName,
                               bool isPermanent) {
        plat::Node* made = MakeFromTemplate(assetName, parent, setDefaultTransformInfo, active,
                                            isReferenceByParent, groupName, isPermanent);
        if (!made) return nullptr;
        Row* row = made->getComponent<Row>();
        if (!row) row = &made->addComponent<Row>();
        row->InitializeUI();
        return row;
    }

    // Binds every part once, then wires the row once.
    void InitializeUI() {
        if (_hasLoadUI) return;
        _hasLoadUI = true;
        std::vector<plat::ViewField> views;
        DeclareViews(views);
        plat::bindViews(this->node(), views);
        OnLoadedUIObj();
    }
    bool HasLoadUI() const { return _hasLoadUI; }

    void OnInitData(const Data& data) override {
        InitializeUI();
        Store(data);
        UpdateUI();
    }
    virtual void UpdateUI() = 0;

protected:
    TeamRowOf() = default;
    // A copy binds its own parts.
    TeamRowOf(const TeamRowOf& other) : plat::Cloneable<Row, LoopItemBase<Data>>(other) {}

    virtual void DeclareViews(std::vector<plat::ViewField>& views) = 0;
    virtual void OnLoadedUIObj() {}
    virtual void Store(const Data& data) = 0;

private:
    bool _hasLoadUI = false;
};

template <class List, class Data, class Row>
class TeamLoopListOf : public plat::Cloneable<List, LoopListBase<Data, Row>> {
public:
    // The row objects handed out or waiting to be: the template's placed rows, then made ones.
    std::vector<plat::Ref<plat::Node>> Childs;

    // The list on node (found or added), taking the rows the template placed for it.
    static List& AddTo(plat::Node& node) {
        List* list = node.getComponent<List>();
        if (!list) list = &node.addComponent<List>();
        if (const auto* placed = node.getComponent<LoopListGameobjects>()) list->Childs = placed->Childs;
        return *list;
    }
    std::size_t ChildIndex() const { return _childIndex; }

protected:
    TeamLoopListOf() = default;
    TeamLoopListOf(const TeamLoopListOf& other) = default;

    Row* CreateItem(plat::Node& parent) override {
        Row* row = nullptr;
        if (_childIndex < Childs.size() && Childs[_childIndex].alive()) {
            plat::Node& placed = *Childs[_childIndex].get();
            row = placed.getComponent<Row>();
            if (!row) row = &placed.addComponent<Row>();
            row->InitializeUI();
            placed.setActive(true);
        } else {
            row = Row::Initialization(List::kRowTemplate, &parent, false, true, true, "", false);
            if (row) Childs.emplace_back(row->node());
        }
        ++_childIndex;
        return row;
    }
    void remapReferences(const plat::RefRemap& remap) override {
        LoopListBase<Data, Row>::remapReferences(remap);
        for (plat::Ref<plat::Node>& child : Childs) child = remap(child);
    }

private:
    std::size_t _childIndex = 0;
};

}  // namespace m3::team
