#include "platform/printing/SheetWriterFormat.h"

#include "platform/printing/SheetWriterException.h"

#include <xlsxwriter.h>

namespace platform {

void SheetWriterFormat::SetBorder(int sides, int style) {
    if (sides < 0 || sides > BorderAll)
        throw SheetWriterException(QStringLiteral("Unknown border sides value %1").arg(sides));
    if (style < LXW_BORDER_NONE || style > LXW_BORDER_SLANT_DASH_DOT)
        throw SheetWriterException(QStringLiteral("Unknown border style value %1").arg(style));
    const auto value = uint8_t(style);
    if (sides & BorderLeft)
        format_set_left(m_format, value);
    if (sides & BorderTop)
        format_set_top(m_format, value);
    if (sides & BorderRight)
        format_set_right(m_format, value);
    if (sides & BorderBottom)
        format_set_bottom(m_format, value);
}

void SheetWriterFormat::SetBold(bool bold) {
    // The writer only switches bold on; a format that was never bold is not bold.
    if (bold)
        format_set_bold(m_format);
    else
        m_format->bold = LXW_FALSE;
    m_bold = bold;
}

void SheetWriterFormat::SetHorizontalAlignment(int alignment) {
    if (alignment < AlignGeneral || alignment > LXW_ALIGN_DISTRIBUTED)
        throw SheetWriterException(QStringLiteral("Unknown horizontal alignment value %1").arg(alignment));
    // Alignment 0 is the general one, which the writer's setter does not take back.
    if (alignment == AlignGeneral)
        m_format->text_h_align = LXW_ALIGN_NONE;
    else
        format_set_align(m_format, uint8_t(alignment));
    m_align = alignment;
}

} // namespace platform
