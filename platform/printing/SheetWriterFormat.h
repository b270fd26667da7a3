#pragma once

struct lxw_format;

namespace platform {

// A cell format of a workbook, made by SheetWriterWorkbook::AddFormat and owned by the
// workbook.
class SheetWriterFormat {
public:
    // Border sides, combined as a sum (15: all four).
    enum { BorderLeft = 1, BorderTop = 2, BorderRight = 4, BorderBottom = 8, BorderAll = 15 };
    // Border styles.
    enum {
        BorderNone = 0,
        BorderThin = 1,
        BorderMedium = 2,
        BorderDashed = 3,
        BorderDotted = 4,
        BorderThick = 5,
        BorderDouble = 6,
        BorderHair = 7
    };
    // Horizontal alignments.
    enum { AlignGeneral = 0, AlignLeft = 1, AlignCenter = 2, AlignRight = 3, AlignFill = 4, AlignJustify = 5 };

    explicit SheetWriterFormat(lxw_format* format) : m_format(format) {}

    // The border style for each side named in sides. Raises SheetWriterException for an
    // unknown side or style.
    void SetBorder(int sides, int style);
    bool Bold() const { return m_bold; }
    void SetBold(bool bold);
    int HorizontalAlignment() const { return m_align; }
    // Raises SheetWriterException for an unknown alignment.
    void SetHorizontalAlignment(int alignment);

    lxw_format* handle() const { return m_format; }

private:
    lxw_format* m_format;
    bool m_bold = false;
    int m_align = AlignGeneral;
};

} // namespace platform
