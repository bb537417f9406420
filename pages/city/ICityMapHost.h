#pragma once

// ICityMapHost: what the city map needs of the page it sits in: the page's sorting order, the
// size of the root canvas, whether the collection bar takes room at the top, the black mask, the
// real clock and the page's action queue. The map completes every action it queues.
//
// Main thread only.

#include "pages/city/CityActionData.h"

#include "platform/base/Math.h"

namespace m3::plat {
class Node;
}

namespace m3 {

class ICityMapHost {
public:
    virtual ~ICityMapHost() = default;
    virtual int SortingOrder() const = 0;
    virtual plat::Vec2 RootCanvasSize() const = 0;
    virtual bool IsCollectionBarShown() const = 0;
    virtual plat::Node* LoadingMask() = 0;                // RImg_LoadingMask; null when the page has none
    virtual double RealTime() const = 0;                  // seconds since start, unaffected by pause
    virtual bool AddCityAction(CityActionData data) = 0;  // whether it queued
    virtual void CompleteCityAction(CityActionData& data) = 0;
};

}  // namespace m3
