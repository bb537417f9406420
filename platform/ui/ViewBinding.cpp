/*
 * Classifies fields by prefix and runs binding tables against a template root, leaving the
 * type-specific work to the closures each row carries.
 */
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
        // The match is anchored at the start, so "RImg_Icon" is a RawImage and not an Image. A
        // field shorter than the prefix is compared whole and fails.
        if (field.substr(0, p.prefix.size()) == p.prefix) return p.kind;
    }
    return ViewKind::Other;
}

std::size_t bindViews(Node& root, const std::vector<ViewField>& table, std::vector<std::string>* misses) {
    std::size_t count = 0;
    auto miss = [&](const std::string& text) {
        root.platform().log().error(text);
        if (misses) misses->push_back(text);
        ++count;
    };
    for (const ViewField& row : table) {
        Node* n = root.find(row.path);
        // Clearing here keeps a rebind from leaving a node of an earlier root in the slot. When
        // the node exists but lacks the component, the row's assign empties the slot itself.
        if (!n) {
            miss("view " + row.field + ": no node '" + row.path + "' under '" + root.path() + "'");
            row.clear();
            continue;
        }
        if (!row.assign(*n)) miss("view " + row.field + ": '" + row.path + "' lacks the component");
    }
    return count;
}

void unbindViews(const std::vector<ViewField>& table) {
    for (const ViewField& row : table) row.clear();
}

}  // namespace m3::plat
