// Every shipped page template laid out in English at the phone's two shapes (1080x1920 and the
// tall 1080x2400), as m3view draws it: no two shown texts overlap, no text overlaps an image that
// does not hold it (an icon, a panel it only half sits on), and no text runs outside its box.
// The overlaps a page means to have are listed by path.

#include "tools/m3view/TemplateView.h"

#include "platform/Platform.h"
#include "platform/scene/Node.h"
#include "platform/ui/DrawList.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace template_layout_test {

namespace fs = std::filesystem;

const std::string kSuffix = ".tmpl.json";
const fs::path kFolders[] = {fs::path(M3_SOURCE_DIR) / "assets/ui/templates",
                             fs::path(M3_SOURCE_DIR) / "assets/ui/launcher",
                             fs::path(M3_SOURCE_DIR) / "assets/shell"};
constexpr float kSlack = 4.0f;  // screen pixels two boxes may share, or a text may pass its box by

// Overlaps a page means: "PATH_A|PATH_B" (texts or images, full paths from the template's root).
// A count badge sits on its booster's corner; a name ribbon on its portrait or badge; the close
// cross on its frame's corner; the log-in and code buttons' two states are never shown together.
std::set<std::string> allowedOverlaps() {
    std::set<std::string> allowed = {
        "Sol_Prop_BattleMain/Tran_UpEffect/Tran_Count/Txt_Count|Sol_Prop_BattleMain/Tran_UpEffect/Img_Icon",
        "Sol_Prop_LevelDetail/Tran_Count/Txt_Count|Sol_Prop_LevelDetail/Img_Icon",
        "Page_Battle/Tran_HideUI/SafePanel/Tran_Top/Tran_Role/Img_HeadBg2/Txt_LevelId|"
        "Page_Battle/Tran_HideUI/SafePanel/Tran_Top/Tran_Role/Img_HeadBg",
        "Sol_Award_Reborn/Txt_Count|Sol_Award_Reborn/Img_Icon",
        "Sol_GoldStage/Txt_LevelId|Sol_GoldStage/Img_Stage",
        "Page_Award_GoldStage/SafePanel/Tran_GoldStage/Sol_GoldStage/Txt_LevelId|"
        "Page_Award_GoldStage/SafePanel/Tran_GoldStage/Sol_GoldStage/Img_Stage",
        "Page_PhoneNumberLogin/SafePanel/Frame/Img_FrameBg/Btn_Close/Txt_X|"
        "Page_PhoneNumberLogin/SafePanel/Frame/Img_FrameBg/Img_Frame",
        "Page_PhoneNumberLogin/SafePanel/Frame/Img_FrameBg/Tran_Phone/Btn_PhoneGreen/Txt_Send|"
        "Page_PhoneNumberLogin/SafePanel/Frame/Img_FrameBg/Tran_Phone/Btn_PhoneGray/Txt_SendGray",
        "Permanent_Tips/Tran_Frame/Btn_Close/Txt_X|Permanent_Tips/Tran_Frame/Img_Frame_OneBtn",
        "Permanent_Tips/Tran_Frame/Btn_Close/Txt_X|Permanent_Tips/Tran_Frame/Img_Frame_TwoBtn",
        "Permanent_Tips/Tran_Frame/Btn_Close/Txt_X|Permanent_Tips/Tran_Frame/Tran_Title",
        "Page_Login/Tran_Btns/Btn_Social/Txt_Social|Page_Login/Tran_Btns/Btn_Social/Tran_NoSocial",
        "Page_Announcement/SafePanel/Frame/Btn_Close/Txt_X|Page_Announcement/SafePanel/Frame/Img_Frame",
    };
    for (int slot = 0; slot < 4; ++slot) {
        const std::string prop = "Page_Battle/Tran_HideUI/SafePanel/Bottom/Tran_Props/Tran_Prop_" +
                                 std::to_string(slot) + "/Sol_Prop_BattleMain/Tran_UpEffect/";
        allowed.insert(prop + "Tran_Count/Txt_Count|" + prop + "Img_Icon");
    }
    for (int slot = 0; slot < 3; ++slot) {
        const std::string prop = "Page_LevelDetail/SafePanel/Tran_Ani/Tran_Props/Tran_Prop_" +
                                 std::to_string(slot) + "/Sol_Prop_LevelDetail/";
        allowed.insert(prop + "Tran_Count/Txt_Count|" + prop + "Img_Icon");
    }
    // An award's count sits on its icon's lower edge, as the booster counts do; the red dot's count
    // and the level tag's count on their own badges.
    for (const char* award :
         {"Sol_Award/Tran_Animation/Tran_NormalAward/",
          "Sol_Award_DailyLimitPack/Tran_NormalAward/",
          "Sol_Award_EndlessAds/Tran_Ani/Btn_Click/Tran_NormalAward/",
          "Sol_Award_EndlessMode/Tran_Ani/Btn_Click/Tran_NormalAward/",
          "Sol_Award_EndlessTreasure/Tran_Ani/Btn_Click/Tran_NormalAward/",
          "Sol_Award_GemSweeperGift/Tran_NormalAward/",
          "Sol_Award_Sign/Tran_NormalAward/",
          "Sol_Award_GoldStore_DailyLimitPack/Tran_NormalAward/",
          "Sol_Award_GoldStore_NooblimitPack/Tran_NormalAward/",
          "Sol_Award_NoobLimitPack/Tran_NormalAward/",
          "Sol_Award_Polling_DailyLimitPack/Tran_NormalAward/",
          "Sol_Award_Polling_NoobLimitPack/Tran_NormalAward/",
          "Sol_Award_Polling_WelcomeGift/Tran_NormalAward/",
          "Sol_Award_TeamCollection/Tran_Animation/Tran_NormalAward/",
          "Sol_Award_WelcomeGift/Tran_NormalAward/",
          "Sol_ClaimAward_Float/Tran_Scale/Tran_Ani/",
          "Page_EndlessModeActivityRank/SafePanel/Tran_SelfRanker/Sol_EndlessModeActivityRank/Tran_Ani/"
          "Btn_Item/"
          "Tran_Box/Sol_Award_EndlessMode/Tran_Ani/Btn_Click/Tran_NormalAward/",
          "Sol_EndlessModeActivityRank/Tran_Ani/Btn_Item/Tran_Box/Sol_Award_EndlessMode/Tran_Ani/Btn_Click/"
          "Tran_NormalAward/",
          "Page_EndlessModeActivityRankAward/SafePanel/Tran_Top/Reward/Tran_Reward/Sol_Award_EndlessMode/"
          "Tran_Ani/"
          "Btn_Click/Tran_NormalAward/",
          "Sol_EndlessTreasureItem/Tran_Ani/Tran_Items/Sol_Award_EndlessTreasure/Tran_Ani/Btn_Click/"
          "Tran_NormalAward/",
          "Page_EndlessTreasure/SafePanel/Tran_Ani/Anchor/Tran_Center/Tran_Item1/Sol_EndlessTreasureItem/"
          "Tran_Ani/"
          "Tran_Items/Sol_Award_EndlessTreasure/Tran_Ani/Btn_Click/Tran_NormalAward/",
          "Page_EndlessTreasure/SafePanel/Tran_Ani/Anchor/Tran_Center/Tran_Item2/Sol_EndlessTreasureItem/"
          "Tran_Ani/"
          "Tran_Items/Sol_Award_EndlessTreasure/Tran_Ani/Btn_Click/Tran_NormalAward/",
          "Page_EndlessTreasure/SafePanel/Tran_Ani/Anchor/Tran_Center/Tran_Item3/Sol_EndlessTreasureItem/"
          "Tran_Ani/"
          "Tran_Items/Sol_Award_EndlessTreasure/Tran_Ani/Btn_Click/Tran_NormalAward/"})
        allowed.insert(std::string(award) + "Txt_Count|" + award + "Img_Icon");
    allowed.insert("Sol_City_DotPar/Img_RedDot/Txt_RedTipCount|Sol_City_DotPar/Img_RedDot/Img_RedTip");
    allowed.insert("Sol_LevelTag/Btn_Click/Tran_Ani/Txt_Count|Sol_LevelTag/Btn_Click/Tran_Ani/Img_EventIcon");
    // The city map places its gateways, coming-soon marker and head at run time; in the template
    // they all wait at their layers' origins (the map's own template and the city page's).
    for (const char* page : {"Page_City_Map", "Page_City"}) {
        const std::string layer =
            std::string(page) + "/SafePanel/Tran_Map/Scrr_Map/Viewport/Tran_MapContent/Tran_MapLayer/";
        const std::string soon = layer + "Tran_JumpBtns/Sol_Comingsoon/Txt_Comingsoon";
        for (const char* other : {"Tran_HeadMine/Sol_Prop_Head_City/Tran_Ani/Tran_Scale/Img_Icon",
                                  "Tran_HeadMine/Sol_Prop_Head_City/Tran_Ani/Tran_Scale/Img_Frame",
                                  "Tran_JumpBtns/Sol_JumpChapter/Btn_JumpChapter"})
            allowed.insert(soon + "|" + layer + other);
    }
    return allowed;
}
const std::set<std::string> kAllowed = allowedOverlaps();
// Subtrees the page shows one at a time (the continue offer's one-button and two-button rows):
// nothing in one is judged against the other.
const std::pair<std::string, std::string> kAlternatives[] = {
    {"Page_BattleResurgence/SafePanel/Tran_Up/Tran_SingleBtn/",
     "Page_BattleResurgence/SafePanel/Tran_Up/Tran_DoubleBtn/"},
    // The advert's loading and claim buttons; an open team's join and a closed team's request.
    {"Page_LevelPreAds/SafePanel/Tran_Btns/Btn_Load/", "Page_LevelPreAds/SafePanel/Tran_Btns/Btn_Claim/"},
    {"Page_TeamInfo/SafePanel/Top/Tran_BtnPar/Btn_JustJoin/",
     "Page_TeamInfo/SafePanel/Top/Tran_BtnPar/Btn_RequestJoin/"},
    // The endless race's join button and its waiting spinner share one place: only one shows at a time.
    {"Page_EndlessModeActivityOpen/SafePanel/content/Btn_Goto/",
     "Page_EndlessModeActivityOpen/SafePanel/content/Tran_Loading/"},
};

bool alternatives(const std::string& a, const std::string& b) {
    for (const auto& [one, other] : kAlternatives)
        if ((a.starts_with(one) && b.starts_with(other)) || (a.starts_with(other) && b.starts_with(one)))
            return true;
    return false;
}

std::vector<fs::path> shippedPages() {
    std::vector<fs::path> files;
    for (const fs::path& folder : kFolders)
        for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
            const std::string name = entry.path().filename().string();
            if (name.size() > kSuffix.size() && name.ends_with(kSuffix)) files.push_back(entry.path());
        }
    std::sort(files.begin(), files.end());
    return files;
}

struct Box {
    std::string path;
    m3::plat::Rect rect;
    const m3::plat::Node* node;
    bool text;
};

bool isAncestor(const m3::plat::Node* a, const m3::plat::Node* b) {
    for (const m3::plat::Node* n = b->parent(); n != nullptr; n = n->parent())
        if (n == a) return true;
    return false;
}

// The shared width and height of two rects (0 where they do not meet).
std::pair<float, float> shared(const m3::plat::Rect& a, const m3::plat::Rect& b) {
    return {std::max(0.0f, std::min(a.xMax(), b.xMax()) - std::max(a.xMin(), b.xMin())),
            std::max(0.0f, std::min(a.yMax(), b.yMax()) - std::max(a.yMin(), b.yMin()))};
}

bool holds(const m3::plat::Rect& outer, const m3::plat::Rect& inner) {
    return inner.xMin() >= outer.xMin() - kSlack && inner.xMax() <= outer.xMax() + kSlack &&
           inner.yMin() >= outer.yMin() - kSlack && inner.yMax() <= outer.yMax() + kSlack;
}

// The shown texts and drawn images under root, and each text that runs outside its box.
void collect(m3::plat::Platform& platform, const m3::plat::Node& node, const std::string& path,
             std::vector<Box>& boxes, std::vector<std::string>& faults) {
    if (!node.activeInHierarchy()) return;
    const std::string here = path.empty() ? node.name() : path + "/" + node.name();
    const auto* text = node.getComponent<m3::plat::Text>();
    const auto* image = node.getComponent<m3::plat::Image>();
    const auto* rt = node.getComponent<m3::plat::RectTransform>();
    if (text != nullptr && text->enabled() && !text->text().empty() && text->color().a > 0.0f &&
        rt != nullptr) {
        boxes.push_back({here, m3::plat::screenRectOf(platform, node), &node, true});
        const m3::plat::Rect local = rt->rect();
        if (!text->resizeTextForBestFit()) {
            const float scale = local.width > 0 ? boxes.back().rect.width / local.width : 1.0f;
            const bool wide = text->horizontalOverflow() == m3::plat::HorizontalWrapMode::Overflow &&
                              (text->preferredWidth() - local.width) * scale > kSlack;
            const bool tall = (text->preferredHeight() - local.height) * scale > kSlack;
            if (wide || tall)
                faults.push_back(here + ": \"" + text->text().substr(0, 40) + "\" runs " +
                                 (wide ? "wider" : "taller") + " than its box");
        }
    } else if (image != nullptr && image->enabled() && image->color().a > 0.0f && rt != nullptr) {
        boxes.push_back({here, m3::plat::screenRectOf(platform, node), &node, false});
    }
    for (std::size_t i = 0; i < node.childCount(); ++i) collect(platform, node.child(i), here, boxes, faults);
}

std::vector<std::string> layoutFaults(m3::plat::Platform& platform, const m3::plat::Node& root) {
    std::vector<Box> boxes;
    std::vector<std::string> faults;
    collect(platform, root, "", boxes, faults);
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        if (!boxes[i].text) continue;
        for (std::size_t j = 0; j < boxes.size(); ++j) {
            const Box& a = boxes[i];
            const Box& b = boxes[j];
            if (i == j || (b.text && j < i)) continue;
            if (isAncestor(a.node, b.node) || isAncestor(b.node, a.node)) continue;
            // An image that holds the whole text is its backdrop.
            if (!b.text && holds(b.rect, a.rect)) continue;
            const auto [w, h] = shared(a.rect, b.rect);
            if (w <= kSlack || h <= kSlack) continue;
            if (kAllowed.count(a.path + "|" + b.path) != 0 || kAllowed.count(b.path + "|" + a.path) != 0)
                continue;
            if (alternatives(a.path, b.path)) continue;
            faults.push_back(a.path + " overlaps " + (b.text ? "the text " : "the image ") + b.path + " by " +
                             std::to_string(static_cast<int>(w)) + "x" + std::to_string(static_cast<int>(h)));
        }
    }
    return faults;
}

class TemplateLayoutTest : public ::testing::TestWithParam<fs::path> {};

TEST_P(TemplateLayoutTest, NoTextOverlapsAnotherOrAnIconOrRunsOutsideItsBox) {
    for (const auto& [width, height] : {std::pair{1080, 1920}, std::pair{1080, 2400}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        m3::plat::SnapshotOptions options;
        options.width = width;
        options.height = height;
        std::vector<std::string> faults;
        bool inspected = false;
        options.inspect = [&](m3::plat::Platform& platform, m3::plat::Node& root) {
            inspected = true;
            faults = layoutFaults(platform, root);
        };
        // The shell bundle's widgets sit outside the pages' folder: drawn with the pages' sprites
        // and animation data, without the language table (none of their texts is a key).
        std::optional<m3::ELanguageType> language = m3::ELanguageType::English;
        if (GetParam().parent_path().filename() == "shell") {
            options.sprites = kFolders[0].parent_path() / "sprites";
            options.data = kFolders[0].parent_path().parent_path() / "anim";
            language.reset();
        }
        const auto drawn = m3::view::drawTemplate(GetParam(), options, language);
        ASSERT_TRUE(drawn) << drawn.error();
        ASSERT_TRUE(inspected);
        for (const std::string& fault : faults) ADD_FAILURE() << fault;
    }
}

INSTANTIATE_TEST_SUITE_P(Pages, TemplateLayoutTest, ::testing::ValuesIn(shippedPages()),
                         [](const ::testing::TestParamInfo<fs::path>& info) {
                             std::string name = info.param.filename().string();
                             name = name.substr(0, name.size() - kSuffix.size());
                             std::replace_if(
                                 name.begin(), name.end(),
                                 [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, 'X');
                             return name;
                         });

}  // namespace template_layout_test
