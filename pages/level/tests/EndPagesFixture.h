#pragma once

// The end pages' fixture: the banner fixture with the level services' recorders, the device's
// vibration scripted, the player's progress set in one call, and lives kept in memory.

#include "pages/level/tests/BannerFixture.h"
#include "pages/level/tests/LevelServicesKit.h"

#include "data/EnergyDataManager.h"

#include "platform/device/NativeBridge.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace m3::testkit {

// The lives manager's stored record, in memory.
class MemoryEnergyStore final : public EnergyRecordStore {
public:
    std::optional<std::string> Get(std::string_view key) const override {
        auto it = values.find(std::string(key));
        return it == values.end() ? std::nullopt : std::optional<std::string>(it->second);
    }
    void Set(std::string_view key, const std::string& value) override { values[std::string(key)] = value; }
    void Delete(std::string_view key) override { values.erase(std::string(key)); }
    std::map<std::string, std::string> values;
};

inline std::string spriteOf(const plat::Image* image) {
    return image && image->sprite() ? image->sprite()->name : "";
}
inline std::string spriteOf(const plat::Ref<plat::Button>& button) {
    return button.alive() ? spriteOf(button->node().getComponent<plat::Image>()) : "";
}

class EndPagesFixture : public BannerFixture {
protected:
    explicit EndPagesFixture(const std::vector<std::string>& skipped = {}) : BannerFixture(skipped) {}
    // The device's vibration, answered before the vibration service first asks.
    void deviceVibrates(bool on) {
        if (plat::NativeClass* vibrate = platform().bridge().find("com.tolvane.utils.Vibrate"))
            vibrate->answer("hasVibrator", plat::NativeValue(on));
    }
    template <class T>
    T* open(const std::string& name) {
        windows->ShowWindow(name);
        EXPECT_TRUE(waitOpen(name));
        play(0.5);
        return page<T>(name);
    }
    // The player's highest unlocked level is top; the levels below it are passed with stars.
    void unlockTo(std::int32_t top) {
        UserData& data = user->GetUserData();
        data.MaxPassLevelId = top - 1;
        data.LevelDatas.clear();
        for (std::int32_t id = 1; id <= top; ++id) {
            LevelData level;
            level.Id = id;
            level.StarCount = id < top ? 3 : 0;
            data.LevelDatas[id] = level;
        }
    }
    std::size_t retries() const {
        std::size_t n = 0;
        for (const std::string& c : services_.flow.calls) n += c.rfind("ShowLevelDetail", 0) == 0 ? 1 : 0;
        return n;
    }

    // Lives from a fresh record of that many.
    void giveLives(std::int32_t lives) {
        user->InstallEnergy(energy, UserDataManager::EnergyParameters{5, 100});
        UserData record;
        record.Energy = lives;
        user->LoadUserData(record, false);
    }

    ScopedLevelServices services_;
    EnergyDataManager energy{[] { return std::int64_t{1'700'000'000}; },
                             std::make_shared<MemoryEnergyStore>()};
};

}  // namespace m3::testkit
