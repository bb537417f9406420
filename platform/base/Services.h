#pragma once

// Services: the platform's modules as a module sees them. Every service is only declared here, so
// a module includes this header and the headers of the services it calls, never the whole
// platform. The Platform object implements it; scene objects reach it through Object::platform().

namespace m3::plat {

class Application;
class Audio;
class CallScheduler;
class FrameLoop;
class HandleTable;
class Input;
class Log;
class NativeBridge;
class Paths;
class Prefs;
class SceneManager;
class SystemInfo;
class TaskScheduler;
class Time;
class TypeRegistry;
class UiSystem;
class WebClient;

class Services {
public:
    virtual bool isMainThread() const = 0;  // any thread

    virtual Log& log() = 0;
    virtual Application& app() = 0;
    virtual Time& time() = 0;
    virtual FrameLoop& loop() = 0;
    virtual HandleTable& handles() = 0;
    virtual TypeRegistry& types() = 0;
    virtual Input& input() = 0;
    virtual Paths& paths() = 0;
    virtual Prefs& prefs() = 0;
    virtual TaskScheduler& tasks() = 0;
    virtual CallScheduler& calls() = 0;
    virtual WebClient& net() = 0;  // web requests, advanced in the network phase
    virtual SceneManager& scenes() = 0;
    virtual UiSystem& ui() = 0;
    virtual Audio& audio() = 0;            // sources advanced in the pump phase
    virtual SystemInfo& systemInfo() = 0;  // the device the build poses as
    virtual NativeBridge& bridge() = 0;    // the app's native classes, by name

protected:
    Services() = default;
    ~Services() = default;  // owned as the Platform, never through this face
    Services(const Services&) = delete;
    Services& operator=(const Services&) = delete;
};

}  // namespace m3::plat
