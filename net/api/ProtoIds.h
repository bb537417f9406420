#pragma once

// The request ids of the game server: each id is a key of the router's map and selects the
// address its requests go to; it is never part of a request's JSON. The table gives each id's
// request and reply records and how its sender sends it. "websocket" is a further router key,
// the team socket's address.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace m3 {

// How a sender sets one flag: always, never, as its own caller asks; or there is no sender.
enum class EProtoFlag : std::uint8_t { Yes = 0, No = 1, Caller = 2, NoSender = 3 };

struct ProtoIdInfo {
    std::string_view Id;
    std::string_view Request;  // the request record(s)
    std::string_view Reply;    // the reply record(s)
    EProtoFlag Queued;
    EProtoFlag Spinner;
    EProtoFlag Tips;
};

inline constexpr std::string_view kWebSocketRouterKey = "websocket";

namespace proto_ids_detail {
constexpr EProtoFlag Y = EProtoFlag::Yes;
constexpr EProtoFlag N = EProtoFlag::No;
constexpr EProtoFlag C = EProtoFlag::Caller;
constexpr EProtoFlag S = EProtoFlag::NoSender;
}  // namespace proto_ids_detail

// clang-format off
inline constexpr auto kProtoIds = [] {
    using namespace proto_ids_detail;
    return std::array{
        ProtoIdInfo{"GetRouter", "Proto_GetRouterReq", "Proto_GetRouterResp", Y, N, N},
        ProtoIdInfo{"login", "Proto_LoginReq", "Proto_LoginResp", Y, C, C},
        ProtoIdInfo{"hot_update_check", "Proto_UpdateABReq", "Proto_UpdateABResp", S, S, S},
        ProtoIdInfo{"fix_archive_conflict", "Proto_ResolveConflictReq", "Proto_ResolveConflictResp", N, Y, Y},
        ProtoIdInfo{"upload_archive", "Proto_UploadArchiveReq", "Proto_UploadArchiveResp", C, C, C},
        ProtoIdInfo{"get_server_timestamp", "Proto_ServerTimeReq", "Proto_ServerTimeResp", N, N, N},
        ProtoIdInfo{"sync_award_payback", "Proto_AwardSyncReq", "Proto_AwardSyncResp", Y, N, N},
        ProtoIdInfo{"get_email", "Proto_GetEmailReq", "Proto_GetEmailResp", N, N, N},
        // Energy mails: queued, no callback; opened by the player: unqueued with spinner and tips.
        ProtoIdInfo{"open_email", "Proto_OpenemailReq", "Proto_OpenemailResp", C, C, C},
        ProtoIdInfo{"get_lv_rank", "Proto_RankInfoReq", "RankListData", N, N, N},
        ProtoIdInfo{"daily_award_get_info", "Proto_GetDailySignReq", "Proto_GetDailySignResp", Y, N, N},
        ProtoIdInfo{"daily_award_claim", "Proto_GetDailySignAwardReq", "Proto_GetDailySignAwardResp", Y, N, N},
        ProtoIdInfo{"cdkey", "Proto_ExchangeCDKeyReq", "Proto_ExchangeCDKeyResp", N, Y, Y},
        ProtoIdInfo{"update_user_info", "Proto_UpdateUserInfoReq", "Proto_UpdateUserInfoResp", N, N, N},
        ProtoIdInfo{"get_sms_code", "Proto_PhoneNumberLoginReq", "Proto_PhoneNumberLoginResp", N, Y, Y},
        ProtoIdInfo{"delete_account", "Proto_DeleteAccountReq", "Proto_DeleteAccountResp", N, Y, N},
        ProtoIdInfo{"id_auth", "Proto_GetAntiAddctionReq", "Proto_GetAntiAddctionResp", Y, Y, N},
        ProtoIdInfo{"set_name", "Proto_SetNameReq", "Proto_SetNameResp", S, S, S},
        ProtoIdInfo{"wechat_auth", "Proto_GetWXLoginCodeReq", "Proto_GetWXLoginCodeResp", S, S, S},
        // The server event records; cached as well.
        ProtoIdInfo{"background_log", "the server event records", "ProtoResponseBase", Y, N, N},
        ProtoIdInfo{"everyday_task_awards_claim", "Proto_ClaimAwardReq", "Proto_ClaimAwardResp", N, Y, Y},
        ProtoIdInfo{"everyday_task_update_task", "Proto_UpdateTaskReq", "Proto_UpdateTaskResp", S, S, S},
        ProtoIdInfo{"everyday_task_activeness_claim", "Proto_ClaimActivenessReq", "Proto_ClaimActivenessResp", S, S, S},
        ProtoIdInfo{"noob_awards", "Proto_NoobBoxLevelReq, Proto_NoobBoxGetAwardReq", "Proto_NoobBoxLevelResp, Proto_NoobBoxGetAwardResp", S, S, S},
        ProtoIdInfo{"noob_task", "Proto_NoobTaskLevelReq, Proto_NoobTaskGetAwardReq", "Proto_NoobTaskLevelResp, Proto_NoobTaskGetAwardResp", S, S, S},
        ProtoIdInfo{"get_valid_activity", "Proto_ActivityListReq", "Proto_ActivityListResp", Y, N, N},
        ProtoIdInfo{"battlepass", "Proto_BattlePassActivityReq", "Proto_BattlePassActivityResp", Y, N, N},
        ProtoIdInfo{"battle_collection", "Proto_CollectionActivityReq", "Proto_CollectionActivityResp", S, S, S},
        ProtoIdInfo{"limitgift", "Proto_ChristmasGiftUpdateReq", "Proto_ChristmasUpdateResp", S, S, S},
        ProtoIdInfo{"new_medal_game", "Proto_MedalActivityReq", "Proto_MedalActivityResp", Y, N, N},
        ProtoIdInfo{"one_hour_game", "Proto_AnHourPKActivityReq", "Proto_AnHourPKActivityResp", Y, N, N},
        ProtoIdInfo{"speedrace", "Proto_SpeedRaceActivityReq", "Proto_SpeedRaceActivityResp", Y, N, N},
        ProtoIdInfo{"endless_mode", "Proto_EndlessModeActivityReq", "Proto_EndlessModeActivityResp", Y, N, N},
        ProtoIdInfo{"new_collection", "Proto_TeamCollectionActivityReq", "Proto_TeamCollectionActivityResp", Y, N, N},
        ProtoIdInfo{"get_game_switch", "Proto_ShopMaxLevelReq", "Proto_ShopMaxLevelResp", Y, N, N},
        ProtoIdInfo{"video_award", "Proto_AdsAwardReq", "Proto_AdsAwardResp", N, Y, Y},
        ProtoIdInfo{"get_shop_info", "Proto_ShopReq", "Proto_ShopResp", S, S, S},
        ProtoIdInfo{"get_shop_info_client", "Proto_ShopClientInfoReq", "Proto_ShopClientInfoResp", S, S, S},
        ProtoIdInfo{"spin2_info", "Proto_WheelInfoReq", "Proto_WheelInfoResp", S, S, S},
        ProtoIdInfo{"spin2", "Proto_GetWheelAwardReq", "Proto_GetWheelAwardResp", S, S, S},
        ProtoIdInfo{"noob_limit_time_purchase_gift", "Proto_FreeGiftStartReq", "Proto_FreeGiftStartResp", S, S, S},
        ProtoIdInfo{"verify_purchase", "Proto_VerifyPurchaseReq", "Proto_VerifyPurchaseResp", N, Y, N},
        ProtoIdInfo{"subscription", "Proto_GetSubscriptionReq", "Proto_GetSubscriptionResp", N, Y, N},
        ProtoIdInfo{"get_dlc_info", "Proto_GetDLCInfoReq, Proto_UpdateDLCReq", "Proto_GetDLCInfoResp, Proto_UpdateDLCResp", Y, N, N},
    };
}();
// clang-format on

// The table's row of an id; none for an id outside it.
constexpr std::optional<ProtoIdInfo> FindProtoId(std::string_view id) {
    for (const ProtoIdInfo& info : kProtoIds)
        if (info.Id == id) return info;
    return std::nullopt;
}

}  // namespace m3
