/*
 * Spreads the characters of a laid-out text by shifting their quads to the right. modifyMesh reads
 * the mesh as a triangle stream and asks Lines which stretch of it belongs to each line of the
 * text. It then writes the moved corners back to the four-vertex quads.
 */
#include "ui/effects/TextSpacing.h"

#include "platform/base/Log.h"
#include "platform/base/Services.h"
#include "platform/scene/Node.h"
#include "platform/ui/Text.h"

namespace m3 {

// "ab\nc" has lengths 2 and 1, so its ranges are 0..17 (the line feed's quad included) and 18..23.
// An empty last line ends one before its start, and loops over it do nothing.
std::vector<TextSpacing::Line> TextSpacing::Lines(const std::string& content) {
    // Lengths in UTF-16 units: the text lays out one quad per unit.
    std::vector<int> lengths{0};
    for (char32_t cp : plat::decodeUtf8(content)) {
        if (cp == U'\n') {
            lengths.push_back(0);
        } else {
            lengths.back() += cp > 0xFFFF ? 2 : 1;
        }
    }
    std::vector<Line> lines;
    lines.reserve(lengths.size());
    int start = 0;
    for (std::size_t k = 0; k < lengths.size(); ++k) {
        const bool last = k + 1 == lengths.size();
        const Line line(start, lengths[k] + (last ? 0 : 1));
        lines.push_back(line);
        start = line.EndVertexIndex + 1;
    }
    return lines;
}

void TextSpacing::modifyMesh(plat::VertexHelper& vh) {
    if (vh.currentVertCount() == 0) return;
    const plat::Text* text = node().getComponent<plat::Text>();
    if (!text) {
        platform().log().warning("Missing Text component");
        return;
    }
    std::vector<plat::UIVertex> list = vh.triangleStream();
    const int size = static_cast<int>(list.size());
    const int vertCount = static_cast<int>(vh.currentVertCount());
    for (const Line& line : Lines(text->text())) {
        if (line.StartVertexIndex >= size) break;  // the rest of the text was not laid out
        // Starting six vertices in skips the line's first character. With a start of 18, vertices
        // 24..29 move by one spacing and 30..35 by two.
        for (int j = line.StartVertexIndex + 6; j <= line.EndVertexIndex && j < size; ++j) {
            if (j < 0) continue;
            plat::UIVertex v = list[j];
            v.position.x += _textSpacing * static_cast<float>((j - line.StartVertexIndex) / 6);
            list[j] = v;
            // Positions 3 and 5 of a quad repeat corners 2 and 0.
            const int quad = 4 * (j / 6);
            const int corner = j % 6;
            if (corner <= 2 && quad + corner < vertCount) vh.setVertex(quad + corner, v);
            if (corner == 4 && quad + 3 < vertCount) vh.setVertex(quad + 3, v);
        }
    }
}

}  // namespace m3
