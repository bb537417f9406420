#pragma once

// CityMapLayout: where everything of one chapter stands on the city map, in the map content's
// own units (origin at the content's bottom centre, y up). One map picture is 1440 x 1920; picture
// 0 is the bottom picture and carries no buttons, picture i >= 1 carries the levels
// StartLevel + n (i - 1) ... at the chapter detail's slots (relative to the picture's centre).
// Slots past the chapter's end and below its start are computed by floor division, so every level
// id has a position.
//
// Bad data gives a usable map and a log line: a chapter detail without slots, or with fewer slots
// than levels per picture, gets evenly spaced stand-in slots for the missing ones; levels per
// picture below 1 counts as 1 for the layout; the picture count is capped.
//
// Main thread only (it logs).

#include "data/ConfigTables.h"

#include "platform/base/Math.h"

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace m3 {

class CityMapLayout {
public:
    static constexpr float kPictureWidth = 1440.0f;
    static constexpr float kPictureHeight = 1920.0f;
    static constexpr float kTopOffsetNormal = 600.0f;
    static constexpr float kTopOffsetLastChapter = 650.0f;
    static constexpr float kBottomOffset = 580.0f;
    static constexpr float kCollectionBarHeight = 200.0f;
    static constexpr float kEndlessModeHeight = 2435.0f;
    static constexpr int kMaxPictures = 1024;

    struct Chapter {
        std::int32_t Id = 0;
        std::int32_t StartLevel = 1;
        std::int32_t EndLevel = 1;  // already clipped to the game's last level
        bool IsLast = false;
        std::int32_t LevelsPerPicture = 1;   // the art detail's slots per picture
        std::int32_t GatewayLevelsBack = 1;  // the art chapter row's own levels per picture
        std::vector<plat::Vec2> Slots;
    };

    // The chapter shown with the art of artRow (the same row unless a pack chapter lacks its pack).
    static CityMapLayout Make(const ConfigChapter& shown, const ConfigChapter& artRow,
                              std::int32_t maxLevelId, std::int32_t maxChapterId,
                              const std::map<std::string, std::vector<plat::Vec2>>& mapInfos);
    explicit CityMapLayout(Chapter chapter);

    const Chapter& chapter() const { return chapter_; }
    float BottomAreaHeight() const { return chapter_.Id == 1 ? kBottomOffset * 0.75f : kBottomOffset; }
    float TopOffset() const { return chapter_.IsLast ? kTopOffsetLastChapter : kTopOffsetNormal; }

    // The button of any level id: its picture, its slot within it and its content position.
    std::int64_t PictureOf(std::int32_t levelId) const;
    plat::Vec2 SlotOf(std::int32_t levelId) const;
    plat::Vec2 ButtonPos(std::int32_t levelId) const;
    float PictureCentreY(std::int64_t picture) const;

    // The top anchor's height and the number of pictures the chapter takes.
    float AnchorHeight() const;
    int PictureCount() const;
    // The levels picture i carries; {-1, -1} for none.
    std::pair<std::int32_t, std::int32_t> PictureLevels(int picture) const;

    // Levels past the last one to the first slot that is not crowded by the last button (1 unless
    // the last chapter's next slot sits close to it).
    std::int32_t FreeSlotOffset() const;
    float ContentHeight(bool endlessShown, bool collectionBar, float canvasHeight) const;

    // The gateways and the coming-soon marker (offsets from the chapter detail), and the endless panel.
    plat::Vec2 UpGatewayPos(plat::Vec2 offset) const;
    plat::Vec2 DownGatewayPos(plat::Vec2 offset) const;
    plat::Vec2 ComingSoonPos(plat::Vec2 offset) const { return UpGatewayPos(offset); }
    plat::Vec2 EndlessPanelPos() const;

    // The content's y that centres a button at buttonY where it can, never showing past either end
    // of the content; all in the content parent's units (scale: content to parent; halfView: half
    // the viewport's height). The content hangs from the viewport's centre by its bottom edge.
    static float ScrollTarget(float buttonY, float contentHeight, float scale, float halfView);

private:
    bool CloseToLast(plat::Vec2 candidate) const;
    plat::Vec2 StepPastLast() const;

    Chapter chapter_;
};

}  // namespace m3
