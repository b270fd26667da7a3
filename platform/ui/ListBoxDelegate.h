#pragma once

#include "platform/graphics/Graphics.h"

#include <QFont>
#include <QHash>
#include <QStaticText>
#include <QStyledItemDelegate>

namespace platform {

class DesktopListBox;

// A Graphics context over one cell of a list, with the widget's font and the given text colour.
Graphics listCellGraphics(QPainter* painter, const QRect& rect, const QWidget* widget, const QColor& text);

// Paints the cells of a DesktopListBox: the list's background, its PaintCellBackground and
// PaintCellText events, the selection and the cell's text.
class ListBoxDelegate : public QStyledItemDelegate {
public:
    explicit ListBoxDelegate(DesktopListBox* owner) : m_owner(owner) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    // A cell's text as drawn: elided to its width and laid out once, so a repaint of the same
    // texts (a search, a save, a scroll back) does not shape them again.
    struct ShownText {
        int width = -1;
        QStaticText text;
    };
    void drawCellText(QPainter* painter, const QRect& rect, const Graphics& g, const QWidget* widget,
                      const QString& value, int x, int y) const;

    // What a cell's font is made of, compared field by field for every cell painted.
    struct FontKey {
        QString name;
        double size = 0;
        bool bold = false;
        bool italic = false;
        bool underline = false;
        int dpi = 0;
        bool operator==(const FontKey&) const = default;
    };

    DesktopListBox* m_owner;
    mutable QHash<QString, ShownText> m_shown;
    mutable bool m_haveShownFont = false;
    mutable FontKey m_shownFontKey;
    mutable QFont m_shownFont;
    mutable double m_shownAscent = 0;
    // The text metrics of the cells' context, which every cell shares unless a handler changes
    // its font: worked out once.
    mutable bool m_haveMetrics = false;
    mutable FontKey m_metricsKey;
    mutable double m_ascent = 0;
    mutable double m_height = 0;
};

} // namespace platform
