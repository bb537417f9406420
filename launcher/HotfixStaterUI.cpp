#include "launcher/HotfixStaterUI.h"

#include "core/config/GameConfig.h"
#include "core/log/LogUtil.h"

#include "platform/Platform.h"
#include "platform/base/Services.h"
#include "platform/scene/Node.h"
#include "platform/scene/SceneManager.h"
#include "platform/time/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TemplateLoader.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <cstdio>

namespace m3::launcher {

HotfixStaterUI* HotfixStaterUI::inst = nullptr;

namespace {

// value rounded to `decimals` places, halves to even, written without trailing zeros.
std::string rounded(double value, int decimals) {
    const double scale = std::pow(10.0, decimals);
    const int mode = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double whole = std::nearbyint(value * scale) / scale;
    std::fesetround(mode);
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, whole);
    std::string out = text;
    if (out.find('.') != std::string::npos) {
        while (out.back() == '0') out.pop_back();
        if (out.back() == '.') out.pop_back();
    }
    return out;
}

}  // namespace

void WordsPonitAnimation::SetWords(std::string words) {
    _words = std::move(words);
    _index = 0;
    _timer = 0.0;
    Show();
}

void WordsPonitAnimation::update() {
    if (_words.empty() || Speed <= 0) return;
    _timer += platform().time().deltaTime();
    if (_timer >= 1.0 / Speed) {
        _timer = 0.0;
        Show();
    }
}

void WordsPonitAnimation::Show() {
    if (_index >= static_cast<int>(WordsArray.size())) _index = 0;
    if (auto* text = node().getComponent<plat::Text>()) text->setText(_words + WordsArray[_index]);
    _index += 1;
}

void HotfixStaterUI::awake() {
    inst = this;
    if (node().parent() == nullptr) platform().scenes().dontDestroyOnLoad(node());
}

void HotfixStaterUI::onDestroy() {
    if (inst == this) inst = nullptr;
}

namespace {

template <class T>
plat::Ref<T> componentAt(plat::Node& root, const char* name) {
    plat::Node* node = name[0] == '\0' ? &root : root.find(name);
    T* component = node != nullptr ? node->getComponent<T>() : nullptr;
    return component != nullptr ? plat::Ref<T>(*component) : plat::Ref<T>();
}

}  // namespace

HotfixStaterUI* HotfixStaterUI::Create(plat::Platform& platform, const std::string& templateText) {
    auto built = platform.ui().templates().loadText(templateText, {}, nullptr, std::string(kTemplateFile));
    if (!built) {
        LogUtil::LogError("HotfixStaterUI--Create error," + built.error());
        return nullptr;
    }
    plat::Node& root = *built.value();
    for (const char* name : {"Txt_ProcessInfo_china", "Txt_ProcessInfo_gp"})
        if (plat::Node* words = root.find(name)) words->addComponent<WordsPonitAnimation>();
    auto& screen = root.addComponent<HotfixStaterUI>();
    plat::Node* china = root.find("Img_Bg_china");
    plat::Node* gp = root.find("Img_Bg_gp");
    screen.Bind({componentAt<WordsPonitAnimation>(root, "Txt_ProcessInfo_china"),
                 componentAt<WordsPonitAnimation>(root, "Txt_ProcessInfo_gp"),
                 componentAt<plat::Slider>(root, "Sld_Load"), componentAt<plat::Text>(root, "Txt_Version"),
                 china != nullptr ? plat::Ref<plat::Node>(*china) : plat::Ref<plat::Node>(),
                 gp != nullptr ? plat::Ref<plat::Node>(*gp) : plat::Ref<plat::Node>(),
                 componentAt<plat::Canvas>(root, "")});
    screen.UpdateProcess("Start");
    return &screen;
}

bool HotfixStaterUI::IsRegional() {
    const GameConfig* config = GameConfig::TryCurrent();
    return config != nullptr && (config->ChannelType == EChannelType::China ||
                                 config->ChannelType == EChannelType::WeChatMiniGame);
}

std::string HotfixStaterUI::GetLoadingWords() {
    return IsRegional() ? "加载中" : "Loading";
}

void HotfixStaterUI::Bind(Elements elements) {
    elements_ = std::move(elements);
    const GameConfig* config = GameConfig::TryCurrent();
    if (auto* version = elements_.versionText.get())
        version->setText("Version:" + (config != nullptr ? config->VersionName : std::string()));
    if (auto* bar = elements_.loadSlider.get()) {
        bar->setValueWithoutNotify(0.0F);
        bar->node().setActive(false);
    }
    const bool regional = IsRegional();
    if (auto* bg = elements_.imgBgChina.get()) bg->setActive(regional);
    if (auto* bg = elements_.imgBgGp.get()) bg->setActive(!regional);
    if (auto* words = elements_.processInfoChina.get()) words->node().setActive(regional);
    if (auto* words = elements_.processInfoGp.get()) words->node().setActive(!regional);
}

WordsPonitAnimation* HotfixStaterUI::GetCurrentProcessText() const {
    return IsRegional() ? elements_.processInfoChina.get() : elements_.processInfoGp.get();
}

void HotfixStaterUI::UpdateProcess(const std::string& /*name*/) {
    if (auto* words = GetCurrentProcessText()) words->SetWords(GetLoadingWords());
    if (auto* bar = elements_.loadSlider.get()) bar->node().setActive(false);
}

float HotfixStaterUI::ProgressValue(double done, double total) {
    if (total <= 0.0) return 0.05F;
    return static_cast<float>(std::max(0.05, done / total));
}

void HotfixStaterUI::ShowBar(float value) {
    auto* bar = elements_.loadSlider.get();
    if (bar == nullptr) return;
    bar->node().setActive(true);
    bar->setValueWithoutNotify(value);
}

void HotfixStaterUI::UpdateProgress(std::uint64_t downloaded, std::uint64_t total) {
    ShowBar(ProgressValue(static_cast<double>(downloaded), static_cast<double>(total)));
}

void HotfixStaterUI::UpdateProgress(int count, int totalCount) {
    ShowBar(ProgressValue(count, totalCount));
}

void HotfixStaterUI::SetCamera() {
    LogUtil::Log("SetCamera!");
    if (auto* canvas = elements_.selfCanvas.get()) canvas->syncRootPlacement();
}

void HotfixStaterUI::DestroySelf() {
    inst = nullptr;
    node().destroy();
}

void HotfixStaterUI::OnRepairBtnClick() {
    LogUtil::Log("OnRepairBtnClick!");
}

std::string HotfixStaterUI::GetSizeStr(double size) {
    if (size < 1024.0) return rounded(size, 0) + "B";
    if (size < 1048576.0) return rounded(size / 1024.0, 0) + "KB";
    if (size < 1073741824.0) return rounded(size / 1048576.0, 2) + "MB";
    return rounded(size / 1073741824.0, 2) + "GB";
}

}  // namespace m3::launcher
