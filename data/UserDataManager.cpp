#include "data/UserDataManager.h"

#include "data/ConfigUtil.h"
#include "data/TableItemCatalog.h"

#include "core/app/GameManager.h"
#include "core/app/Loom.h"
#include "core/config/ChannelSettings.h"
#include "core/config/GameConfig.h"
#include "core/files/FileHelper.h"
#include "core/files/PathTool.h"
#include "core/log/LogUtil.h"
#include "core/util/CommonHelper.h"

#include "platform/Platform.h"

#include <chrono>
#include <filesystem>
#include <system_error>

namespace m3 {

namespace {

constexpr const char* kUploadKey = "AutoUploadArchive";

// Whole Unix seconds, as the archive's timestamps are kept.
std::int64_t unixSeconds(plat::UtcTime t) {
    return std::chrono::duration_cast<std::chrono::seconds>(t.time_since_epoch()).count();
}

bool developerSwitchesOn() {
    const GameConfig* config = GameConfig::TryCurrent();
    return config && config->IsDebugServer();
}

// Writes text over path through a flushed temporary file, keeping the previous file as path.bak.
plat::Result<> writeArchive(const std::string& path, const std::string& text) {
    std::error_code ec;
    if (std::filesystem::is_regular_file(path, ec)) {
        plat::Result<std::optional<std::string>> old = FileHelper::ReadStringFromFile(path);
        if (old.ok() && old.value() && !old.value()->empty()) {
            plat::Result<> kept = FileHelper::WriteStringToFile(path + ".bak", *old.value());
            if (!kept.ok()) return kept;
        }
    }
    return FileHelper::WriteStringToFile(path, text);
}

}  // namespace

void UserDataManager::awake() {
    SingletonBehaviour<UserDataManager>::awake();
    if (GameManager* game = GameManager::instance()) {
        game->AddHandleOnResume(GameManager::LifeCircleCallback::bind(*this, "UserDataManager.OnResume", [] {
            if (LogUtil::CanShowLog()) LogUtil::Log("OnResume --- UserDataManager");
        }));
    }
    platform().calls().invokeRepeating(*this, kUploadKey, 1.0, 60.0, [this] { AutoUpload(); });
    // After-load steps in their order: the lives hand-off first, then the notification gold and
    // default-name checks.
    InstallEnergy(EnergyDataManager::Instance());
    AddRecordChecksAfterLoad();
}

NewPlayerDefaults UserDataManager::DefaultsFromTables() {
    NewPlayerDefaults d;
    const auto global = &ConfigUtil::GlobalValue;
    d.initGold = global("InitGoldCount");
    d.maxEnergy = global("MaxEnergyCount");
    d.defaultName = global("UserDefaultName");
    // The two regional channels name new players in their own language.
    if (const ChannelSettings* channels = ChannelSettings::Instance()) {
        if (channels->CurrentChannelType == EChannelType::China ||
            channels->CurrentChannelType == EChannelType::WeChatMiniGame)
            d.defaultName = std::string(kRegionalDefaultName);
    }
    d.initProps = CommonHelper::ConvertAwards<Award>(global("InitProp"), TableItemCatalog());
    for (const ConfigHead& row : ConfigUtil::ConfigHeadData())
        d.heads.push_back({row.Id, row.LevelUnlock, row.EventUnlock});
    return d;
}

NewPlayerDefaults UserDataManager::Defaults() const {
    return defaults_ ? defaults_() : DefaultsFromTables();
}

std::int64_t UserDataManager::ServerNow() const {
    return serverNow_ ? serverNow_() : unixSeconds(platform().time().utcNow());
}

// ---- Loading ----

std::optional<UserData> UserDataManager::ReadArchiveFile(const std::string& path, bool moveAsideIfBad) {
    std::error_code ec;
    if (std::filesystem::exists(path, ec) && !std::filesystem::is_regular_file(path, ec)) {
        LogUtil::LogError("LoadUserData: the archive is not a regular file");
        return std::nullopt;
    }
    if (std::filesystem::file_size(path, ec) > kMaxArchiveBytes && !ec) {
        LogUtil::LogError("LoadUserData: the archive is larger than " + std::to_string(kMaxArchiveBytes) +
                          " bytes");
    } else {
        plat::Result<std::optional<std::string>> text = FileHelper::ReadStringFromFile(path);
        if (!text.ok() || !text.value() || text.value()->empty()) return std::nullopt;
        std::string error;
        std::optional<UserData> record = UserData::FromArchiveText(*text.value(), &error);
        if (record) return record;
        LogUtil::LogError("LoadUserData: the archive does not read: " + LogUtil::ShortText(error, 200));
    }
    if (moveAsideIfBad) {
        const std::string aside = path + ".unreadable-" + std::to_string(ServerNow());
        std::filesystem::rename(path, aside, ec);
        LogUtil::LogError(ec ? "LoadUserData: the unreadable archive could not be moved aside: " +
                                   ec.message()
                             : "LoadUserData: the unreadable archive was kept as " + aside);
    }
    return std::nullopt;
}

plat::Task UserDataManager::AsyncInit() {
    if (LogUtil::CanShowLog()) LogUtil::Log("LoadUserData!!!");
    const std::string path = PathTool::UserDataPath();
    plat::Result<std::optional<std::string>> text = FileHelper::ReadStringFromFile(path);
    const bool empty = !text.ok() || !text.value() || text.value()->empty();
    std::error_code ec;
    const bool backupExists = std::filesystem::is_regular_file(path + ".bak", ec);
    if (empty && !backupExists) {
        LogUtil::LogWarning("客户端存档为空!!!!!");
        if (LogUtil::CanShowLog()) LogUtil::Log("LoadUserData,没有用户数据，新建用户数据");
        CreateNewUserData("");
        co_return;
    }
    if (!empty && LogUtil::CanShowLog()) LogUtil::Log("获取本地存档!archive = " + *text.value());
    auto result = std::make_shared<std::optional<UserData>>();
    auto failed = std::make_shared<bool>(false);
    Loom* loom = Loom::Instance();
    const std::string content = empty ? std::string() : *text.value();
    auto parse = [content, result, failed] {
        if (content.empty()) return;
        std::string error;
        *result = UserData::FromArchiveText(content, &error);
        *failed = !*result;
    };
    if (loom)
        co_await loom->RunWorkThreadThenMainThread(parse);
    else
        parse();
    std::optional<UserData> record = std::move(*result);
    if (!record) {
        if (*failed) {
            LogUtil::LogError("LoadUserData: the archive does not read");
            const std::string aside = path + ".unreadable-" + std::to_string(ServerNow());
            std::filesystem::rename(path, aside, ec);
            LogUtil::LogError(ec ? "LoadUserData: the unreadable archive could not be moved aside: " +
                                       ec.message()
                                 : "LoadUserData: the unreadable archive was kept as " + aside);
        }
        record = ReadArchiveFile(path + ".bak", false);
        if (record) LogUtil::LogWarning("LoadUserData: the backup archive was read");
    }
    if (record) record->DoLevelDatasCheck();
    LoadUserData(std::move(record), false);
    co_await plat::nextFrame();
}

void UserDataManager::LoadUserData() {
    const std::string path = PathTool::UserDataPath();
    std::optional<UserData> record = ReadArchiveFile(path, true);
    if (!record) record = ReadArchiveFile(path + ".bak", false);
    if (record) record->DoLevelDatasCheck();
    LoadUserData(std::move(record), false);
}

void UserDataManager::LoadUserData(std::optional<UserData> record, bool save) {
    if (LogUtil::CanShowLog()) LogUtil::LogFormat("LoadUserData,save = {0}", save);
    if (!record) {
        LogUtil::LogError("加载用户数据失败，data为空!");
        return;
    }
    userData_ = std::move(*record);
    userData_.DoUserNewDataCheck(Defaults().heads);
    userData_.DoNewActivityInfoCheck();
    if (LogUtil::CanShowLog()) LogUtil::Log("OnUserDataLoaded!!!");
    for (const AfterLoadStep& step : afterLoad_) step(userData_);
    if (save) SetUserDataDirtyAll();
}

void UserDataManager::CreateNewUserData(const std::string& userId) {
    if (LogUtil::CanShowLog()) LogUtil::Log("CreateNewUserData,userId = " + userId);
    UserData record;
    record.SetDefaultData(Defaults(), unixSeconds(platform().time().utcNow()));
    record.UserId = userId;
    LoadUserData(std::move(record), true);
}

// ---- Changes, text, ids ----

void UserDataManager::SetUserDataDirtyAll() {
    _userDataDirtyAll = true;
    ++changeCount_;
    _lastArchieveChangeTimeStamp = ServerNow();
}

std::string UserDataManager::GetArchiveRealTime(bool /*forceConvert*/) {
    userData_.DoOldActivityInfoCheck();
    std::string text = userData_.ToArchiveText();
    if (text.empty()) LogUtil::LogError("GetArchiveRealTime error,archive is empty!");
    return text;
}

void UserDataManager::SetUserId(const std::string& userId) {
    if (LogUtil::CanShowLog()) LogUtil::Log("设置用户Id:" + userId);
    if (userData_.UserId != userId) {
        userData_.UserId = userId;
        SetUserDataDirtyAll();
    }
}

void UserDataManager::SetServerUserDataJsonObject(const std::string& archive) {
    if (LogUtil::CanShowLog()) LogUtil::Log("SetServerUserDataJsonObject,archive = " + archive);
}

void UserDataManager::DeleteArchive() {
    if (!developerSwitchesOn()) {
        LogUtil::LogError("DeleteArchive: only on the debug server type");
        return;
    }
    CreateNewUserData(userData_.UserId.value_or(""));
    UploadNow();
}

void UserDataManager::DeleteArchiveAndUseServerUserId() {
    if (!developerSwitchesOn()) {
        LogUtil::LogError("DeleteArchiveAndUseServerUserId: only on the debug server type");
        return;
    }
    CreateNewUserData(uploader_ ? uploader_->ServerUserId() : "");
    UploadNow();
}

void UserDataManager::OnActivityListLoaded() {
    if (LogUtil::CanShowLog()) LogUtil::Log("UserDataManager_Activity--OnActivityListLoaded!!!");
}

// ---- Event records ----

UserActivityInfo* UserDataManager::GetUserActivityInfo(std::int32_t type) const {
    return userData_.ActivityInfos.Find(type);
}

UserActivityInfo* UserDataManager::GetUserActivityInfo(std::int32_t type, std::int32_t cycling) const {
    UserActivityInfo* info = GetUserActivityInfo(type);
    return info && info->cycling == cycling ? info : nullptr;
}

void UserDataManager::SetUserActivityInfo(std::int32_t type, std::unique_ptr<UserActivityInfo> info) {
    userData_.ActivityInfos.Set(type, std::move(info));
    if (LogUtil::CanShowLog()) LogUtil::LogFormat("SetUserActivityInfo,type = {0}", type);
    SetUserDataDirtyBase();
}

// ---- Saving ----

void UserDataManager::lateUpdate() {
    SaveIfDirty();
}

void UserDataManager::SaveIfDirty() {
    if (!_userDataDirtyAll || saving_) return;
    if (retryAt_ >= 0.0 && platform().time().realtimeSinceStartup() < retryAt_) return;
    _userDataDirtyAll = false;
    userData_.DoOldActivityInfoCheck();
    auto copy = std::make_shared<UserData>(userData_);  // consistent: taken on the main thread
    auto outcome = std::make_shared<plat::Result<>>(plat::Result<>{});
    const std::string path = PathTool::UserDataPath();
    auto work = [copy, outcome, path] {
        try {
            const std::string text = copy->ToArchiveText();
            if (text.empty()) {
                LogUtil::LogError("SaveArchive error,archive is empty!");
                return;
            }
            *outcome = writeArchive(path, text);
        } catch (const std::exception& e) {  // the main-thread step must run for the next save
            *outcome = plat::makeError(std::string("the archive text could not be made: ") + e.what());
        }
    };
    auto done = [this, outcome] {
        saving_ = false;
        if (outcome->ok()) {
            retryAt_ = -1.0;
            return;
        }
        LogUtil::LogError("SaveArchive error," + outcome->error());
        _userDataDirtyAll = true;  // written again a second later
        retryAt_ = platform().time().realtimeSinceStartup() + kSaveRetrySeconds;
    };
    saving_ = true;
    if (Loom* loom = Loom::Instance()) {
        loom->RunWorkThreadThenMainThread(*this, work, done);
    } else {
        work();
        done();
    }
}

// ---- Upload ----

void UserDataManager::AutoUpload() {
    if (!uploader_ || !uploader_->IsLogin() || uploading_) return;
    if (changeCount_ <= uploadedChange_) return;
    UploadNow();
}

void UserDataManager::UploadNow() {
    if (!uploader_ || uploading_) return;
    uploading_ = true;
    _lastArchieveUploadTimeStamp = ServerNow();
    const std::uint64_t sending = changeCount_;
    userData_.DoOldActivityInfoCheck();
    auto copy = std::make_shared<UserData>(userData_);
    auto text = std::make_shared<std::string>();
    auto work = [copy, text] {
        try {
            *text = copy->ToArchiveText();
        } catch (const std::exception&) {
            text->clear();  // reported as an empty archive on the main thread
        }
    };
    plat::Ref<UserDataManager> self(*this);
    auto send = [self, text, sending] {
        UserDataManager* manager = self.get();
        if (!manager) return;
        if (text->empty()) {
            LogUtil::LogError("AutoUploadArchive error,archive is empty!");
            manager->uploading_ = false;
            return;
        }
        manager->uploader_->RequestUploadArchive(*text, [self, sending](bool acknowledged) {
            UserDataManager* m = self.get();
            if (!m) return;
            m->uploading_ = false;
            if (acknowledged && sending > m->uploadedChange_) m->uploadedChange_ = sending;
        });
    };
    if (Loom* loom = Loom::Instance()) {
        loom->RunWorkThreadThenMainThread(*this, work, send);
    } else {
        work();
        send();
    }
}

}  // namespace m3
