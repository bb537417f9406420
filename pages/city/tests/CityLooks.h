#pragma once

// The city's golden pictures: each page on both screens (1080x1920, and 1080x2400 with a notch) in
// both languages, named PAGE[_1080x2400_Notched][_zh_cn].

#include <span>
#include <string>
#include <utility>
#include <vector>

namespace m3::testkit {

template <class Look, class Scene>
std::vector<Look> everyCityLook(std::span<const std::pair<const char*, Scene>> pages) {
    std::vector<Look> looks;
    for (const auto& [name, scene] : pages)
        for (int height : {1920, 2400})
            for (bool chinese : {false, true})
                looks.push_back(Look{std::string(name) + (height == 2400 ? "_1080x2400_Notched" : "") +
                                         (chinese ? "_zh_cn" : ""),
                                     scene, height, chinese});
    return looks;
}

}  // namespace m3::testkit
