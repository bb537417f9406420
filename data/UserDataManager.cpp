#include "data/UserDataManager.h"

#include "data/ConfigUtil.h"
#include "data/ServerTimeManager.h"
#include "data/TableItemCatalog.h"

#include "core/app/GameManager.h"
#include "core/app/Loom.h"
#include "core/config/ChannelSettings.h"
#include "core/config/GameConfig.h"
#include "core/files/FileHelper.h"
#include "core/files/PathTool.h"
#include "core/json/JsonHelper.h"
#include "core/log/LogUtil.h"
#include "core/storage/AdvertKeys.h"
#include "core/util/CommonHelper.h"

#include "platform/Platform.h"
#include "platform/storage/Files.h"

#include <chrono>
#include <filesystem>
#include <system_error>

namespace m3 {

namespace {

constexpr const char* kUploadKey = "AutoUploadArchive";
constexpr std::size_t kLoggedArchiveChars = 64;

// Whole Unix seconds, as the archive's timestamps are kept.
std::int64_t unixSeconds(plat::UtcTime t) {
    return std::chrono::duration_cast<std::chrono::seconds>(t.time_since_epoch()).count();
}

bool developerSwitchesOn() {
    const GameConfig* config = GameConfig::TryCurrent();
    return config && config->IsDebugServer();
}

// A name beside path that nothing holds yet: a file moved aside never replaces an earlier one.
std::string freshAsideName(const std::string& path, std::int64_t stamp) {
    const std::string base = path + ".unreadable-" + std::to_string(stamp);
    std::error_code ec;
    std::string name = base;
    for (int n = 1; std::filesystem::symlink_status(name, ec).type() != std::filesystem::file_type::not_found;
         ++n) {
        name = base + "-" + std::to_string(n);
    }
    return name;
}

}  // namespace

ArchiveRead UserDataManager::ReadArchive(const std::string& path) {
    ArchiveRead read;
    plat::Result<std::string> bytes = plat::FileReader::read(path, &read.fault);
    if (bytes) {
        read.text = std::move(bytes.value());
        read.kind = read.text.empty() ? ArchiveRead::Kind::Missing : ArchiveRead::Kind::Text;
        return read;
    }
    if (read.fault == plat::ReadFault::Missing) return read;
    read.kind = ArchiveRead::Kind::Fault;
    read.error = bytes.error();
    return read;
}

ArchiveSave UserDataManager::WriteArchive(const std::string& path, const std::string& text) {
    ArchiveSave save;
    const auto fail = [&](EArchiveHold hold, std::string error) {
        save.ok = false;
        save.hold = hold;
        save.error = std::move(error);
        return save;
    };
    if (text.size() > UserDataManager::MaxArchiveBytes())
        return fail(EArchiveHold::TooLarge, "the archive text is larger than the " +
                                                std::to_string(UserDataManager::MaxArchiveBytes()) +
                                                "-byte read limit; the file on disk is kept");
    // The old archive becomes the backup; one that cannot be read is never written over.
    const ArchiveRead old = ReadArchive(path);
    if (old.kind == ArchiveRead::Kind::Fault) {
        const EArchiveHold hold = old.fault == plat::ReadFault::NotRegular ? EArchiveHold::NotAFile
                                  : old.fault == plat::ReadFault::TooLarge ? EArchiveHold::TooLarge
                                                                           : EArchiveHold::Unreadable;
        return fail(hold, "the archive on disk cannot be read, so it is not replaced: " + old.error);
    }
    if (old.kind == ArchiveRead::Kind::Text) {
        plat::Result<> kept = FileHelper::WriteStringToFile(path + ".bak", old.text);
        if (!kept.ok()) return fail(EArchiveHold::None, kept.error());
    }
    plat::Result<> written = FileHelper::WriteStringToFile(path, text);
    if (!written.ok()) return fail(EArchiveHold::None, written.error());
    return save;
}

void UserDataManager::awake() {
    SingletonBehaviour<UserDataManager>::awake();
    if (GameManager* game = GameManager::instance()) {
        game->AddHandleOnResume(GameManager::LifeCircleCallback::bind(*this, "UserDataManager.OnResume", [] {
            if (LogUtil::CanShowLog()) LogUtil::Log("OnResume --- UserDataManager");
        }));
    }
    platform().calls().invokeRepeating(*this, kUploadKey, 1.0, 60.0, [this] { AutoUpload(); });
    // The process may end soon after a pause or a quit, before another frame: write at once.
    if (GameManager* game = GameManager::instance()) {
        game->AddHandleOnPause(
            GameManager::LifeCircleCallback::bind(*this, "UserDataManager.OnPause", [this] { SaveNow(); }));
        game->AddHandleOnQuit(
            GameManager::LifeCircleCallback::bind(*this, "UserDataManager.OnQuit", [this] { SaveNow(); }));
    }
    // After-load steps in their order: the lives hand-off first, then the notification gold and
    // default-name checks.
    InstallEnergy(EnergyDataManager::Instance());
    AddRecordChecksAfterLoad();
    // Left by an earlier run: only the first record this run adopts settles them (a later one may
    // follow a level started in this run).
    AddAfterLoadStep([this](UserData&) {
        if (firstRecordSettled_) return;
        firstRecordSettled_ = true;
        TakeStaleBattleLife();
        TakeSettingsStarGiftIndex();
    });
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
    if (serverNow_) return serverNow_();
    if (const auto server = ServerTimeManager::AnsweredSeconds()) return *server;
    return unixSeconds(platform().time().utcNow());
}

// ---- Loading ----

namespace {

EArchiveHold holdFor(plat::ReadFault fault) {
    switch (fault) {
        case plat::ReadFault::NotRegular: return EArchiveHold::NotAFile;
        case plat::ReadFault::TooLarge: return EArchiveHold::TooLarge;
        default: return EArchiveHold::Unreadable;
    }
}

}  // namespace

void UserDataManager::HoldArchive(EArchiveHold hold, const std::string& why) {
    if (hold == EArchiveHold::None || hold_ != EArchiveHold::None) return;  // told once
    hold_ = hold;
    LogUtil::LogError("UserData: the archive " + archivePath_ + " is left as it is (" + why +
                      "); this run's progress is kept in memory only");
}

std::string UserDataManager::MoveAside(const std::string& path) {
    const std::string aside = freshAsideName(path, ServerNow());
    std::error_code ec;
    std::filesystem::rename(path, aside, ec);
    if (ec) {
        HoldArchive(EArchiveHold::NotMovedAside,
                    "the unreadable archive could not be moved aside: " + ec.message());
        return {};
    }
    LogUtil::LogError("LoadUserData: the unreadable archive was kept as " + aside);
    return aside;
}

std::optional<UserData> UserDataManager::ParseOrMoveAside(const std::string& path, const ArchiveRead& read) {
    if (read.kind == ArchiveRead::Kind::Fault) {
        HoldArchive(holdFor(read.fault), read.error);
        return std::nullopt;
    }
    if (read.kind == ArchiveRead::Kind::Missing) return std::nullopt;
    std::string error;
    std::optional<UserData> record = UserData::FromArchiveText(read.text, &error);
    if (record) return record;
    LogUtil::LogError("LoadUserData: the archive " + path +
                      " does not read: " + LogUtil::ShortText(error, 200));
    MoveAside(path);
    return std::nullopt;
}

void UserDataManager::AdoptLoaded(std::optional<UserData> record, const ArchiveRead& main, bool startUp) {
    if (!record) {
        // A main archive that is gone or did not parse is replaced by its backup; one the reader
        // refused is held in memory instead of being written over.
        const std::string backup = archivePath_ + ".bak";
        const ArchiveRead read = ReadArchive(backup);
        record = ParseOrMoveAside(backup, read);
        if (record) LogUtil::LogWarning("LoadUserData: the backup archive was read");
    }
    if (!record && IsArchiveHeld()) {
        // At start a player for this run, written nowhere; a reload keeps the live record.
        if (startUp)
            CreateNewUserData("");
        else
            LoadUserData(std::nullopt, false);
        return;
    }
    if (!record && main.kind == ArchiveRead::Kind::Missing) {
        LogUtil::LogWarning("客户端存档为空!!!!!");
        if (LogUtil::CanShowLog()) LogUtil::Log("LoadUserData,没有用户数据，新建用户数据");
        CreateNewUserData("");
        return;
    }
    if (record) record->DoLevelDatasCheck();
    LoadUserData(std::move(record), false);
}

plat::Task UserDataManager::AsyncInit() {
    if (LogUtil::CanShowLog()) LogUtil::Log("LoadUserData!!!");
    archivePath_ = PathTool::UserDataPath();
    hold_ = EArchiveHold::None;
    RemoveKilledSaves();
    ArchiveRead read = ReadArchive(archivePath_);
    // A read error is not a missing file: the file is left alone and read again a few frames on.
    for (int attempt = 1; read.kind == ArchiveRead::Kind::Fault && read.fault == plat::ReadFault::Io &&
                          attempt < kArchiveReadAttempts;
         ++attempt) {
        co_await plat::nextFrame();
        read = ReadArchive(archivePath_);
    }
    // The archive may be megabytes: the log gets its size and its first characters only.
    if (read.kind == ArchiveRead::Kind::Text && LogUtil::CanShowLog())
        LogUtil::Log("获取本地存档!archive = " + LogUtil::ShortText(read.text, kLoggedArchiveChars) + " (" +
                     std::to_string(read.text.size()) + " bytes)");
    auto result = std::make_shared<std::optional<UserData>>();
    auto error = std::make_shared<std::string>();
    if (read.kind == ArchiveRead::Kind::Text) {
        Loom* loom = Loom::Instance();
        // Quitting while a large archive is parsed stops the parse rather than waiting for it; the
        // file is left as it is.
        auto parse = [text = std::make_shared<std::string>(std::move(read.text)), result, error,
                      stop = loom ? loom->StopRequested() : std::function<bool()>()] {
            *result = UserData::FromArchiveText(*text, error.get(), stop);
        };
        if (loom)
            co_await loom->RunWorkThreadThenMainThread(parse);
        else
            parse();
        if (!*result && *error == JsonHelper::kStoppedError) co_return;  // quitting: the file stays
        if (!*result) {
            LogUtil::LogError("LoadUserData: the archive " + archivePath_ +
                              " does not read: " + LogUtil::ShortText(*error, 200));
            MoveAside(archivePath_);
        }
    } else if (read.kind == ArchiveRead::Kind::Fault) {
        HoldArchive(holdFor(read.fault), read.error);
    }
    AdoptLoaded(std::move(*result), read, true);
    co_await plat::nextFrame();
}

void UserDataManager::RemoveKilledSaves() {
    // A save the process was killed in leaves its temporary file; none is being written here.
    if (archivePath_.empty() || saving_) return;
    // The backup is written the same way, just before the archive.
    const int removed = plat::Files::removeStaleTemporaries(archivePath_) +
                        plat::Files::removeStaleTemporaries(archivePath_ + ".bak");
    if (removed > 0)
        LogUtil::LogWarning("LoadUserData: " + std::to_string(removed) +
                            " unfinished archive writes removed");
}

void UserDataManager::LoadUserData() {
    if (archivePath_.empty()) archivePath_ = PathTool::UserDataPath();
    hold_ = EArchiveHold::None;
    RemoveKilledSaves();
    ArchiveRead read = ReadArchive(archivePath_);
    for (int attempt = 1; read.kind == ArchiveRead::Kind::Fault && read.fault == plat::ReadFault::Io &&
                          attempt < kArchiveReadAttempts;
         ++attempt) {
        read = ReadArchive(archivePath_);
    }
    std::optional<UserData> record = ParseOrMoveAside(archivePath_, read);
    AdoptLoaded(std::move(record), read, false);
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
    DropMisshapenGemSweeper();
    if (LogUtil::CanShowLog()) LogUtil::Log("OnUserDataLoaded!!!");
    for (const AfterLoadStep& step : afterLoad_) step(userData_);
    if (save) SetUserDataDirtyAll();
}

void UserDataManager::CreateNewUserData(const std::string& userId) {
    if (LogUtil::CanShowLog()) LogUtil::Log("CreateNewUserData,userId = " + userId);
    UserData record;
    record.SetDefaultData(Defaults(), ServerNow());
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
    // The archive is the player's own data: its size only.
    if (LogUtil::CanShowLog())
        LogUtil::Log("SetServerUserDataJsonObject,archive of " + std::to_string(archive.size()) + " bytes");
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

void UserDataManager::LogMissingEventRecord(std::string_view setter) {
    LogUtil::LogError(std::string(setter) + ": no record");
}

// ---- Saving ----

void UserDataManager::lateUpdate() {
    SaveIfDirty();
}

void UserDataManager::onDestroy() {
    SaveNow();
}

ArchiveSave UserDataManager::WriteCopy(ArchiveWriter& writer, const std::string& path, const UserData& copy,
                                       std::uint64_t sequence) {
    ArchiveSave save;
    try {
        const std::string text = copy.ToArchiveText();
        if (text.empty()) {
            LogUtil::LogError("SaveArchive error,archive is empty!");
            return save;
        }
        // One writer at a time, and never an older copy over a newer one.
        std::lock_guard lock(writer.mutex);
        if (sequence <= writer.written) return save;
        save = WriteArchive(path, text);
        if (save.ok) writer.written = sequence;
    } catch (const std::exception& e) {  // the main-thread step must run for the next save
        save.ok = false;
        save.error = std::string("the archive text could not be made: ") + e.what();
    }
    return save;
}

void UserDataManager::AfterSave(const ArchiveSave& save) {
    if (save.ok) {
        retryAt_ = -1.0;
        unreadSaves_ = 0;
        if (starGiftIndexTaken_) {
            starGiftIndexTaken_ = false;
            AdvertKeys::DeleteBattleAddStarAdsGiftIndex();  // the archive holds it now
        }
        return;
    }
    _userDataDirtyAll = true;  // the change stays marked
    // A disk error reading the old archive may pass: tried again a few times before holding.
    const bool tryAgain = save.hold == EArchiveHold::Unreadable && ++unreadSaves_ < kArchiveReadAttempts;
    if (save.hold != EArchiveHold::None && !tryAgain) {
        HoldArchive(save.hold, save.error);
        return;
    }
    LogUtil::LogError("SaveArchive error," + save.error);
    retryAt_ = platform().time().realtimeSinceStartup() + kSaveRetrySeconds;  // written again later
}

void UserDataManager::SaveIfDirty() {
    if (!_userDataDirtyAll || saving_ || IsArchiveHeld() || archivePath_.empty()) return;
    if (retryAt_ >= 0.0 && platform().time().realtimeSinceStartup() < retryAt_) return;
    _userDataDirtyAll = false;
    userData_.DoOldActivityInfoCheck();
    inFlight_ = std::make_shared<const UserData>(userData_);  // consistent: taken on the main thread
    inFlightSequence_ = ++saveSequence_;
    auto outcome = std::make_shared<ArchiveSave>();
    auto work = [copy = inFlight_, writer = writer_, sequence = inFlightSequence_, outcome,
                 path = archivePath_] { *outcome = WriteCopy(*writer, path, *copy, sequence); };
    auto done = [this, outcome] {
        saving_ = false;
        inFlight_.reset();
        AfterSave(*outcome);
    };
    saving_ = true;
    if (Loom* loom = Loom::Instance()) {
        loom->RunWorkThreadThenMainThread(*this, work, done);
    } else {
        work();
        done();
    }
}

void UserDataManager::SaveNow() {
    if (IsArchiveHeld() || archivePath_.empty()) return;
    std::shared_ptr<const UserData> copy;
    std::uint64_t sequence = 0;
    if (_userDataDirtyAll) {
        _userDataDirtyAll = false;
        userData_.DoOldActivityInfoCheck();
        copy = std::make_shared<const UserData>(userData_);
        sequence = ++saveSequence_;
    } else if (saving_ && inFlight_) {
        copy = inFlight_;  // the running save, finished here if its worker has not yet
        sequence = inFlightSequence_;
    } else {
        return;
    }
    // Waits for a write under way; a worker that starts later finds its copy already superseded.
    AfterSave(WriteCopy(*writer_, archivePath_, *copy, sequence));
}

// ---- Upload ----

void UserDataManager::AutoUpload() {
    // A run held in memory may be a stand-in player: it must not replace the server's copy.
    if (!uploader_ || !uploader_->IsLogin() || uploading_ || IsArchiveHeld()) return;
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
