#pragma once

// The leaderboard's rows and lists. Sol_RankLevel (the team socket's level list) and
// Sol_RankFriend (the friends by level) show place, head, name, team and level, the player's own
// row in the light colours; Sol_RankStar shows place, head, name and stars. A row with a social
// id asks for that player's picture and shows it when it arrives; every record re-applies the
// whole look, so a reused row never keeps the last record's picture or own-row look.
//
// Main thread only.

#include "team/net/TeamSocketData.h"
#include "team/pages/Sol_TeamBestTeam.h"
#include "team/pages/TeamRows.h"

#include "net/api/RankData.h"

#include "core/app/Message.h"

#include "platform/base/Ref.h"
#include "platform/res/Asset.h"

#include <functional>
#include <string>

namespace m3::plat {
class Image;
class Outline;
class RawImage;
class Shadow;
class Text;
}  // namespace m3::plat

namespace m3 {

class Sol_Prop_Head;

namespace rank_rows {

constexpr float kHeadScale = 0.58f;

// What a row shows of an entry, whichever list it came from.
struct RowLook {
    std::int32_t place = 0;
    bool own = false;
    std::string name;  // as the player typed it; drawn as plain text
    bool pass = false;
    std::int32_t userTag = 0;
    std::string head;
    std::string teamName;
    std::int32_t badge = 0;
    std::int32_t score = 0;
    std::string socialId;
};

RowLook LookOf(const team::UserRankData& entry);
RowLook LookOf(const RankData& entry, bool starScore);

}  // namespace rank_rows

// The parts and look the three rows share; Row is the concrete row, Data its entry.
template <class Row, class Data>
class RankRowOf : public team::TeamRowOf<Row, Data> {
public:
    Data Data_;  // the entry shown
    const rank_rows::RowLook& Look() const { return _look; }
    bool ShowsPicture() const { return _picture != nullptr; }
    void OnRecievePicDownloadOverMsg(const IMessage& message);

    plat::Ref<plat::Node> Tran_Own;  // Tran_My on level rows, Tran_BgLight on the others
    plat::Ref<plat::Text> Txt_Rank;
    plat::Ref<plat::Image> Img_Rank;
    plat::Ref<plat::Node> Tran_Head;
    plat::Ref<plat::Node> Tran_HeadFB;
    plat::Ref<plat::RawImage> RImg_Head;
    plat::Ref<plat::Text> Txt_Name;
    plat::Ref<plat::Node> Tran_Team;
    plat::Ref<plat::Node> Tran_Badge;
    plat::Ref<plat::Image> Img_Badge;
    plat::Ref<plat::Text> Txt_TeamName;
    plat::Ref<plat::Text> Txt_Score;

protected:
    RankRowOf() = default;
    RankRowOf(const RankRowOf& other) : team::TeamRowOf<Row, Data>(other) {}
    void onDestroy() override;

    void Store(const Data& data) override { Data_ = data; }
    void OnLoadedUIObj() override;
    // Shows the look; the level and friend rows also their team and picture request.
    void ShowLook(const rank_rows::RowLook& look, bool withTeam);
    Sol_Prop_Head* LoadHeadInfo(plat::Node* slot, const std::string& headId, const std::string& frame);

private:
    struct Effects {
        plat::Ref<plat::Outline> outline;
        plat::Ref<plat::Shadow> shadow;
    };
    static Effects EffectsOf(plat::Text* text);
    static void Switch(const Effects& effects, bool on);

    rank_rows::RowLook _look;
    plat::AssetPtr _picture;
    Effects _nameFx, _teamFx, _levelFx;
    bool _listening = false;
};

class Sol_RankLevel : public RankRowOf<Sol_RankLevel, team::UserRankData> {
public:
    void UpdateUI() override;
    void OnItemBtnClick();
    void ShowEndlessModeScore();

    std::function<void(Sol_RankLevel&)> ItemClickHandle;
    plat::Ref<plat::Node> Btn_Item;
    plat::Ref<plat::Node> Tran_EndlessModeScore;
    plat::Ref<plat::Node> Img_ScoreBg;
    plat::Ref<plat::Node> Img_MyScoreBg;
    plat::Ref<plat::Text> Txt_EndlessModeScore;

protected:
    void DeclareViews(std::vector<plat::ViewField>& views) override;
    void OnLoadedUIObj() override;
};

class Sol_RankFriend : public RankRowOf<Sol_RankFriend, RankData> {
public:
    void UpdateUI() override;
    void OnItemBtnClick();

    std::function<void(Sol_RankFriend&)> ItemClickHandle;
    plat::Ref<plat::Node> Btn_Item;

protected:
    void DeclareViews(std::vector<plat::ViewField>& views) override;
    void OnLoadedUIObj() override;
};

class Sol_RankStar : public RankRowOf<Sol_RankStar, RankData> {
public:
    void UpdateUI() override;

protected:
    void DeclareViews(std::vector<plat::ViewField>& views) override;
};

class LoopList_Rank_Levels
    : public team::TeamLoopListOf<LoopList_Rank_Levels, team::UserRankData, Sol_RankLevel> {
public:
    static constexpr const char* kRowTemplate = "Sol_RankLevel";
    std::function<void(Sol_RankLevel&)> ItemClickHandle;

protected:
    Sol_RankLevel* CreateItem(plat::Node& parent) override;
};

class LoopList_Rank_Friends : public team::TeamLoopListOf<LoopList_Rank_Friends, RankData, Sol_RankFriend> {
public:
    static constexpr const char* kRowTemplate = "Sol_RankFriend";
    std::function<void(Sol_RankFriend&)> ItemClickHandle;

protected:
    Sol_RankFriend* CreateItem(plat::Node& parent) override;
};

class LoopList_Rank_Stars : public team::TeamLoopListOf<LoopList_Rank_Stars, RankData, Sol_RankStar> {
public:
    static constexpr const char* kRowTemplate = "Sol_RankStar";
};

class LoopList_Rank_Teams
    : public team::TeamLoopListOf<LoopList_Rank_Teams, team::TeamRankData, team::Sol_TeamBestTeam> {
public:
    static constexpr const char* kRowTemplate = "Sol_TeamBestTeam";
    std::function<void(team::Sol_TeamBestTeam&)> ItemClickHandle;

protected:
    team::Sol_TeamBestTeam* CreateItem(plat::Node& parent) override;
};

}  // namespace m3
