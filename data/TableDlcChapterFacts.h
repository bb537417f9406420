#pragma once

// TableDlcChapterFacts: the downloadable-chapter facts CommonHelper reads, answered from the
// global and chapter tables and the live player record; the pack questions go to the download
// manager when one is given (without one no pack is present and nothing is fetched).
// Main thread only.

#include "core/util/CommonHelper.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace m3 {

// The download manager's side of the chapter packs.
class DlcPacks {
public:
    virtual ~DlcPacks() = default;
    virtual bool CheckIsDLCAvailable(std::string_view dlcName) const = 0;  // downloaded and usable
    virtual void CheckDownloadDlc(std::string_view dlcName) = 0;           // queues what is due
};

class TableDlcChapterFacts final : public DlcChapterFacts {
public:
    explicit TableDlcChapterFacts(DlcPacks* packs = nullptr) : packs_(packs) {}  // borrowed

    std::optional<std::string> GlobalValue(std::string_view row) const override;
    // The smallest chapter id whose level range holds the level, for levels up to MaxLevelId;
    // 0 (logged) for a negative level, -1 (logged) for a level in no chapter.
    std::int32_t GetChapterId(std::int32_t levelId) const override;
    // The global row "MaxLevelId", read once; 0 (logged, read again next time) while it is
    // missing or not a whole number.
    std::int32_t MaxLevelId() const override;
    std::int32_t MaxUnlockLevelId() const override;         // 0 without a player record
    std::vector<std::int32_t> ChapterIds() const override;  // in table order
    bool CheckIsDLCAvailable(std::string_view dlcName) const override;
    void CheckDownloadDlc(std::string_view dlcName) override;

private:
    DlcPacks* packs_;
    mutable std::optional<std::int32_t> maxLevelId_;
};

}  // namespace m3
