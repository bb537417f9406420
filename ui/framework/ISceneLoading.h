#pragma once

// ISceneLoading: what a scene change asks of a loading screen: show it for at least a time, ask
// whether it is done, hear when it is, close it.

#include <functional>

namespace m3::ui {

class ISceneLoading {
public:
    virtual void Show(float loadingTime) = 0;  // seconds
    virtual bool CheckIsLoadingComplete() = 0;
    virtual void AddHandleLoadingComplete(std::function<void()> handler) = 0;
    virtual void Close(std::function<void()> onComplete) = 0;

protected:
    ~ISceneLoading() = default;
};

}  // namespace m3::ui
