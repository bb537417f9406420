#pragma once

// What the team chat's row widgets share: TeamChatServices, everything they ask of the game (the
// team state, the socket's requests, the player, analytics and toasts), handed to a row by the
// list's item creator and by the row to its children; TeamChatWidgetOf, the once-only binding of
// a widget's parts by child path and its creation from a template; and the name and time texts.
//
// Player texts (names, messages) are set as literal text; where a name goes into rich text it is
// escaped first, so a name such as "</color><size=400>" shows as typed.
//
// Main thread only.

#include "team/net/ChatData.h"
#include "team/pages/TeamRows.h"

#include "core/app/Message.h"
#include "core/app/MessageDispatcher.h"
#include "core/app/MessageHandler.h"

#include "platform/base/Ref.h"
#include "platform/scene/Component.h"
#include "platform/scene/Node.h"
#include "platform/ui/ViewBinding.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace m3::plat {
class Text;
class TextGraphic;
}  // namespace m3::plat

namespace m3::team {

class TeamChatServices {
public:
    virtual ~TeamChatServices() = default;

    // ---- Time and the team state ----
    virtual std::int64_t NowSeconds() const = 0;
    // The name shown for a member: the member's own, else the given one, else the default name.
    virtual std::string MemberName(const std::string& memberId, const std::string& name) const = 0;
    virtual std::string MyMemberId() const = 0;
    virtual std::int64_t JoinTeamTs() const = 0;  // the player's join time in the team record
    virtual void RemoveEnergyRequest(const std::shared_ptr<EnergyRequestData>& request) = 0;
    // ---- The player ----
    virtual std::string UserName() const = 0;  // the user name, else the default name
    virtual std::string MyHead() const { return {}; }
    virtual bool IsBattlePassActive() const { return false; }
    // The count of the first award of an award text; none when it holds no award.
    virtual std::optional<double> FirstAwardCount(const std::string& award) const = 0;
    // Fills a head slot (the first child of a head holder); false when the game has no head widget.
    virtual bool ShowHead(plat::Node& slot, const std::string& head, const std::string& frame) {
        (void)slot, (void)head, (void)frame;
        return false;
    }
    // ---- The socket's requests ----
    virtual void RequestSendEnergy(const std::string& memberId) = 0;
    virtual void RequestAnswerJoinTeam(const std::string& requestId, bool allowJoin) = 0;
    // complete runs once the server granted the claim (after the award was paid).
    virtual void RequestClaimBattlePassGift(const std::string& boxId, std::function<void()> complete) = 0;
    virtual std::int32_t HelpLiftGold() const { return 5; }
    // ---- Analytics, toasts and windows ----
    virtual void RecordFunctionBtnClick(std::int32_t buttonId) { (void)buttonId; }
    virtual void RecordSundry(std::int32_t eventId) { (void)eventId; }
    virtual void ShowCenterToast(const std::string& textKey) { (void)textKey; }  // localised there
    // The sorting order of the open "Page_City" window; none while it is closed.
    virtual std::optional<std::int32_t> CitySortingOrder() const { return std::nullopt; }
};

// The widget root: parts bound once by child path (DeclareViews), then OnLoadedUIObj.
template <class Derived, class Base = plat::Component>
class TeamChatWidgetOf : public plat::Cloneable<Derived, Base> {
public:
    // The template under parent (or at the scene root), placed and shown as asked, with the widget
    // on it bound; none (logged) when the template cannot be had.
    static Derived* Initialization(const std::string& assetName, plat::Node* parent,
                                   bool setDefaultTransformInfo = true, bool active = true,
                                   bool isReferenceByParent = true, const std::string& groupName = {},
                                   bool isPermanent = false);

    void InitializeUI() {
        if (_hasLoadUI) return;
        _hasLoadUI = true;
        std::vector<plat::ViewField> rows;
        DeclareViews(rows);
        plat::bindViews(this->node(), rows);
        OnLoadedUIObj();
    }
    bool HasLoadUI() const { return _hasLoadUI; }

    TeamChatServices* Services = nullptr;  // the game's, outliving the widget; none: nothing asked

protected:
    TeamChatWidgetOf() = default;
    // A copy binds its own parts when it is first used.
    TeamChatWidgetOf(const TeamChatWidgetOf& other) : plat::Cloneable<Derived, Base>(other) {}
    TeamChatWidgetOf& operator=(const TeamChatWidgetOf&) = delete;

    virtual void DeclareViews(std::vector<plat::ViewField>& views) = 0;
    virtual void OnLoadedUIObj() {}

    template <class T>
    static void View(std::vector<plat::ViewField>& views, const char* field, const char* path,
                     plat::Ref<T>& slot) {
        views.push_back(plat::bindView(field, path, slot));
    }

    // Subscribes fn to a message until the widget goes.
    void Listen(std::string_view message, MessageHandler::Body fn) {
        MessageDispatcher::AddListener(message,
                                       MessageHandler::Keyed(*this, std::string(message), std::move(fn)));
        listened_.emplace_back(message);
    }
    void onDestroy() override {
        for (const std::string& message : listened_)
            MessageDispatcher::RemoveListener(message,
                                              MessageHandler::Keyed(*this, message, [](const IMessage&) {}));
        listened_.clear();
    }

private:
    bool _hasLoadUI = false;
    std::vector<std::string> listened_;
};

template <class Derived, class Base>
Derived* TeamChatWidgetOf<Derived, Base>::Initialization(const std::string& assetName, plat::Node* parent,
                                                         bool setDefaultTransformInfo, bool active,
                                                         bool isReferenceByParent,
                                                         const std::string& groupName, bool isPermanent) {
    plat::Node* made = MakeFromTemplate(assetName, parent, setDefaultTransformInfo, active,
                                        isReferenceByParent, groupName, isPermanent);
    if (!made) return nullptr;
    Derived* widget = made->getComponent<Derived>();
    if (!widget) widget = &made->addComponent<Derived>();
    widget->InitializeUI();
    return widget;
}

// ---- Texts ----

namespace chat_text {
inline constexpr std::string_view kNameColor = "#fffaea";
inline constexpr std::string_view kEventColor = "#B83D2B";

// A player's text shown exactly as typed, in the language's font.
void SetLiteral(plat::Text* text, std::string_view value);
// A name shown as typed and styled by the sender's user tag.
void SetName(plat::Text* text, std::string_view name, std::int32_t userTag, std::string_view defaultColor);
// The localised text of a key with arguments ("" before the game's localisation exists).
std::string Localized(std::string_view key, const std::vector<std::string>& args = {});
void SetKey(plat::TextGraphic* text, std::string_view key, const std::vector<std::string>& args = {});
// The shadow and outline effects of a text on or off together.
void SetEffects(plat::Text* text, bool on);
// Shows or hides a bound part; nothing for an unbound one.
inline void Show(const plat::Ref<plat::Node>& node, bool on) {
    if (node.alive()) node->setActive(on);
}
// Wraps a player's name in a colour tag, escaped first so it cannot close or open tags.
std::string ColoredName(std::string_view name, std::string_view color);
}  // namespace chat_text

// The age of a chat entry as it reads: a key with its argument, or a literal already joined.
struct ChatTimeText {
    std::string Key;  // empty: Literal is the text
    std::vector<std::string> Args;
    std::string Literal;
    friend bool operator==(const ChatTimeText&, const ChatTimeText&) = default;
};
// elapsedSeconds may be negative (an entry stamped in the future reads as now).
ChatTimeText ChatTime(std::int64_t elapsedSeconds);
void ShowChatTime(plat::Text* text, std::int64_t tsMillis, std::int64_t nowSeconds);

// The bubble height of a message before it is measured: (display length / 28) x 44 + 200.
float BubbleHeight(std::string_view content);

}  // namespace m3::team
