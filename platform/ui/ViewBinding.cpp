#include "platform/ui/ViewBinding.h"

#include "platform/base/Log.h"
#include "platform/base/Services.h"

namespace m3::plat {

ViewKind viewKindOf(std::string_view field) {
    struct Prefix {
        std::string_view prefix;
        ViewKind kind;
    };
    static constexpr Prefix kPrefixes[] = {
        {"Tran_", ViewKind::Node},      {"Nd_", ViewKind::Node},         {"RImg_", ViewKind::RawImage},
        {"Img_", ViewKind::Image},      {"Txt_", ViewKind::Text},        {"Btn_", ViewKind::Button},
        {"Ipt_", ViewKind::InputField}, {"Scrr_", ViewKind::ScrollRect}, {"Sccr_", ViewKind::ScrollRect},
        {"Sld_", ViewKind::Slider},     {"Drop_", ViewKind::Dropdown},
    };
    for (const Prefix& p : kPrefixes) {
        if (field.substr(0, p.prefix.size()) == p.prefix) return p.kind;
    }
    return ViewKind::Other;
}

std::size_t bindViews(Node& root, const std::vector<ViewField>& table) {
    std::size_t misses = 0;
    for (const ViewField& row : table) {
        Node* n = root.find(row.path);
        if (!n) {
            root.platform().log().error("view " + row.field + ": no node '" + row.path + "' under '" +
                                        root.path() + "'");
            row.clear();
            ++misses;
            continue;
        }
        if (!row.assign(*n)) {
            root.platform().log().error("view " + row.field + ": '" + row.path + "' lacks the component");
            ++misses;
        }
    }
    return misses;
}

void unbindViews(const std::vector<ViewField>& table) {
    for (const ViewField& row : table) row.clear();
}

}  // namespace m3::plat
