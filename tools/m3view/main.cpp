// m3view TEMPLATE.tmpl.json [--size WxH] --out FILE.png [--sprites DIR] [--data DIR] [--lang zh_cn|en]
// Lays out one template and draws it to a PNG. Exit 0 done, 2 bad input (one line on stderr):
// a template that does not load, or an image it shows that does not decode.
// With --lang the template is drawn in a running game in that language: its localised texts come
// from the language table of the assets folder (the template's ../..), in the language's font.

#include "tools/m3view/TemplateView.h"

#include "core/log/LogUtil.h"

#include "platform/sdl/TemplateSnapshot.h"

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

namespace {

constexpr const char* kUsage =
    "usage: m3view TEMPLATE.tmpl.json [--size WxH] --out FILE.png [--sprites DIR] [--data DIR] [--lang "
    "zh_cn|en]\n";

int usage(const std::string& why) {
    std::fprintf(stderr, "m3view: %s\n%s", why.c_str(), kUsage);
    return 2;
}

// A fault in the input: one line naming the file and what is wrong.
int fault(std::string what) {
    for (char& c : what) {
        if (static_cast<unsigned char>(c) < 0x20) c = ' ';
    }
    std::fprintf(stderr, "m3view: %s\n", what.c_str());
    return 2;
}

bool parseSize(std::string_view s, int& w, int& h) {
    const std::size_t x = s.find('x');
    if (x == std::string_view::npos) return false;
    try {
        std::size_t used = 0;
        const std::string a(s.substr(0, x));
        const std::string b(s.substr(x + 1));
        w = std::stoi(a, &used);
        if (used != a.size()) return false;
        h = std::stoi(b, &used);
        return used == b.size();
    } catch (...) {
        return false;
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::string templ;
    std::string out;
    m3::plat::SnapshotOptions options;
    std::optional<m3::ELanguageType> language;
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (a == "--size" && i + 1 < argc) {
            if (!parseSize(argv[++i], options.width, options.height)) return usage("--size wants WxH");
        } else if (a == "--out" && i + 1 < argc) {
            out = argv[++i];
        } else if (a == "--sprites" && i + 1 < argc) {
            options.sprites = argv[++i];
        } else if (a == "--data" && i + 1 < argc) {
            options.data = argv[++i];
        } else if (a == "--lang" && i + 1 < argc) {
            const std::string_view l = argv[++i];
            if (l == "zh_cn") {
                language = m3::ELanguageType::Zh_cn;
            } else if (l == "en") {
                language = m3::ELanguageType::English;
            } else {
                return usage("--lang wants zh_cn or en");
            }
        } else if (!a.empty() && a[0] != '-' && templ.empty()) {
            templ = a;
        } else {
            return usage("unknown argument '" + std::string(a) + "'");
        }
    }
    if (templ.empty() || out.empty()) return usage("a template and --out are needed");
    // The game's own log lines would come between the one line a script reads.
    m3::LogUtil::SetWriter([](m3::LogSeverity, std::string_view) {});
    auto shot = m3::view::drawTemplate(templ, options, language);
    if (!shot) return fault(shot.error());
    if (auto saved = m3::plat::savePng(*shot.value(), out); !saved) return fault(saved.error());
    return 0;
}
