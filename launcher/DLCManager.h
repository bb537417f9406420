#pragma once

// DLCManager: the content packs on this device. It keeps the installed-pack record, asks the game
// server where the packs are hosted, reads the host's pack list for this app version, downloads
// the changed assets of every pack the player has reached, checks each one and points the
// resource manager at the downloaded files.
//
// Every asset is checked by size and MD5 (in any case) on a Loom worker: after its download, and
// again for every recorded pack when the record is read at start, so neither a damaged file nor
// the record's own `available` flag makes a pack usable. A completion checks its own asset only;
// a pack is available once every one of its assets has passed, and it then records the server's
// version and version range. Asset names must be plain "dlc_" bundle names, so a pack list cannot
// point a built-in asset at a downloaded file.
//
// Passes that end with failed assets run again by themselves, at most kMaxRetryPasses times in a
// row; the next log-in starts over. Main thread, except the checks, the pack-list decoding and the
// record writes, which run on Loom workers one at a time in the order asked.

#include "launcher/DLCPackInfo.h"

#include "data/TableDlcChapterFacts.h"

#include "core/app/HttpClient.h"
#include "core/app/SingletonBehaviour.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace m3::launcher {

class DLCManager : public SingletonBehaviour<DLCManager>, public DlcPacks {
public:
    static constexpr std::string_view kAssetPrefix = "dlc_";
    static constexpr std::int32_t kAssetTimeoutSeconds = 180;
    static constexpr int kMaxRetryPasses = 3;
    // A pack list beyond these is refused, so a pass's work stays bounded.
    static constexpr std::size_t kMaxPacks = 256;
    static constexpr std::size_t kMaxAssetsPerPack = 512;

    // What the manager reads of the tables and the player; empty members use the game's own.
    struct Facts {
        std::function<std::optional<std::int32_t>(std::string_view alias)> DownloadLevelId;  // none: no row
        std::function<std::int32_t()> MaxUnlockLevelId;
        std::function<void(const std::string& name, const std::string& path)> SetAssetLoadPath;
    };
    void SetFacts(Facts facts);  // before the first pass
    // The key the depot list's signature is checked with; unset: the resource update's shipped key.
    void SetPublicKey(std::string xml) { publicKeyXml_ = std::move(xml); }

    // ---- Operations ----
    void RequestAllDLCInfo();  // after every successful log-in
    void CheckDownloadDlc();   // one download pass
    bool CheckIsDLCAvailable(std::string_view name) const override;
    void CheckDownloadDlc(std::string_view dlcName) override;  // a pass; the pass decides what is due
    // Every asset's file has the asset's size (no MD5 here) and the app version is in range; the
    // first asset that fails is deleted. Only for a pack none of whose files is being downloaded.
    bool CheckDLCPackInfoAvailable(const DLCPackInfo& pack);
    std::string GetDownloadedDlcAssetPath(const DLCPackInfo* pack, const DLCAsset* asset) const;
    void SetDLCAssetLoadPath(const DLCPackInfo& pack, const DLCAsset& asset);
    void SaveDownloadedDLCPacks();

    // ---- State (tests, pages) ----
    const std::vector<DLCPackInfo>& DownloadedDlcPacks() const { return _downloadedDlcPacks; }
    const std::vector<DLCPackInfo>& ServerDlcPacks() const { return _serverDlcPacks; }
    const std::string& ServerDlcBaseUrl() const { return _serverDlcBaseUrl; }
    std::size_t RunningDownloadCount() const { return _dlcAssetRequestContentList.size(); }
    bool IsRecordChecked() const { return recordChecked_; }  // the start check has ended
    bool IsSaving() const { return saving_ || !saveQueue_.empty(); }
    // The host question, the pack list, a pass, a file check or a record write is under way.
    bool IsBusy() const {
        return askingHost_ || fetchingDepot_ || activePasses_ > 0 || !recordChecked_ || IsSaving();
    }

    // "android" on Android, "ios" otherwise; the game configuration's package and version name.
    static std::string PlatformName();

protected:
    void awake() override;

private:
    struct Pass;
    struct Verified {
        std::string alias;
        std::string asset;
        std::string md5;  // lower case
        auto operator<=>(const Verified&) const = default;
    };

    void LoadDownloadedDlcPacks();
    void OnRecordChecked(std::vector<DLCPackInfo> packs, std::vector<Verified> verified);
    void OnReceiveGetDLCInfo(std::int32_t status, bool delivered, const std::string& baseUrl);
    void GetValidDlcs();
    void OnDepotText(std::string text);  // a signed depot list
    std::string PublicKey() const;
    std::vector<DLCAsset> GetNeedDownloadDlcAssetList(const DLCPackInfo* old,
                                                      const DLCPackInfo& server) const;
    void OnAssetDownloaded(const std::shared_ptr<Pass>& pass, const DLCPackInfo& server,
                           const DLCAsset& asset, const HttpClient::ContentPtr& content);
    void OnAssetChecked(const std::shared_ptr<Pass>& pass, const DLCPackInfo& server, const DLCAsset& asset,
                        const HttpClient::ContentPtr& content, bool valid);
    void EndPassIfDone(const std::shared_ptr<Pass>& pass);
    void UpdateDownloadedDlcPackInfo(const DLCPackInfo& server, const DLCAsset& asset);
    void WriteNextRecord();
    void RemoveRunning(const HttpClient::ContentPtr& content);
    std::int32_t DownloadLevelId(std::string_view alias, bool& found) const;
    std::int32_t MaxUnlockLevelId() const;
    static bool IsMiniGame();
    static std::string AppVersion();

    std::vector<DLCPackInfo> _downloadedDlcPacks;
    std::string _serverDlcBaseUrl;
    std::vector<DLCPackInfo> _serverDlcPacks;
    bool _hasRequestDLCInfo = false;
    std::map<std::string, HttpClient::ContentPtr> _dlcAssetRequestContentList;  // by address

    Facts facts_;
    bool recordChecked_ = false;
    bool askingHost_ = false;
    bool fetchingDepot_ = false;
    bool depotDelivered_ = false;
    std::optional<std::string> publicKeyXml_;
    int activePasses_ = 0;
    bool passWaiting_ = false;     // a pass was asked while the record was being checked
    int retryPasses_ = 0;          // passes in a row started by failures
    std::set<Verified> verified_;  // asset files that passed size and MD5 in this run
    std::set<Verified> fetched_;   // keyed by version in alias: downloaded and checked in this run
    std::vector<std::vector<std::uint8_t>> saveQueue_;
    bool saving_ = false;
};

}  // namespace m3::launcher
