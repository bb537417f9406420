#pragma once

// A city page stand-in for the map: a fixed sorting order and canvas, a switchable collection
// bar, the black mask of the map's template, a clock the test moves, and the queued actions kept
// in order: a test runs an action's handler when it says so and sees which actions completed.

#include "pages/city/ICityMapHost.h"

#include "platform/scene/Node.h"

#include <vector>

namespace m3::test {

class RecordingCityHost : public ICityMapHost {
public:
    int SortingOrder() const override { return order; }
    plat::Vec2 RootCanvasSize() const override { return canvas; }
    bool IsCollectionBarShown() const override { return collectionBar; }
    plat::Node* LoadingMask() override { return mask; }
    double RealTime() const override { return now; }
    bool AddCityAction(CityActionData data) override {
        queued.push_back(std::move(data));
        return true;
    }
    void CompleteCityAction(CityActionData& data) override { completed.push_back(data.Index); }

    // Runs the handler of the i-th queued action, as the queue starts it.
    void run(std::size_t i) {
        CityActionData& action = queued.at(i);
        action.ChangeCityActionState(ECityActionState::Doing);
        if (action.CityAction) action.CityAction(action);
    }
    bool isCompleted(const CityActionData& data) const {
        for (std::int32_t index : completed)
            if (index == data.Index) return true;
        return false;
    }

    int order = 100;
    plat::Vec2 canvas{1080.0f, 1920.0f};
    bool collectionBar = false;
    plat::Node* mask = nullptr;
    double now = 0.0;
    std::vector<CityActionData> queued;
    std::vector<std::int32_t> completed;
};

}  // namespace m3::test
