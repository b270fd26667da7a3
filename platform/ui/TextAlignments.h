#pragma once

#include <Qt>

namespace platform {

// How a label or a text control lines its text up across its width.
enum class TextAlignments { Default = 0, Left = 1, Center = 2, Right = 3 };

// The Qt horizontal alignment of one; Default is left.
inline Qt::Alignment horizontalAlignment(TextAlignments alignment) {
    switch (alignment) {
    case TextAlignments::Center:
        return Qt::AlignHCenter;
    case TextAlignments::Right:
        return Qt::AlignRight;
    case TextAlignments::Default:
    case TextAlignments::Left:
        break;
    }
    return Qt::AlignLeft;
}

} // namespace platform
