/*
 * Gives the message bus its names as compile-time string_views, so a sender and a subscriber that
 * use the same constant also use the same text. The names sit in four groups by use, and All
 * repeats them as one array for code that has to walk the whole list. Nothing here runs or holds
 * state. The compiler checks that a constant exists, but not that its text matches its name or
 * that it is listed in All. Each view points at a string literal, so it stays valid for the whole
 * run and owns nothing.
 */
#pragma once

#include <array>
#include <string_view>

namespace m3 {

// DispatcherName: every message name of the message bus. The value is what travels on the bus;
// four values differ from their constant's name and must stay so, since senders and
// subscribers of other builds use the values.
struct DispatcherName {
    // ---- Sent and subscribed. ----
    static constexpr std::string_view SOCKET_LOGIN_SUCCESS = "SOCKET_LOGIN_SUCCESS";
    // This first group runs from here to UPDATE_NOVICEPARTY_ACTIVITY_DATA and holds 131 names,
    // which fill All[0] to All[130]. A name inserted in the group and in All moves every later
    // index up by one, so keep the text of a message and not its index.
    static constexpr std::string_view SOCKET_DISCONNECT = "SOCKET_DISCONNECT";
    static constexpr std::string_view SOCKET_PONG_STATE = "SOCKET_PONG_STATE";
    // BROADCAST_QUIT_TEAM and TEAM_MEMBER_LEAVE are two different texts, as are
    // BROADCAST_JOIN_TEAM and TEAM_MEMBER_JOIN. Code that must react to both messages of a pair
    // has to name both constants.
    static constexpr std::string_view BROADCAST_QUIT_TEAM = "BROADCAST_QUIT_TEAM";
    static constexpr std::string_view BROADCAST_JOIN_TEAM = "BROADCAST_JOIN_TEAM";
    static constexpr std::string_view TEAM_ONLINE_COUNT_CHANGED = "TEAM_ONLINE_COUNT_CHANGED";
    // Not to be mixed up with BROADCAST_TEAM_INFO_UPDATE, which stands in the group without
    // subscribers. Swapping one for the other still compiles, since both are plain string_views.
    static constexpr std::string_view REFRESH_TEAM_INFO = "REFRESH_TEAM_INFO";
    static constexpr std::string_view BROADCAST_MEMBERINFO_CHANGE = "BROADCAST_MEMBERINFO_CHANGE";
    // Four names start with RECIEVE_, this one, the next two and RECIEVE_SYNC_AWARD_EMAIL, and
    // their values have the same letters. String comparison is exact, so text typed by hand with
    // another spelling would be a different message; use the constant.
    static constexpr std::string_view RECIEVE_RECOMMEND_TEAM = "RECIEVE_RECOMMEND_TEAM";
    static constexpr std::string_view RECIEVE_SEARCH_TEAM = "RECIEVE_SEARCH_TEAM";
    static constexpr std::string_view RECIEVE_OTHERTEAM_TEAM = "RECIEVE_OTHERTEAM_TEAM";
    static constexpr std::string_view BROADCAST_MEMBER_KICK = "BROADCAST_MEMBER_KICK";
    static constexpr std::string_view MISSION_COMPLETE = "MISSION_COMPLETE";
    // Name and value both end in FAILD. The value is what travels, so renaming the constant alone
    // changes nothing on the bus, while editing the value cuts off whoever still uses the present
    // text.
    static constexpr std::string_view MISSION_FAILD = "MISSION_FAILD";
    static constexpr std::string_view TEAM_MEMBER_LEAVE = "TEAM_MEMBER_LEAVE";
    static constexpr std::string_view TEAM_MEMBER_JOIN = "TEAM_MEMBER_JOIN";
    // Spelled ENERGY, unlike ENERGE_CHANGE and the INFINITE_ENERGE names. Both spellings occur in
    // this list, so search for both when looking for related messages.
    static constexpr std::string_view TEAM_ENERGY_LIST_UPDATE = "TEAM_ENERGY_LIST_UPDATE";
    static constexpr std::string_view CHAT_DATA_ADDED = "CHAT_DATA_ADDED";
    static constexpr std::string_view CHAT_DATA_REMOVED = "CHAT_DATA_REMOVED";
    static constexpr std::string_view CHAT_DATA_UPDATE = "CHAT_DATA_UPDATE";
    // Differs from CHAT_DATA_UPDATE by the single letter S. The two are separate messages, and a
    // slip between them compiles without a warning.
    static constexpr std::string_view CHAT_DATAS_UPDATE = "CHAT_DATAS_UPDATE";
    static constexpr std::string_view BATTLE_SCORE_UPDATE = "BATTLE_SCORE_UPDATE";
    // Three names here are close: BATTLE_MISSION_UPDATE, BATTLE_SINGLE_MISSION_UPDATE and the same
    // with _NO_FLY. Each has its own text, so subscribing to one of them does not cover the other
    // two.
    static constexpr std::string_view BATTLE_MISSION_UPDATE = "BATTLE_MISSION_UPDATE";
    static constexpr std::string_view BATTLE_SINGLE_MISSION_UPDATE = "BATTLE_SINGLE_MISSION_UPDATE";
    // The text of BATTLE_SINGLE_MISSION_UPDATE is the beginning of this one. Compare whole names:
    // a test on the prefix alone would take this message for the shorter one.
    static constexpr std::string_view BATTLE_SINGLE_MISSION_UPDATE_NO_FLY =
        "BATTLE_SINGLE_MISSION_UPDATE_NO_FLY";
    static constexpr std::string_view BATTLE_SINGLE_MISSION_ADD = "BATTLE_SINGLE_MISSION_ADD";
    static constexpr std::string_view BATTLE_STEP_UPDATE = "BATTLE_STEP_UPDATE";
    static constexpr std::string_view BATTLE_STEP_ADD = "BATTLE_STEP_ADD";
    static constexpr std::string_view BATTLE_REBORN = "BATTLE_REBORN";
    // The three BATTLE_IN_ADS names share a prefix but no common message. There is no constant for
    // the prefix itself, so code that handles all three has to list them.
    static constexpr std::string_view BATTLE_IN_ADS_TRY_GIFT_BOX = "BATTLE_IN_ADS_TRY_GIFT_BOX";
    static constexpr std::string_view BATTLE_IN_ADS_PROP_CHESS_BOARD = "BATTLE_IN_ADS_PROP_CHESS_BOARD";
    static constexpr std::string_view BATTLE_IN_ADS_PROP_ITEM_BAR = "BATTLE_IN_ADS_PROP_ITEM_BAR";
    static constexpr std::string_view BUY_PROP_COMPLETE = "BUY_PROP_COMPLETE";
    static constexpr std::string_view GOLD_CHANGE = "GOLD_CHANGE";
    // All[34] therefore reads ENERGE_CHANGY. Code that sends through the constant and code that
    // uses that text meet on the same message, while the text ENERGE_CHANGE would match nothing in
    // this list.
    static constexpr std::string_view ENERGE_CHANGE = "ENERGE_CHANGY";  // the value differs from the name
    // The START and END messages stand in this group, but INFINITE_ENERGE_PAUSE stands in the one
    // without subscribers. Code that follows these messages to track a state has to subscribe to
    // the pause separately.
    static constexpr std::string_view INFINITE_ENERGE_START = "INFINITE_ENERGE_START";
    static constexpr std::string_view INFINITE_ENERGE_END = "INFINITE_ENERGE_END";
    // This pair has START and END but no PAUSE, unlike the INFINITE_ENERGE names, so code written
    // for one family cannot be copied to the other by changing the middle of the name.
    static constexpr std::string_view INFINITE_PROP_TIME_START = "INFINITE_PROP_TIME_START";
    static constexpr std::string_view INFINITE_PROP_TIME_END = "INFINITE_PROP_TIME_END";
    static constexpr std::string_view GET_GOLD_FLOAT_TIP = "GET_GOLD_FLOAT_TIP";
    static constexpr std::string_view GET_EMAIL_CALLBACK = "GET_EMAIL_CALLBACK";
    static constexpr std::string_view DELETE_EMAIL = "DELETE_EMAIL";
    // Shares the RECIEVE_ beginning with the team names above but is declared here among the
    // e-mail names. All follows this order too, which puts it at All[42], well away from
    // RECIEVE_RECOMMEND_TEAM at All[8].
    static constexpr std::string_view RECIEVE_SYNC_AWARD_EMAIL = "RECIEVE_SYNC_AWARD_EMAIL";
    static constexpr std::string_view OPEN_ANNOUNCE_EMAIL = "OPEN_ANNOUNCE_EMAIL";
    static constexpr std::string_view RESTART_GAME = "RESTART_GAME";
    static constexpr std::string_view ITEM_COUNT_CHANGED = "ITEM_COUNT_CHANGED";
    static constexpr std::string_view RESET_PROP_STATE = "RESET_PROP_STATE";
    // The text LOG_OUT is also the end of SDK_CALL_BACK_LOG_OUT, which is only declared. A search
    // for the bare text finds both, but on the bus they are separate names.
    static constexpr std::string_view LOG_OUT = "LOG_OUT";
    // Three names end in LOGIN_SUCCESS: this one, SOCKET_LOGIN_SUCCESS and
    // AUTHENTICATION_LOGIN_SUCCESS. They are independent messages, and the last is in the
    // declared-only group, so waiting for it would wait for something the groups here list as
    // never sent.
    static constexpr std::string_view LOGIN_SUCCESS = "LOGIN_SUCCESS";
    static constexpr std::string_view DAILY_SIGN_AWARD = "DAILY_SIGN_AWARD";
    static constexpr std::string_view PREBATTLE_ADS_2_BATTLE = "PREBATTLE_ADS_2_BATTLE";
    static constexpr std::string_view GET_ACTIVITY_LIST = "GET_ACTIVITY_LIST";
    static constexpr std::string_view CONTINUOUS_VICTORY_ACTIVITY_UPDATE =
        "CONTINUOUS_VICTORY_ACTIVITY_UPDATE";
    static constexpr std::string_view REBORN_ACTIVITY_UPDATE = "REBORN_ACTIVITY_UPDATE";
    // Its counterpart SINGLE_MATCH_START is in the declared-only group. Code that measures from
    // start to completion cannot count on a start message arriving.
    static constexpr std::string_view SINGLE_MATCH_COMPLETE = "SINGLE_MATCH_COMPLETE";
    static constexpr std::string_view MATCH_GUIDE_COMPLETE = "MATCH_GUIDE_COMPLETE";
    static constexpr std::string_view VIP_INFO_UPDATE = "VIP_INFO_UPDATE";
    static constexpr std::string_view TRY_SWAP_PIECE_SUCCESS = "TRY_SWAP_PIECE_SUCCESS";
    static constexpr std::string_view BATTLE_STATE_CHANGE = "BATTLE_STATE_CHANGE";
    static constexpr std::string_view PIECES_DROP = "PIECES_DROP";
    // This and RELEASE_WINDOW_COMPLETE are sent and heard, while FOCUS_WINDOW is listed as sent
    // without a subscriber and CLOSE_LOADING_WINDOW as subscribed without a sender. Check the
    // group before building on a window message.
    static constexpr std::string_view OPEN_WINDOW_COMPLETE = "OPEN_WINDOW_COMPLETE";
    static constexpr std::string_view RELEASE_WINDOW_COMPLETE = "RELEASE_WINDOW_COMPLETE";
    static constexpr std::string_view BATTLE_USEBALLOONPROP = "BATTLE_USEBALLOONPROP";
    // Of the four wheel names, this one and RESET_WHEEL_INFO are in use. DELETE_WHEEL and
    // GET_WHEEL_AWARD are among the names that are only declared.
    static constexpr std::string_view GET_WHEEL_INFO = "GET_WHEEL_INFO";
    static constexpr std::string_view RESET_WHEEL_INFO = "RESET_WHEEL_INFO";
    // The counterpart PRELOAD_INTERSTITIAL_ADS_SUCCESS is in the group without subscribers, so the
    // two preload messages are not handled alike although their names are built alike.
    static constexpr std::string_view PRELOAD_REWARD_ADS_SUCCESS = "PRELOAD_REWARD_ADS_SUCCESS";
    static constexpr std::string_view INTERSTITIAL_ADS_CLOSE = "INTERSTITIAL_ADS_CLOSE";
    static constexpr std::string_view REWARD_ADS_PLAYEDCOMPLETE = "REWARD_ADS_PLAYEDCOMPLETE";
    static constexpr std::string_view BATTLE_GAME_OVER = "BATTLE_GAME_OVER";
    // Spelled REFERSH in both name and value, while REFRESH_TEAM_INFO has the other order of
    // letters. Keep the value as it is for as long as other builds use it.
    static constexpr std::string_view TEAM_PAGETEAM_REFERSH = "TEAM_PAGETEAM_REFERSH";
    static constexpr std::string_view TEAM_BADGE_SELECT = "TEAM_BADGE_SELECT";
    static constexpr std::string_view TEAM_JOINREQ_CALLBACK = "TEAM_JOINREQ_CALLBACK";
    // In the four TEAM_LIFE names two texts begin another one: TEAM_LIFE_REQUEST begins
    // TEAM_LIFE_REQUEST_UPDATE, and TEAM_LIFE_HELP begins TEAM_LIFE_HELP_SELF. Only a comparison
    // of the full text keeps them apart.
    static constexpr std::string_view TEAM_LIFE_REQUEST = "TEAM_LIFE_REQUEST";
    static constexpr std::string_view TEAM_LIFE_HELP = "TEAM_LIFE_HELP";
    static constexpr std::string_view TEAM_LIFE_HELP_SELF = "TEAM_LIFE_HELP_SELF";
    static constexpr std::string_view TEAM_LIFE_REQUEST_UPDATE = "TEAM_LIFE_REQUEST_UPDATE";
    static constexpr std::string_view TEAM_BATTLEPASSGIFT_ADD = "TEAM_BATTLEPASSGIFT_ADD";
    static constexpr std::string_view TEAM_BATTLEPASSGIFT_CLAIM = "TEAM_BATTLEPASSGIFT_CLAIM";
    static constexpr std::string_view BATTLE_SHAKE_CAMERA = "BATTLE_SHAKE_CAMERA";
    static constexpr std::string_view UPDATE_MEDALACTIVITY_DATA = "UPDATE_MEDALACTIVITY_DATA";
    // Ends in _RED, where the ENDLESSTREASURE and ENDLESSADS names end in _REDDOT. The ending is
    // not uniform, so build no name from an activity and a fixed suffix; take the constant.
    static constexpr std::string_view UPDATE_MEDALACTIVITY_RED = "UPDATE_MEDALACTIVITY_RED";
    static constexpr std::string_view GET_MEDALACTIVITY_ROOM_DATA = "GET_MEDALACTIVITY_ROOM_DATA";
    static constexpr std::string_view UPDATE_COLLECTIONACTIVITY_DATA = "UPDATE_COLLECTIONACTIVITY_DATA";
    // Four rank names start with RECIVEVE_, which is not the RECIEVE_ of the team names. GLOBAL
    // and FRIEND are in this group, PLAYER and TEAM in the one without subscribers.
    static constexpr std::string_view RECIVEVE_RANK_GLOBAL = "RECIVEVE_RANK_GLOBAL";
    static constexpr std::string_view RECIVEVE_RANK_FRIEND = "RECIVEVE_RANK_FRIEND";
    static constexpr std::string_view DOWNLOAD_PIC_OVER = "DOWNLOAD_PIC_OVER";
    static constexpr std::string_view PRODUCTION_LIST_READY = "PRODUCTION_LIST_READY";
    // The value has no underscore between COLLECT and ACTIVITY, and All[87] holds that form. Text
    // made from the constant's name, for instance by a macro that turns an identifier into a
    // string, would not match it.
    static constexpr std::string_view UPDATE_TEAM_COLLECT_ACTIVITY_DATA =
        "UPDATE_TEAM_COLLECTACTIVITY_DATA";  // the value differs from the name
    static constexpr std::string_view GET_CITY_CHAPTER_CHANGED = "GET_CITY_CHAPTER_CHANGED";
    static constexpr std::string_view UPDATE_BATTLEPASSACTIVITY_DATA = "UPDATE_BATTLEPASSACTIVITY_DATA";
    static constexpr std::string_view BATTLEPASSACTIVITY_END = "BATTLEPASSACTIVITY_END";
    // The NOOB_LIMIT_PACK and DAILY_LIMIT_PACK names have the same four endings:
    // PURCHASE_COMPLETE, TIME_OVER, CLOSE and UPDATE. They remain eight separate messages, so a
    // handler meant for both packs has to subscribe to each of them.
    static constexpr std::string_view NOOB_LIMIT_PACK_PURCHASE_COMPLETE = "NOOB_LIMIT_PACK_PURCHASE_COMPLETE";
    static constexpr std::string_view NOOB_LIMIT_PACK_TIME_OVER = "NOOB_LIMIT_PACK_TIME_OVER";
    static constexpr std::string_view NOOB_LIMIT_PACK_CLOSE = "NOOB_LIMIT_PACK_CLOSE";
    static constexpr std::string_view NOOB_LIMIT_PACK_UPDATE = "NOOB_LIMIT_PACK_UPDATE";
    static constexpr std::string_view SERVER_ACTIVITY_CLEAR = "SERVER_ACTIVITY_CLEAR";
    static constexpr std::string_view ENDLESSTREASURE_PURCHASE_PATCH = "ENDLESSTREASURE_PURCHASE_PATCH";
    // Three families start with ENDLESS: ENDLESSTREASURE, ENDLESSADS and ENDLESSMODE. Each has its
    // own ACTIVITY_DATA message, and no single message covers them together.
    static constexpr std::string_view UPDATE_ENDLESSTREASURE_ACTIVITY_DATA =
        "UPDATE_ENDLESSTREASURE_ACTIVITY_DATA";
    static constexpr std::string_view UPDATE_ENDLESSTREASURE_REDDOT = "UPDATE_ENDLESSTREASURE_REDDOT";
    static constexpr std::string_view UPDATE_SPEEDRACEACTIVITY_DATA = "UPDATE_SPEEDRACEACTIVITY_DATA";
    static constexpr std::string_view SPEEDRACE_ADDROOM_STATE = "SPEEDRACE_ADDROOM_STATE";
    // A general name beside the specific ones that end in PURCHASE_COMPLETE. This list does not
    // tie them together: a sender of one does not thereby send the other.
    static constexpr std::string_view PURCHASE_SUCCESS = "PURCHASE_SUCCESS";
    static constexpr std::string_view UPDATE_CITY_HOME_BTNPOS = "UPDATE_CITY_HOME_BTNPOS";
    // Completes the BATTLE_STEP names, whose other two, UPDATE and ADD, are declared much earlier.
    // They lie at All[26] and All[27], this one at All[103], so related names are not always
    // neighbours.
    static constexpr std::string_view BATTLE_STEP_USEUP = "BATTLE_STEP_USEUP";
    static constexpr std::string_view UPDATE_ANHOURPK_ACTIVITY_DATA = "UPDATE_ANHOURPK_ACTIVITY_DATA";
    static constexpr std::string_view ANHOURPK_ADDROOM_STATE = "ANHOURPK_ADDROOM_STATE";
    static constexpr std::string_view SELECT_LEVELDETAIL_ALL_PROP = "SELECT_LEVELDETAIL_ALL_PROP";
    static constexpr std::string_view UPDATE_ENDLESSADS_ACTIVITY_DATA = "UPDATE_ENDLESSADS_ACTIVITY_DATA";
    static constexpr std::string_view UPDATE_ENDLESSADS_REDDOT = "UPDATE_ENDLESSADS_REDDOT";
    static constexpr std::string_view UPDATE_ENDLESSMODE_ACTIVITY_DATA = "UPDATE_ENDLESSMODE_ACTIVITY_DATA";
    // Has LACTIVITY where UPDATE_ENDLESSMODE_ACTIVITY_DATA just above has ACTIVITY.
    // UPDATE_ENDLESSMODE_LACTIVITY_RED has the extra L as well. Copy the constants and do not
    // derive one of these texts from another.
    static constexpr std::string_view GET_ENDLESSMODE_LACTIVITY_ROOM_DATA =
        "GET_ENDLESSMODE_LACTIVITY_ROOM_DATA";
    static constexpr std::string_view CHECK_BATTLE_UI = "CHECK_BATTLE_UI";
    static constexpr std::string_view CLAIMED_REALNAME_GIFT = "CLAIMED_REALNAME_GIFT";
    static constexpr std::string_view UPDATE_SHOP_MAX_LEVEL = "UPDATE_SHOP_MAX_LEVEL";
    static constexpr std::string_view DAILY_LIMIT_PACK_PURCHASE_COMPLETE =
        "DAILY_LIMIT_PACK_PURCHASE_COMPLETE";
    static constexpr std::string_view DAILY_LIMIT_PACK_TIME_OVER = "DAILY_LIMIT_PACK_TIME_OVER";
    static constexpr std::string_view DAILY_LIMIT_PACK_CLOSE = "DAILY_LIMIT_PACK_CLOSE";
    static constexpr std::string_view DAILY_LIMIT_PACK_UPDATE = "DAILY_LIMIT_PACK_UPDATE";
    // Three WELCOME_GIFT names are in this group, but the fourth, WELCOME_GIFT_UPDATE, is in the
    // one without subscribers. That differs from the two LIMIT_PACK families, whose UPDATE
    // messages are heard.
    static constexpr std::string_view WELCOME_GIFT_PURCHASE_COMPLETE = "WELCOME_GIFT_PURCHASE_COMPLETE";
    static constexpr std::string_view WELCOME_GIFT_TIME_OVER = "WELCOME_GIFT_TIME_OVER";
    static constexpr std::string_view WELCOME_GIFT_CLOSE = "WELCOME_GIFT_CLOSE";
    static constexpr std::string_view DOWNLOADAPK_STATE_CHANGE = "DOWNLOADAPK_STATE_CHANGE";
    static constexpr std::string_view UPDATE_BALLOONDOG_DATA = "UPDATE_BALLOONDOG_DATA";
    static constexpr std::string_view PASS_BALLOONDOG_STAGE = "PASS_BALLOONDOG_STAGE";
    static constexpr std::string_view UPDATE_BALLOONDOG_AWARD = "UPDATE_BALLOONDOG_AWARD";
    // The five GEMSWEEPER names from here on take All[125] to All[129]. GEMSWEEPER_UPGRADE is kept
    // apart at All[153], because the list is ordered by use before it is ordered by subject.
    static constexpr std::string_view GEMSWEEPER_UPDATE_DATA = "GEMSWEEPER_UPDATE_DATA";
    static constexpr std::string_view GEMSWEEPER_BREAK_TILE = "GEMSWEEPER_BREAK_TILE";
    static constexpr std::string_view GEMSWEEPER_BREAK_ALL = "GEMSWEEPER_BREAK_ALL";
    static constexpr std::string_view GEMSWEEPER_GUIDE = "GEMSWEEPER_GUIDE";
    static constexpr std::string_view GEMSWEEPER_CLAIM = "GEMSWEEPER_CLAIM";
    // Last name of the first group, at All[130]. A new message that is both sent and subscribed
    // goes in before the next heading, and into All before SOCKET_BROADCAST, so that both orders
    // stay equal.
    static constexpr std::string_view UPDATE_NOVICEPARTY_ACTIVITY_DATA = "UPDATE_NOVICEPARTY_ACTIVITY_DATA";

    // ---- Sent, never subscribed: each send ends in the unhandled log line. ----
    static constexpr std::string_view SOCKET_BROADCAST = "SOCKET_BROADCAST";
    // This group holds 23 names, All[131] to All[153]. When a name here gains a subscriber, move
    // it to the first group in both places, or the heading stops being true.
    static constexpr std::string_view BROADCAST_TEAM_INFO_UPDATE = "BROADCAST_TEAM_INFO_UPDATE";
    static constexpr std::string_view SCENE_LOAD_COMPLETE = "SCENE_LOAD_COMPLETE";
    static constexpr std::string_view BATTLE_SINGLE_COLLECTION_UPDATE = "BATTLE_SINGLE_COLLECTION_UPDATE";
    // As with the MISSION names, the text without _NO_FLY is the beginning of this one, so the two
    // need a full comparison. Neither COLLECTION name has a subscriber, unlike both MISSION names.
    static constexpr std::string_view BATTLE_SINGLE_COLLECTION_UPDATE_NO_FLY =
        "BATTLE_SINGLE_COLLECTION_UPDATE_NO_FLY";
    static constexpr std::string_view INFINITE_ENERGE_PAUSE = "INFINITE_ENERGE_PAUSE";
    static constexpr std::string_view INFINITE_DOUBLEBUFF_START = "INFINITE_DOUBLEBUFF_START";
    static constexpr std::string_view INFINITE_DOUBLEBUFF_END = "INFINITE_DOUBLEBUFF_END";
    static constexpr std::string_view TASK_UPDATE = "TASK_UPDATE";
    static constexpr std::string_view TASK_END = "TASK_END";
    static constexpr std::string_view AUTO_POPUP_WINDOW_ALL_COMPLETE = "AUTO_POPUP_WINDOW_ALL_COMPLETE";
    static constexpr std::string_view CREATE_CHOCOLATE_MACHINE = "CREATE_CHOCOLATE_MACHINE";
    static constexpr std::string_view FOCUS_WINDOW = "FOCUS_WINDOW";
    static constexpr std::string_view PRELOAD_INTERSTITIAL_ADS_SUCCESS = "PRELOAD_INTERSTITIAL_ADS_SUCCESS";
    static constexpr std::string_view TEAM_JOIN_SUCCESS_NO_WAITING = "TEAM_JOIN_SUCCESS_NO_WAITING";
    static constexpr std::string_view RECIVEVE_RANK_PLAYER = "RECIVEVE_RANK_PLAYER";
    static constexpr std::string_view RECIVEVE_RANK_TEAM = "RECIVEVE_RANK_TEAM";
    static constexpr std::string_view BUY_BATTLEPASS_COMPLETE = "BUY_BATTLEPASS_COMPLETE";
    static constexpr std::string_view UPDATE_ENDLESSADS_NEWDAY = "UPDATE_ENDLESSADS_NEWDAY";
    static constexpr std::string_view UPDATE_ENDLESSMODE_LACTIVITY_RED = "UPDATE_ENDLESSMODE_LACTIVITY_RED";
    static constexpr std::string_view ADJUST_ADID_SET = "ADJUST_ADID_SET";
    static constexpr std::string_view WELCOME_GIFT_UPDATE = "WELCOME_GIFT_UPDATE";
    static constexpr std::string_view GEMSWEEPER_UPGRADE = "GEMSWEEPER_UPGRADE";

    // ---- Subscribed, never sent by our own code. ----
    static constexpr std::string_view BUY_GOLD_COMPLETE = "BUY_GOLD_COMPLETE";
    // Seven names make up this group, All[154] to All[160]. A handler on one of them stays idle
    // unless the message comes from elsewhere, for example from the cheat panel that offers the
    // list.
    static constexpr std::string_view ENERGY_OVERSTEP = "ENERGY_OVERSTEP";
    static constexpr std::string_view FREE_GIFT_COMPLETE = "FREE_GIFT_COMPLETE";
    // RESET_FREE_GIFT_INFO is subscribed, while the similar RELOAD_FREE_GIFT_INFO is only
    // declared. Sending the second in place of the first would reach none of these subscribers.
    static constexpr std::string_view RESET_FREE_GIFT_INFO = "RESET_FREE_GIFT_INFO";
    static constexpr std::string_view CLOSE_LOADING_WINDOW = "CLOSE_LOADING_WINDOW";
    static constexpr std::string_view AWARDBOXPAGE_OPEN = "AWARDBOXPAGE_OPEN";
    static constexpr std::string_view DOWNLOADAPK_MD5_ERROR = "DOWNLOADAPK_MD5_ERROR";

    // ---- Declared only. ----
    static constexpr std::string_view BROADCAST_LOGIN_TEAM = "BROADCAST_LOGIN_TEAM";
    // The last group holds 57 names, All[161] to All[217]. They are still real entries of the
    // list, so dropping one also means dropping its line in All and lowering the array size.
    static constexpr std::string_view BROADCAST_LOGOUT_TEAM = "BROADCAST_LOGOUT_TEAM";
    static constexpr std::string_view BATTLE_SUCCESS = "BATTLE_SUCCESS";
    static constexpr std::string_view PASS_LEVEL = "PASS_LEVEL";
    static constexpr std::string_view SWITCH_TO_TARGET_CHAPTER = "SWITCH_TO_TARGET_CHAPTER";
    // Sending this constant puts BATTLE_COLLECTION_RESET on the bus, and a log of the traffic
    // shows that text. It is at All[166]; search for the value as well as the name when tracing
    // it.
    static constexpr std::string_view BATTLE_PLAY_SKILL =
        "BATTLE_COLLECTION_RESET";  // the value differs from the name
    static constexpr std::string_view GOLD_FLYEND = "GOLD_FLYEND";
    static constexpr std::string_view GET_ROUTER_CALLBACK = "GET_ROUTER_CALLBACK";
    static constexpr std::string_view GET_AWARD = "GET_AWARD";
    static constexpr std::string_view RELOAD_FREE_GIFT_INFO = "RELOAD_FREE_GIFT_INFO";
    static constexpr std::string_view REFRESH_FREE_GIFT_RED_DOT = "REFRESH_FREE_GIFT_RED_DOT";
    static constexpr std::string_view TASK_TARGET_COUNT_UPDATED = "TASK_TARGET_COUNT_UPDATED";
    static constexpr std::string_view TASK_STATUS_UPDATED = "TASK_STATUS_UPDATED";
    // Here the value lacks the SDK_ prefix, while the other SDK_CALL_BACK names keep it in theirs.
    // Code that picks these messages by the prefix SDK_ would miss this one.
    static constexpr std::string_view SDK_CALL_BACK_INIT =
        "CALL_BACK_INIT";  // the value differs from the name
    static constexpr std::string_view SDK_CALL_BACK_LOGIN = "SDK_CALL_BACK_LOGIN";
    // The text of SDK_CALL_BACK_LOGIN is the beginning of this one, so the two must be compared in
    // full.
    static constexpr std::string_view SDK_CALL_BACK_LOGIN_SDK = "SDK_CALL_BACK_LOGIN_SDK";
    static constexpr std::string_view AUTHENTICATION_REGISTER_SUCCESS = "AUTHENTICATION_REGISTER_SUCCESS";
    static constexpr std::string_view AUTHENTICATION_REGISTER_FAILED = "AUTHENTICATION_REGISTER_FAILED";
    static constexpr std::string_view AUTHENTICATION_LOGIN_SUCCESS = "AUTHENTICATION_LOGIN_SUCCESS";
    static constexpr std::string_view AUTHENTICATION_LOGIN_FAILED = "AUTHENTICATION_LOGIN_FAILED";
    static constexpr std::string_view SDK_CALL_BACK_LOG_OUT = "SDK_CALL_BACK_LOG_OUT";
    static constexpr std::string_view SDK_CALL_BACK_QUIT_GAME = "SDK_CALL_BACK_QUIT_GAME";
    static constexpr std::string_view GET_APPLE_PRODUCT_INFO = "GET_APPLE_PRODUCT_INFO";
    static constexpr std::string_view APPLE_PAY_CALL_BACK = "APPLE_PAY_CALL_BACK";
    static constexpr std::string_view DAILY_SIGN_INFO = "DAILY_SIGN_INFO";
    static constexpr std::string_view LEVEL_DETAIL_ADVERTISING_COMPLETE = "LEVEL_DETAIL_ADVERTISING_COMPLETE";
    static constexpr std::string_view ENERGY_ADS_COLD_COMPLETE = "ENERGY_ADS_COLD_COMPLETE";
    static constexpr std::string_view GOLD_ADS_COLD_COMPLETE = "GOLD_ADS_COLD_COMPLETE";
    static constexpr std::string_view GET_ADS_AWARD = "GET_ADS_AWARD";
    static constexpr std::string_view STAR_BOX_ACTIVITY_UPDATE = "STAR_BOX_ACTIVITY_UPDATE";
    static constexpr std::string_view SINGLE_MATCH_START = "SINGLE_MATCH_START";
    static constexpr std::string_view GET_VIP_INFO = "GET_VIP_INFO";
    static constexpr std::string_view VIP_SUBSCRIBE_PURCHASE_COMPLETE = "VIP_SUBSCRIBE_PURCHASE_COMPLETE";
    static constexpr std::string_view VIP_AWARD_CLAIMED = "VIP_AWARD_CLAIMED";
    static constexpr std::string_view PETACHIEVEMENT_CLICK = "PETACHIEVEMENT_CLICK";
    static constexpr std::string_view PETACHIEVEMENT_UPDATEUI = "PETACHIEVEMENT_UPDATEUI";
    static constexpr std::string_view BUY_PETPIECES = "BUY_PETPIECES";
    static constexpr std::string_view SHOW_PETBUYUI = "SHOW_PETBUYUI";
    static constexpr std::string_view SHOW_PETPIECESFLY = "SHOW_PETPIECESFLY";
    static constexpr std::string_view CHANGE_PET = "CHANGE_PET";
    static constexpr std::string_view DELETE_WHEEL = "DELETE_WHEEL";
    static constexpr std::string_view GET_WHEEL_AWARD = "GET_WHEEL_AWARD";
    static constexpr std::string_view PETAUTO_DRUMSTICK_PLAYAD = "PETAUTO_DRUMSTICK_PLAYAD";
    static constexpr std::string_view UPDATE_NOOBBOX_DATA = "UPDATE_NOOBBOX_DATA";
    static constexpr std::string_view GET_NOOBBOX_AWARD = "GET_NOOBBOX_AWARD";
    // The failure text is the success text plus _FAIL, and the NOOBTASK pair is built the same
    // way. Testing whether a message begins with the success text would take a failure for a
    // success.
    static constexpr std::string_view GET_NOOBBOX_AWARD_FAIL = "GET_NOOBBOX_AWARD_FAIL";
    static constexpr std::string_view UPDATE_NOOBTASK_DATA = "UPDATE_NOOBTASK_DATA";
    static constexpr std::string_view GET_NOOBTASK_AWARD = "GET_NOOBTASK_AWARD";
    static constexpr std::string_view CLICK_NOOBTASK_TARGET = "CLICK_NOOBTASK_TARGET";
    static constexpr std::string_view GET_NOOBTASK_AWARD_FAIL = "GET_NOOBTASK_AWARD_FAIL";
    static constexpr std::string_view PETROOM_DLC_PROGRESS_UPDATE = "PETROOM_DLC_PROGRESS_UPDATE";
    static constexpr std::string_view PETROOM_DLC_STATE_UPDATE = "PETROOM_DLC_STATE_UPDATE";
    // Without PACK in it, this is a different message from NOOB_LIMIT_PACK_UPDATE, which is the
    // one in use.
    static constexpr std::string_view NOOB_LIMIT_UPDATE = "NOOB_LIMIT_UPDATE";
    static constexpr std::string_view UPDATE_DESSERTACTIVITY_DATA = "UPDATE_DESSERTACTIVITY_DATA";
    static constexpr std::string_view GET_TEAM_COLLECT_ACTIVITY_TEAM_DATA =
        "GET_TEAM_COLLECT_ACTIVITY_TEAM_DATA";
    static constexpr std::string_view UPDATE_CHRISTMAS_GIFT_DATA = "UPDATE_CHRISTMAS_GIFT_DATA";
    // Last entry, at All[217]. A new constant must be declared above All, whose initialiser can
    // use only members already declared. It also needs its own line there and a size of 219. One
    // entry too many for the size does not compile, but a size too large leaves empty views at the
    // end, and a constant missing from All goes unnoticed.
    static constexpr std::string_view SHOP_ORDER_PATCH_SUCCESS = "SHOP_ORDER_PATCH_SUCCESS";

    // Every value above, in declaration order (the cheat panel offers them to send).
    static constexpr std::array<std::string_view, 218> All = {
        SOCKET_LOGIN_SUCCESS,
        SOCKET_DISCONNECT,
        SOCKET_PONG_STATE,
        BROADCAST_QUIT_TEAM,
        BROADCAST_JOIN_TEAM,
        TEAM_ONLINE_COUNT_CHANGED,
        REFRESH_TEAM_INFO,
        BROADCAST_MEMBERINFO_CHANGE,
        RECIEVE_RECOMMEND_TEAM,
        RECIEVE_SEARCH_TEAM,
        RECIEVE_OTHERTEAM_TEAM,
        BROADCAST_MEMBER_KICK,
        MISSION_COMPLETE,
        MISSION_FAILD,
        TEAM_MEMBER_LEAVE,
        TEAM_MEMBER_JOIN,
        TEAM_ENERGY_LIST_UPDATE,
        CHAT_DATA_ADDED,
        CHAT_DATA_REMOVED,
        CHAT_DATA_UPDATE,
        CHAT_DATAS_UPDATE,
        BATTLE_SCORE_UPDATE,
        BATTLE_MISSION_UPDATE,
        BATTLE_SINGLE_MISSION_UPDATE,
        BATTLE_SINGLE_MISSION_UPDATE_NO_FLY,
        BATTLE_SINGLE_MISSION_ADD,
        BATTLE_STEP_UPDATE,
        BATTLE_STEP_ADD,
        BATTLE_REBORN,
        BATTLE_IN_ADS_TRY_GIFT_BOX,
        BATTLE_IN_ADS_PROP_CHESS_BOARD,
        BATTLE_IN_ADS_PROP_ITEM_BAR,
        BUY_PROP_COMPLETE,
        GOLD_CHANGE,
        ENERGE_CHANGE,
        INFINITE_ENERGE_START,
        INFINITE_ENERGE_END,
        INFINITE_PROP_TIME_START,
        INFINITE_PROP_TIME_END,
        GET_GOLD_FLOAT_TIP,
        GET_EMAIL_CALLBACK,
        DELETE_EMAIL,
        RECIEVE_SYNC_AWARD_EMAIL,
        OPEN_ANNOUNCE_EMAIL,
        RESTART_GAME,
        ITEM_COUNT_CHANGED,
        RESET_PROP_STATE,
        LOG_OUT,
        LOGIN_SUCCESS,
        DAILY_SIGN_AWARD,
        PREBATTLE_ADS_2_BATTLE,
        GET_ACTIVITY_LIST,
        CONTINUOUS_VICTORY_ACTIVITY_UPDATE,
        REBORN_ACTIVITY_UPDATE,
        SINGLE_MATCH_COMPLETE,
        MATCH_GUIDE_COMPLETE,
        VIP_INFO_UPDATE,
        TRY_SWAP_PIECE_SUCCESS,
        BATTLE_STATE_CHANGE,
        PIECES_DROP,
        OPEN_WINDOW_COMPLETE,
        RELEASE_WINDOW_COMPLETE,
        BATTLE_USEBALLOONPROP,
        GET_WHEEL_INFO,
        RESET_WHEEL_INFO,
        PRELOAD_REWARD_ADS_SUCCESS,
        INTERSTITIAL_ADS_CLOSE,
        REWARD_ADS_PLAYEDCOMPLETE,
        BATTLE_GAME_OVER,
        TEAM_PAGETEAM_REFERSH,
        TEAM_BADGE_SELECT,
        TEAM_JOINREQ_CALLBACK,
        TEAM_LIFE_REQUEST,
        TEAM_LIFE_HELP,
        TEAM_LIFE_HELP_SELF,
        TEAM_LIFE_REQUEST_UPDATE,
        TEAM_BATTLEPASSGIFT_ADD,
        TEAM_BATTLEPASSGIFT_CLAIM,
        BATTLE_SHAKE_CAMERA,
        UPDATE_MEDALACTIVITY_DATA,
        UPDATE_MEDALACTIVITY_RED,
        GET_MEDALACTIVITY_ROOM_DATA,
        UPDATE_COLLECTIONACTIVITY_DATA,
        RECIVEVE_RANK_GLOBAL,
        RECIVEVE_RANK_FRIEND,
        DOWNLOAD_PIC_OVER,
        PRODUCTION_LIST_READY,
        UPDATE_TEAM_COLLECT_ACTIVITY_DATA,
        GET_CITY_CHAPTER_CHANGED,
        UPDATE_BATTLEPASSACTIVITY_DATA,
        BATTLEPASSACTIVITY_END,
        NOOB_LIMIT_PACK_PURCHASE_COMPLETE,
        NOOB_LIMIT_PACK_TIME_OVER,
        NOOB_LIMIT_PACK_CLOSE,
        NOOB_LIMIT_PACK_UPDATE,
        SERVER_ACTIVITY_CLEAR,
        ENDLESSTREASURE_PURCHASE_PATCH,
        UPDATE_ENDLESSTREASURE_ACTIVITY_DATA,
        UPDATE_ENDLESSTREASURE_REDDOT,
        UPDATE_SPEEDRACEACTIVITY_DATA,
        SPEEDRACE_ADDROOM_STATE,
        PURCHASE_SUCCESS,
        UPDATE_CITY_HOME_BTNPOS,
        BATTLE_STEP_USEUP,
        UPDATE_ANHOURPK_ACTIVITY_DATA,
        ANHOURPK_ADDROOM_STATE,
        SELECT_LEVELDETAIL_ALL_PROP,
        UPDATE_ENDLESSADS_ACTIVITY_DATA,
        UPDATE_ENDLESSADS_REDDOT,
        UPDATE_ENDLESSMODE_ACTIVITY_DATA,
        GET_ENDLESSMODE_LACTIVITY_ROOM_DATA,
        CHECK_BATTLE_UI,
        CLAIMED_REALNAME_GIFT,
        UPDATE_SHOP_MAX_LEVEL,
        DAILY_LIMIT_PACK_PURCHASE_COMPLETE,
        DAILY_LIMIT_PACK_TIME_OVER,
        DAILY_LIMIT_PACK_CLOSE,
        DAILY_LIMIT_PACK_UPDATE,
        WELCOME_GIFT_PURCHASE_COMPLETE,
        WELCOME_GIFT_TIME_OVER,
        WELCOME_GIFT_CLOSE,
        DOWNLOADAPK_STATE_CHANGE,
        UPDATE_BALLOONDOG_DATA,
        PASS_BALLOONDOG_STAGE,
        UPDATE_BALLOONDOG_AWARD,
        GEMSWEEPER_UPDATE_DATA,
        GEMSWEEPER_BREAK_TILE,
        GEMSWEEPER_BREAK_ALL,
        GEMSWEEPER_GUIDE,
        GEMSWEEPER_CLAIM,
        UPDATE_NOVICEPARTY_ACTIVITY_DATA,
        SOCKET_BROADCAST,
        BROADCAST_TEAM_INFO_UPDATE,
        SCENE_LOAD_COMPLETE,
        BATTLE_SINGLE_COLLECTION_UPDATE,
        BATTLE_SINGLE_COLLECTION_UPDATE_NO_FLY,
        INFINITE_ENERGE_PAUSE,
        INFINITE_DOUBLEBUFF_START,
        INFINITE_DOUBLEBUFF_END,
        TASK_UPDATE,
        TASK_END,
        AUTO_POPUP_WINDOW_ALL_COMPLETE,
        CREATE_CHOCOLATE_MACHINE,
        FOCUS_WINDOW,
        PRELOAD_INTERSTITIAL_ADS_SUCCESS,
        TEAM_JOIN_SUCCESS_NO_WAITING,
        RECIVEVE_RANK_PLAYER,
        RECIVEVE_RANK_TEAM,
        BUY_BATTLEPASS_COMPLETE,
        UPDATE_ENDLESSADS_NEWDAY,
        UPDATE_ENDLESSMODE_LACTIVITY_RED,
        ADJUST_ADID_SET,
        WELCOME_GIFT_UPDATE,
        GEMSWEEPER_UPGRADE,
        BUY_GOLD_COMPLETE,
        ENERGY_OVERSTEP,
        FREE_GIFT_COMPLETE,
        RESET_FREE_GIFT_INFO,
        CLOSE_LOADING_WINDOW,
        AWARDBOXPAGE_OPEN,
        DOWNLOADAPK_MD5_ERROR,
        BROADCAST_LOGIN_TEAM,
        BROADCAST_LOGOUT_TEAM,
        BATTLE_SUCCESS,
        PASS_LEVEL,
        SWITCH_TO_TARGET_CHAPTER,
        BATTLE_PLAY_SKILL,
        GOLD_FLYEND,
        GET_ROUTER_CALLBACK,
        GET_AWARD,
        RELOAD_FREE_GIFT_INFO,
        REFRESH_FREE_GIFT_RED_DOT,
        TASK_TARGET_COUNT_UPDATED,
        TASK_STATUS_UPDATED,
        SDK_CALL_BACK_INIT,
        SDK_CALL_BACK_LOGIN,
        SDK_CALL_BACK_LOGIN_SDK,
        AUTHENTICATION_REGISTER_SUCCESS,
        AUTHENTICATION_REGISTER_FAILED,
        AUTHENTICATION_LOGIN_SUCCESS,
        AUTHENTICATION_LOGIN_FAILED,
        SDK_CALL_BACK_LOG_OUT,
        SDK_CALL_BACK_QUIT_GAME,
        GET_APPLE_PRODUCT_INFO,
        APPLE_PAY_CALL_BACK,
        DAILY_SIGN_INFO,
        LEVEL_DETAIL_ADVERTISING_COMPLETE,
        ENERGY_ADS_COLD_COMPLETE,
        GOLD_ADS_COLD_COMPLETE,
        GET_ADS_AWARD,
        STAR_BOX_ACTIVITY_UPDATE,
        SINGLE_MATCH_START,
        GET_VIP_INFO,
        VIP_SUBSCRIBE_PURCHASE_COMPLETE,
        VIP_AWARD_CLAIMED,
        PETACHIEVEMENT_CLICK,
        PETACHIEVEMENT_UPDATEUI,
        BUY_PETPIECES,
        SHOW_PETBUYUI,
        SHOW_PETPIECESFLY,
        CHANGE_PET,
        DELETE_WHEEL,
        GET_WHEEL_AWARD,
        PETAUTO_DRUMSTICK_PLAYAD,
        UPDATE_NOOBBOX_DATA,
        GET_NOOBBOX_AWARD,
        GET_NOOBBOX_AWARD_FAIL,
        UPDATE_NOOBTASK_DATA,
        GET_NOOBTASK_AWARD,
        CLICK_NOOBTASK_TARGET,
        GET_NOOBTASK_AWARD_FAIL,
        PETROOM_DLC_PROGRESS_UPDATE,
        PETROOM_DLC_STATE_UPDATE,
        NOOB_LIMIT_UPDATE,
        UPDATE_DESSERTACTIVITY_DATA,
        GET_TEAM_COLLECT_ACTIVITY_TEAM_DATA,
        UPDATE_CHRISTMAS_GIFT_DATA,
        SHOP_ORDER_PATCH_SUCCESS,
    };
};

}  // namespace m3
