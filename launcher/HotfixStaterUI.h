#pragma once

// The launcher's loading screen: the process text with its moving dots, the progress bar and the
// version text, in the regional look (China and WeChat mini-game channels) or the default one.
// The elements come from the screen's template and are bound by the code that loads it.

#include "platform/base/Ref.h"
#include "platform/scene/Component.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace m3::plat {
class Platform;
class Canvas;
class Node;
class Slider;
class Text;
}  // namespace m3::plat

namespace m3::launcher {

class WordsPonitAnimation : public plat::Component {
public:
    int Speed = 2;  // dot changes a second
    static constexpr std::array<const char*, 5> WordsArray = {".", "..", "...", "....", "....."};

    void SetWords(std::string words);  // restarts at one dot, shown at once
    const std::string& Words() const { return _words; }

protected:
    void update() override;

private:
    void Show();
    int _index = 0;
    double _timer = 0.0;
    std::string _words;
};

class HotfixStaterUI : public plat::Component {
public:
    struct Elements {
        plat::Ref<WordsPonitAnimation> processInfoChina, processInfoGp;
        plat::Ref<plat::Slider> loadSlider;
        plat::Ref<plat::Text> versionText;
        plat::Ref<plat::Node> imgBgChina, imgBgGp;
        plat::Ref<plat::Canvas> selfCanvas;
    };

    static HotfixStaterUI* inst;
    // Under the built-in store's folder: the first scene shows it before any bundle opens.
    static constexpr std::string_view kTemplateFile = "ui/launcher/HotfixStaterUI.tmpl.json";

    // Builds the screen from its template text as a root of the active scene and binds it; null
    // (logged) when the text does not build.
    static HotfixStaterUI* Create(plat::Platform& platform, const std::string& templateText);

    // Binds the elements and shows the look of the configured channel, the version, no bar.
    void Bind(Elements elements);
    static bool IsRegional();
    static std::string GetLoadingWords();  // "加载中" on the regional channels, else "Loading"
    WordsPonitAnimation* GetCurrentProcessText() const;

    void UpdateProcess(const std::string& name);  // the step is not shown: the words restart
    void UpdateProgress(std::uint64_t downloaded, std::uint64_t total);
    void UpdateProgress(int count, int totalCount);
    // Puts the screen on the main camera of the scene just loaded. A screen canvas always
    // renders through the main camera, so there is no camera field to fill each frame.
    void SetCamera();
    void DestroySelf();
    void OnRepairBtnClick();

    // Below 1024: whole bytes + "B"; then KB (whole), MB and GB (2 decimals); halves to even.
    static std::string GetSizeStr(double size);
    // The bar's value: the larger of 0.05 and done / total (0.05 when total is 0).
    static float ProgressValue(double done, double total);

protected:
    void awake() override;
    void onDestroy() override;

private:
    void ShowBar(float value);
    Elements elements_;
};

}  // namespace m3::launcher
