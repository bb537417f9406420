#pragma once

// TextSpacing: letter spacing for a basic UI text. The k-th character of each line (lines split
// at line feeds) moves right by k x _textSpacing; the first character of a line stays.

#include "platform/ui/Graphic.h"

#include <vector>

namespace m3 {

class TextSpacing : public plat::Cloneable<TextSpacing, plat::MeshEffect> {
public:
    // One line's range in the triangle list (six vertices a character), end inclusive.
    struct Line {
        Line(int startVertexIndex, int length)
            : StartVertexIndex(startVertexIndex),
              EndVertexIndex(startVertexIndex + 6 * length - 1),
              VertexCount(6 * length) {}
        int StartVertexIndex;
        int EndVertexIndex;
        int VertexCount;
    };

    float _textSpacing = 1.0f;

    void modifyMesh(plat::VertexHelper& vh) override;
    // The lines of a text's content, each but the last with its line feed counted.
    static std::vector<Line> Lines(const std::string& content);
};

}  // namespace m3
