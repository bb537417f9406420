/*
 * Shows a bubble beside a control with a list of rewards or other entries, an optional text and an
 * arrow pointing back at the control. Show takes a request, copies it, lays out the text and then
 * the entries, and has Place size and position the frame; a delayed call repeats the text and
 * placing steps and reveals the bubble. Entry widgets are kept in _sols and reused between
 * requests, with RowOf choosing the row for each. Screen clicks and drags close the bubble, and
 * OnClose resets the state by which Show recognises a repeated tap.
 */
#include "ui/overlays/Permanent_AwardPreview.h"

#include "resources/ResourceManager.h"
#include "resources/SpriteLoader.h"
#include "ui/overlays/UiPlacement.h"

#include "core/app/GameManager.h"
#include "core/app/KeyEventManager.h"
#include "core/log/LogUtil.h"
#include "core/util/AnimationHelper.h"
#include "core/util/CommonHelper.h"
#include "core/util/DisplayUtil.h"

#include "platform/base/Delegate.h"
#include "platform/base/Services.h"
#include "platform/loop/CallScheduler.h"
#include "platform/res/Asset.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Image.h"
#include "platform/ui/Layout.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <charconv>

namespace m3::ui {
namespace {

constexpr std::size_t kMaxEntries = 64;  // the bubble shows three rows: more is a caller's fault
// Identifies the delayed call, so the same name must serve for invoke and for both cancels.
constexpr const char* kSettle = "SettleBubble";

// A part missing from the template is logged and gives an empty reference; the users test alive()
// and do without it.
plat::Ref<plat::Node> nodeAt(plat::Node& root, const char* path) {
    plat::Node* n = root.find(path);
    if (!n) LogUtil::LogError(std::string("Permanent_AwardPreview: no ") + path);
    return n ? plat::Ref<plat::Node>(*n) : plat::Ref<plat::Node>();
}
plat::RectTransform* rectOf(const plat::Ref<plat::Node>& n) {
    return n.alive() ? n->getComponent<plat::RectTransform>() : nullptr;
}

struct Entry {
    std::string id;
    float count = 0.0f;
    AwardItemInfo info;
};

// "id:count" items joined by "+"; pieces that do not read are skipped.
std::vector<std::pair<std::string, float>> parseAwards(std::string_view text) {
    std::vector<std::pair<std::string, float>> out;
    std::size_t at = 0;
    // The bound includes text.size() because a trailing "+" leaves one empty piece there, which is
    // skipped for lack of a colon. For "a:1+b:2", 7 characters, the pieces start at 0 and 4, and
    // the next start of 8 ends the loop. Up to 65 pairs are collected; LayoutAwards makes the cut
    // to 64.
    while (at <= text.size() && out.size() <= kMaxEntries) {
        // find gives npos when no "+" is left, and min turns that into the end of the text.
        const std::size_t end = std::min(text.find('+', at), text.size());
        const std::string_view piece = text.substr(at, end - at);
        const std::size_t colon = piece.find(':');
        // A colon at position 0 would mean an empty id, so that piece is dropped.
        if (colon != std::string_view::npos && colon > 0) {
            float count = 0.0f;
            const std::string_view digits = piece.substr(colon + 1);
            const auto r = std::from_chars(digits.data(), digits.data() + digits.size(), count);
            // The number must take up the whole rest of the piece: "Gold:5" is kept, while
            // "Gold:5x", "Gold:" and "Gold:a:5" are skipped.
            if (r.ec == std::errc() && r.ptr == digits.data() + digits.size())
                out.emplace_back(std::string(piece.substr(0, colon)), count);
        }
        at = end + 1;
    }
    return out;
}

}  // namespace

// ---- Sol_Award_Preview ----

void Sol_Award_Preview::InitializeUI() {
    if (_hasLoadUI) return;
    // Set before the lookups, so they run once per widget even if some parts are missing.
    _hasLoadUI = true;
    plat::Node& root = node();
    // Unlike nodeAt, these lookups say nothing when a path is absent; the field just stays as it
    // was.
    auto nodeRef = [&root](plat::Ref<plat::Node>& field, const char* path) {
        if (plat::Node* n = root.find(path)) field = plat::Ref<plat::Node>(*n);
    };
    auto imageRef = [&root](plat::Ref<plat::Image>& field, const char* path) {
        plat::Node* n = root.find(path);
        if (plat::Image* image = n ? n->getComponent<plat::Image>() : nullptr)
            field = plat::Ref<plat::Image>(*image);
    };
    auto textRef = [&root](plat::Ref<plat::Text>& field, const char* path) {
        plat::Node* n = root.find(path);
        if (plat::Text* text = n ? n->getComponent<plat::Text>() : nullptr)
            field = plat::Ref<plat::Text>(*text);
    };
    nodeRef(Tran_DoubleBuffItem, "Tran_DoubleBuffItem");
    imageRef(Img_DoubleBuffItemIcon, "Tran_DoubleBuffItem/Img_DoubleBuffItemIcon");
    textRef(Txt_DoubleBuffItemCount, "Tran_DoubleBuffItem/Txt_DoubleBuffItemCount");
    nodeRef(Tran_NormalAward, "Tran_NormalAward");
    imageRef(Img_Icon, "Tran_NormalAward/Img_Icon");
    textRef(Txt_Count, "Tran_NormalAward/Txt_Count");
    nodeRef(Tran_InifiniteEnergy, "Tran_InifiniteEnergy");
    imageRef(Img_Icon_InifiniteEnergy, "Tran_InifiniteEnergy/Img_Icon_InifiniteEnergy");
    textRef(Txt_Count_InifiniteEnergy, "Tran_InifiniteEnergy/Image/Txt_Count_InifiniteEnergy");
    nodeRef(Tran_Infinite, "Tran_Infinite");
    imageRef(Img_Icon_Infinite, "Tran_Infinite/Img_Icon_Infinite");
    textRef(Txt_Infinite, "Tran_Infinite/Image/Txt_Infinite");
    nodeRef(Tran_Head, "Tran_Head");
    imageRef(Img_Head, "Tran_Head/Img_Head");
    textRef(Txt_HeadCount, "Tran_Head/Txt_HeadCount");
    imageRef(Img_HeadFrame, "Tran_Head/Img_HeadFrame");
    nodeRef(Img_AddIcon, "Img_AddIcon");
}

void Sol_Award_Preview::ShowAddIcon(bool isShow) {
    // Lets the icon be switched before any load has looked the parts up.
    InitializeUI();
    if (Img_AddIcon.alive()) Img_AddIcon->setActive(isShow);
}

// ---- Rows ----

int Permanent_AwardPreview::RowOf(EAwardPreviewType type, int n, int i) {
    // Answers an index into Tran_Items, 0 to 2, for entry i of n, counting i from 0. Short lists
    // stay in one row, and the split points depend on the type.
    switch (type) {
        case EAwardPreviewType::MedalActivity:
            if (n <= 4) return 0;
            if (n <= 6) return i <= 2 ? 0 : 1;
            if (n <= 8) return i <= 3 ? 0 : 1;
            // Nine entries give 3, 3 and 3; whatever comes after the sixth goes to the last row.
            return i <= 2 ? 0 : (i <= 5 ? 1 : 2);
        case EAwardPreviewType::CollecteActivity:
            if (n <= 5) return 0;
            if (n == 6) return i <= 2 ? 0 : 1;
            if (n == 7) return i <= 3 ? 0 : 1;
            // Two rows at most here: eight entries give 5 and 3.
            return i <= 4 ? 0 : 1;
        case EAwardPreviewType::PassActivity:
        case EAwardPreviewType::EndlessTreasure:
        case EAwardPreviewType::SpeedRace:
        case EAwardPreviewType::AnHourPk:
            if (n <= 4) return 0;
            if (n <= 6) return i <= 2 ? 0 : 1;
            // Seven entries give 4 and 3, nine give 4, 4 and 1.
            return i <= 3 ? 0 : (i <= 7 ? 1 : 2);
        case EAwardPreviewType::GemSweeper:
            if (n <= 4) return 0;
            // Halves the list with the odd one in the first row: for n = 5 the limit is i <= 2, so
            // 3 and 2; for n = 8 it is i <= 3, so 4 and 4.
            return i <= (n + 1) / 2 - 1 ? 0 : 1;
        default: return 0;
    }
}

// A plus joins an entry to the one before it in the same row, so the first of each row has none.
// Five PassActivity entries split into 3 and 2, and the plus shows on i = 1, 2 and 4. A type
// outside 0 to 7 shows it on each entry.
bool Permanent_AwardPreview::ShowsPlus(EAwardPreviewType type, int n, int i) {
    const int t = static_cast<int>(type);
    if (t < 0 || t > 7) return true;
    return i > 0 && RowOf(type, n, i) == RowOf(type, n, i - 1);
}

// Works on an axis centred on 0 that runs from -limit to limit. With size 200 and limit 540, a
// centre of 500 would reach 600 and is moved to 440; -500 becomes -440. The upper edge is tested
// first, so something too big for the range is lined up with the upper edge and overhangs the
// lower one.
float Permanent_AwardPreview::KeepInside(float centre, float size, float limit) {
    if (centre + size / 2.0f > limit) return limit - size / 2.0f;
    if (centre - size / 2.0f < -limit) return size / 2.0f - limit;
    return centre;
}

// ---- The bubble ----

void Permanent_AwardPreview::awake() {
    SingletonWindow::awake();
    plat::Node& root = node();
    Tran_Tips = nodeAt(root, "Tran_Tips");
    Img_Frame = nodeAt(root, "Tran_Tips/Img_Frame");
    Img_Direction = nodeAt(root, "Tran_Tips/Img_Direction");
    Txt_Item = nodeAt(root, "Tran_Tips/Txt_Item");
    Tran_AllItems = nodeAt(root, "Tran_Tips/Tran_AllItems");
    Tran_Items[0] = nodeAt(root, "Tran_Tips/Tran_AllItems/Tran_Items1");
    Tran_Items[1] = nodeAt(root, "Tran_Tips/Tran_AllItems/Tran_Items2");
    Tran_Items[2] = nodeAt(root, "Tran_Tips/Tran_AllItems/Tran_Items3");
    if (KeyEventManager* keys = KeyEventManager::instance()) {
        keys->AddHandleOnScreenClick(
            KeyEventManager::Callback::bind(*this, &Permanent_AwardPreview::OnScreenClick));
        keys->AddHandleOnBeginDrag(
            KeyEventManager::ObjectCallback::bind(*this, &Permanent_AwardPreview::OnBeginDrag));
        // Records that there is something to undo; without a KeyEventManager the bubble still
        // works but does not hear clicks or drags.
        subscribed_ = true;
    }
}

void Permanent_AwardPreview::onDestroy() {
    KeyEventManager* keys = KeyEventManager::instance();
    if (!subscribed_ || !keys) return;
    // A new callback is built here, so it has to name the same object and method as in awake to
    // match the one added there.
    keys->RemoveHandleOnScreenClick(
        KeyEventManager::Callback::bind(*this, &Permanent_AwardPreview::OnScreenClick));
    keys->RemoveHandleOnBeginDrag(
        KeyEventManager::ObjectCallback::bind(*this, &Permanent_AwardPreview::OnBeginDrag));
}

void Permanent_AwardPreview::OnScreenClick() {
    if (!IsShow()) return;
    // Show sets _index to 1, so the first click heard while the bubble is up is used up here and
    // the next one closes it. This keeps the tap that opened the bubble from closing it as well.
    if (_index == 0) {
        Close();
    } else {
        _index = 0;
    }
}

void Permanent_AwardPreview::OnBeginDrag(plat::Node*) {
    if (IsShow()) Close();
}

void Permanent_AwardPreview::OnClose() {
    // A position far from any control, so the next Show does not take itself for a second tap and
    // the same control can open the bubble again.
    _lastWorldPos = {2147483648.0f, 2147483648.0f, 0.0f};
    _index = 0;
    // The settle call may still be pending when the bubble closes.
    platform().calls().cancelInvoke(*this, kSettle);
}

void Permanent_AwardPreview::Rebuild() {
    // The rows lie inside Tran_AllItems, so they are rebuilt before the container that arranges
    // them.
    for (const auto& row : Tran_Items)
        if (row.alive()) plat::LayoutRebuilder::rebuildNow(*row);
    if (Tran_AllItems.alive()) plat::LayoutRebuilder::rebuildNow(*Tran_AllItems);
    if (Txt_Item.alive()) plat::LayoutRebuilder::rebuildNow(*Txt_Item);
}

void Permanent_AwardPreview::Show(const PermanentAwardData* data) {
    if (!data) {
        Close();
        return;
    }
    const plat::Vec3 d = data->WorldPos - _lastWorldPos;
    // Compares squared distance, so 1e-10 means the two positions are within 0.00001 units of each
    // other.
    if (d.x * d.x + d.y * d.y + d.z * d.z < 1e-10f) {
        Close();  // a second tap on the control that opened it
        return;
    }
    _index = 1;
    _lastWorldPos = data->WorldPos;
    _width = data->Width;
    // Entries alone are enough to show: only a request with nothing at all is refused.
    if (data->AwardStr.empty() && data->Text.empty() && data->NotAwardDataList.empty()) {
        LogUtil::LogError("显示奖励预览框出错!奖励列表和文本为空");
        return;
    }
    Show();
    // A copy, because the settle call reads the request after this function has returned and the
    // caller's data may be gone.
    _permanentData = *data;
    LayoutText();
    // Awards win when a request has both lists; the other entries are then not shown.
    if (!_permanentData.AwardStr.empty()) {
        LayoutAwards();
    } else if (!_permanentData.NotAwardDataList.empty()) {
        LayoutNotAwards();
    } else {
        // With text alone, widgets left from an earlier request must be hidden.
        for (const auto& sol : _sols)
            if (sol.alive()) sol->node().setActive(false);
    }
    // Place reads the measured sizes of rows and text, so layouts are brought up to date before
    // it, and again after it has resized the frame.
    Rebuild();
    Place();
    Rebuild();
    // Layouts settle over the frame: place again a moment later, shown from then on.
    if (Tran_Tips.alive()) Tran_Tips->setActive(false);
    plat::CallScheduler& calls = platform().calls();
    // A quick second request would otherwise leave two settle calls pending.
    calls.cancelInvoke(*this, kSettle);
    // Runs on unscaled time, so the bubble still appears while game time is stopped.
    calls.invoke(
        *this, kSettle, 0.03,
        [this] {
            if (!IsShow()) return;
            LayoutText();
            // Can be repeated without drift, since Place sets the position from WorldPos anew
            // before it applies its half-size shift.
            Place();
            if (!Tran_Tips.alive()) return;
            Tran_Tips->setActive(true);
            AnimationHelper::PlayAnimation(Tran_Tips.get(), kInAnimation);
        },
        plat::TimeBase::Unscaled);
}

void Permanent_AwardPreview::LayoutText() {
    plat::Text* text = Txt_Item.alive() ? Txt_Item->getComponent<plat::Text>() : nullptr;
    plat::RectTransform* all = rectOf(Tran_AllItems);
    if (!text || !all) return;
    GameManager* game = GameManager::instance();
    // Text is a localisation key; with no key, no game or no localiser the result is empty.
    const std::string shown = _permanentData.Text.empty() || !game || !game->Localize()
                                  ? std::string()
                                  : game->Localize()->GetLocalizeValue(_permanentData.Text, {});
    // Written even when empty, which clears the text of an earlier request and lets Place leave
    // out its height.
    DisplayExtensions::SetSimpleStr(*text, shown);
    // The height read further down must be that of the new text.
    Rebuild();
    if (shown.empty()) {
        UiPlacement::SetLocalPosition(all->node(), {all->node().transform().localPosition().x, 5.0f, 0.0f});
        return;
    }
    const bool chinese = game && (game->LanguageType() == ELanguageType::Zh_cn ||
                                  game->LanguageType() == ELanguageType::Zh_tw);
    const bool up = _permanentData.Dir == EAwardPreviewPos::Up;
    const float textY = up ? -55.0f : -45.0f;
    // Chinese text puts the items 20 units lower in both directions, -35 against -15 for Up and
    // -25 against -5 otherwise.
    const float k = chinese ? (up ? -35.0f : -25.0f) : (up ? -15.0f : -5.0f);
    plat::RectTransform* textRect = rectOf(Txt_Item);
    if (textRect) textRect->setAnchoredPosition({textRect->anchoredPosition().x, textY});
    const float textHeight = textRect ? textRect->rect().height : 0.0f;
    const plat::Vec3 p = all->node().transform().localPosition();
    // The taller the text, the lower the items sit. For Up with Dis 100, a text 40 high and a
    // language other than Chinese, y is 100 - 40 - 15 = 45.
    UiPlacement::SetLocalPosition(all->node(), {p.x, _permanentData.Dis - textHeight + k, p.z});
    Rebuild();
}

void Permanent_AwardPreview::LayoutAwards() {
    std::vector<Entry> entries;
    for (auto& [id, count] : parseAwards(_permanentData.AwardStr)) {
        // With no lookup function set, each id counts as unknown and is logged and left out.
        std::optional<AwardItemInfo> info = items_ ? items_(id) : std::nullopt;
        if (!info) {
            LogUtil::LogError("Permanent_AwardPreview: no item " + LogUtil::ShortText(id, 60));
            continue;
        }
        entries.push_back({id, count, *info});
        if (entries.size() == kMaxEntries) break;
    }
    // Insertion by the rows' order: the rule mixes two orders, so no sort that relies on a
    // strict weak order may take it; the list is short.
    auto before = [](const AwardItemInfo& a, const AwardItemInfo& b) {
        // Higher types come first, except that among types up to 2 SubType decides before Type.
        // Type 5 precedes type 2, yet type 1 with SubType 3 precedes type 2 with SubType 0.
        if (a.Type <= 2 && b.Type <= 2)
            return a.SubType != b.SubType ? a.SubType > b.SubType : a.Type > b.Type;
        return a.Type > b.Type;
    };
    // Entries move only past those they must strictly precede, so equal ones keep the order of the
    // request.
    for (std::size_t i = 1; i < entries.size(); ++i)
        for (std::size_t j = i; j > 0 && before(entries[j].info, entries[j - 1].info); --j)
            std::swap(entries[j], entries[j - 1]);

    // All widgets are hidden first and EntryWidget turns on those it hands out, so the surplus of
    // a longer earlier list stays hidden.
    for (const auto& sol : _sols)
        if (sol.alive()) sol->node().setActive(false);
    // Counts the entries whose items were found, since the row split depends on how many are
    // really shown.
    const int n = static_cast<int>(entries.size());
    for (int i = 0; i < n; ++i) {
        Sol_Award_Preview* sol = EntryWidget(i, n);
        if (!sol) continue;  // no widget: the entry is left out
        sol->InitData(entries[i].id, entries[i].count, entries[i].info);
        sol->ShowAddIcon(ShowsPlus(_permanentData.Type, n, i));
    }
    Rebuild();
}

void Permanent_AwardPreview::LayoutNotAwards() {
    for (const auto& sol : _sols)
        if (sol.alive()) sol->node().setActive(false);
    const std::vector<NotAwardObjData>& list = _permanentData.NotAwardDataList;
    // These entries keep the order they were given in; those past the 64th are dropped.
    const int n = static_cast<int>(std::min(list.size(), kMaxEntries));
    for (int i = 0; i < n; ++i) {
        Sol_Award_Preview* sol = EntryWidget(i, n);
        if (!sol) continue;
        sol->InitData(list[static_cast<std::size_t>(i)]);
        sol->ShowAddIcon(false);
    }
    Rebuild();
}

// Finds a widget for entry i in three steps: the one already in slot i of _sols, then child i of
// the row, then a new instance of the template. Null means the row or the template is missing.
// Callers go through i in rising order, on which the sibling order below depends.
Sol_Award_Preview* Permanent_AwardPreview::EntryWidget(int i, int n) {
    const plat::Ref<plat::Node>& row = Tran_Items[RowOf(_permanentData.Type, n, i)];
    if (!row.alive()) return nullptr;
    const std::size_t at = static_cast<std::size_t>(i);
    Sol_Award_Preview* sol = at < _sols.size() ? _sols[at].get() : nullptr;
    if (!sol && row->childCount() > at) {
        // A widget the row's template already holds, unless another entry has it already.
        plat::Node& child = row->child(at);
        Sol_Award_Preview* held = child.getComponent<Sol_Award_Preview>();
        // Earlier calls move widgets to the end of their row, so child i may be one that another
        // slot already holds; taking it twice would show two entries in one widget.
        const bool taken = held && std::any_of(_sols.begin(), _sols.end(),
                                               [held](const auto& s) { return s.get() == held; });
        if (!taken) {
            sol = held ? held : &child.addComponent<Sol_Award_Preview>();
            sol->InitializeUI();
        }
    }
    if (!sol) {
        ResourceManager* resources = ResourceManager::instance();
        auto tmpl = resources ? resources->LoadAsset<plat::TemplateAsset>("Sol_Award_Preview") : nullptr;
        if (!tmpl || !tmpl->root()) return nullptr;
        plat::Node& made = platform().scenes().instantiate(*tmpl->root(), row.get());
        sol = made.getComponent<Sol_Award_Preview>();
        if (!sol) sol = &made.addComponent<Sol_Award_Preview>();
    }
    // A slot whose widget has gone is refilled in place; otherwise the list grows by one.
    if (at < _sols.size()) {
        _sols[at] = plat::Ref<Sol_Award_Preview>(*sol);
    } else {
        _sols.emplace_back(*sol);
    }
    plat::Node& widget = sol->node();
    // The row for the same i changes with the type and the count, so a reused widget may have to
    // move.
    widget.setParent(row.get(), false);
    widget.setActive(true);
    // Going last on each call puts the shown widgets in entry order, behind any hidden ones in the
    // row.
    widget.setAsLastSibling();
    return sol;
}

void Permanent_AwardPreview::Place() {
    plat::RectTransform* tips = rectOf(Tran_Tips);
    plat::RectTransform* frame = rectOf(Img_Frame);
    plat::RectTransform* arrow = rectOf(Img_Direction);
    if (!tips || !frame || !arrow) return;
    const plat::Text* text = Txt_Item.alive() ? Txt_Item->getComponent<plat::Text>() : nullptr;
    const float a = rectOf(Tran_AllItems) ? rectOf(Tran_AllItems)->rect().height : 0.0f;
    // The text adds its height and 48 only if there is any; an empty text adds nothing.
    const float t =
        text && !text->text().empty() && rectOf(Txt_Item) ? rectOf(Txt_Item)->rect().height + 48.0f : 0.0f;
    // Items 120 high and a text 40 high with no extra Height give 120 + 50 + 88 = 258.
    const float h = a + 50.0f + t + _permanentData.Height;
    // Only the first row is measured for the width.
    const float r = (rectOf(Tran_Items[0]) ? rectOf(Tran_Items[0])->rect().width : 0.0f) + 40.0f;
    // The requested width is a minimum: 300 asked for with a first row of 300 gives 340.
    const float w = std::max(_width, r);
    plat::Node& tn = tips->node();
    plat::Node& an = arrow->node();
    const PermanentAwardData& d = _permanentData;
    auto turn = [](plat::Node& x, float degrees) {
        x.transform().setLocalRotation(plat::Quat::fromEuler({0, 0, degrees}));
    };
    auto moveLocal = [](plat::Node& x, plat::Vec3 by) {
        UiPlacement::SetLocalPosition(x, x.transform().localPosition() + by);
    };
    const plat::Vec3 arrowAt = an.transform().localPosition();
    switch (d.Dir) {
        case EAwardPreviewPos::Up:
            // Starts from the control and moves up by half the height, so the bubble's lower edge
            // meets the anchor. With h = 258 the arrow goes to 2 - 129 = -127, just inside that
            // edge. The arrow and the frame are both turned half round.
            UiPlacement::SetPosition(tn, d.WorldPos + d.Offset + _offsetY);
            moveLocal(tn, {0, h / 2.0f, 0});
            UiPlacement::SetLocalPosition(an, {arrowAt.x, 2.0f - h / 2.0f, 0});
            turn(an, 180), turn(frame->node(), 180);
            break;
        case EAwardPreviewPos::Down:
            // The mirror of Up: the bubble hangs below and the arrow sits at 127 for the same
            // height.
            UiPlacement::SetPosition(tn, d.WorldPos + d.Offset - _offsetY);
            moveLocal(tn, {0, -h / 2.0f, 0});
            UiPlacement::SetLocalPosition(an, {arrowAt.x, h / 2.0f - 2.0f, 0});
            turn(an, 0), turn(frame->node(), 0);
            break;
        case EAwardPreviewPos::Left:
            // Sideways placing leaves out Offset and _offsetY. With w = 300 the arrow goes to 143,
            // 7 units inside the edge facing the control.
            UiPlacement::SetPosition(tn, d.WorldPos);
            moveLocal(tn, {-w / 2.0f, 0, 0});
            UiPlacement::SetLocalPosition(an, {w / 2.0f - 7.0f, arrowAt.y, 0});
            turn(an, 270), turn(frame->node(), 0);
            break;
        case EAwardPreviewPos::Right:
            UiPlacement::SetPosition(tn, d.WorldPos);
            moveLocal(tn, {w / 2.0f, 0, 0});
            UiPlacement::SetLocalPosition(an, {7.0f - w / 2.0f, arrowAt.y, 0});
            turn(an, 90), turn(frame->node(), 0);
            break;
    }
    frame->setSizeDelta({w, h});
    // KeepInside reads this width below, so it must be set before the limit is applied.
    tips->setSizeDelta({frame->sizeDelta().x, h});
    const GameManager* game = GameManager::instance();
    plat::Vec3 p = tn.transform().localPosition();
    plat::Vec3 arrowWorld = UiPlacement::Position(an);
    if (d.Dir == EAwardPreviewPos::Up || d.Dir == EAwardPreviewPos::Down) {
        // A positive WidthArea replaces half the canvas width as the limit; 540 serves when there
        // is no GameManager.
        const float limit =
            d.WidthArea > 0 ? d.WidthArea : (game ? game->GetRootCanvasWidth() / 2.0f : 540.0f);
        p.x = KeepInside(p.x, tips->sizeDelta().x, limit);
        UiPlacement::SetLocalPosition(tn, p);
        // Read again after the bubble has moved, because the arrow is its child and moved along
        // with it. Its x then goes back to the control's, so a bubble pushed in from the screen
        // edge still points at the right place.
        arrowWorld = UiPlacement::Position(an);
        arrowWorld.x = d.WorldPos.x;
    } else {
        const float limit =
            d.WidthArea > 0 ? d.WidthArea : (game ? game->GetRootCanvasHeight() / 2.0f : 960.0f);
        // The same for the sides, with the vertical axis limited and the arrow's y restored.
        p.y = KeepInside(p.y, h, limit);
        UiPlacement::SetLocalPosition(tn, p);
        arrowWorld = UiPlacement::Position(an);
        arrowWorld.y = d.WorldPos.y;
    }
    UiPlacement::SetPosition(an, arrowWorld);
}

}  // namespace m3::ui
