/*
 * Paints the cells of a list box. Each cell gets a Graphics object carrying the widget's font, and
 * the owner is offered the background and then the text through dispatchEvent. Where the owner
 * declines, a selected cell is filled with the highlight colour and the model's cell text is
 * drawn, elided to the column width, as a cached QStaticText. Mutable members hold two caches:
 * text metrics keyed by font, used for the baseline, and the shown font with per-string static
 * texts keyed by font and device DPI.
 */
#include "platform/ui/ListBoxDelegate.h"

#include "platform/core/EventDispatch.h"
#include "platform/graphics/SystemFont.h"
#include "platform/ui/DesktopListBox.h"
#include "platform/ui/ListBoxModel.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>

namespace platform {

// The font size is converted from Qt points relative to the widget, so the owner's drawing code
// sees the program's own size unit.
Graphics listCellGraphics(QPainter* painter, const QRect& rect, const QWidget* widget, const QColor& text) {
    Graphics g(painter, QRectF(rect));
    const QFont font = widget->font();
    g.FontName = font.family();
    g.FontSize = sizeFromQtPoints(font.pointSizeF(), widget);
    g.Bold = font.bold();
    g.Italic = font.italic();
    g.DrawingColor = text;
    return g;
}

void ListBoxDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const QRect rect = option.rect;
    const bool selected = option.state & QStyle::State_Selected;
    const QPalette& palette = option.palette;
    // The save here and the restore at the end keep this cell's fills and colours from leaking
    // into the next cell.
    painter->save();
    painter->fillRect(rect, palette.base());
    Graphics g = listCellGraphics(painter, rect, option.widget, palette.text().color());
    const int row = index.row();
    const int column = index.column();
    // When the owner reports that it painted the background, the selection fill is skipped and the
    // text keeps the normal text colour.
    const bool background = dispatchEvent(false, [&] { return m_owner->handlePaintCellBackground(g, row, column); });
    if (!background && selected)
        painter->fillRect(rect, palette.highlight());
    g.DrawingColor = selected && !background ? palette.highlightedText().color() : palette.text().color();
    const FontKey metricsKey{g.FontName, g.FontSize, g.Bold, g.Italic, false, 0};
    // Ascent and height are measured only when the font changes; underline and DPI are fixed in
    // this key because the values only place the baseline.
    if (!m_haveMetrics || !(metricsKey == m_metricsKey)) {
        m_haveMetrics = true;
        m_metricsKey = metricsKey;
        m_ascent = g.TextAscent();
        m_height = g.TextHeight();
    }
    const int x = 4;
    // Centres the line box and then adds the ascent to reach the baseline: a height-20 cell with a
    // 14-high line and ascent 11 gives 3 + 11 = 14.
    const int y = int((rect.height() - m_height) / 2 + m_ascent);
    const bool text = dispatchEvent(false, [&] { return m_owner->handlePaintCellText(g, row, column, x, y); });
    if (!text) {
        const QString value = m_owner->m_model->cell(row, column);
        if (!value.isEmpty())
            drawCellText(painter, rect, g, option.widget, value, x, y);
    }
    painter->restore();
}

void ListBoxDelegate::drawCellText(QPainter* painter, const QRect& rect, const Graphics& g, const QWidget* widget,
                                   const QString& value, int x, int y) const {
    // The font and painter state are those Graphics::DrawText sets for the cell's context.
    const FontKey fontKey{g.FontName, g.FontSize, g.Bold, g.Italic, g.Underline, painter->device()->logicalDpiY()};
    if (!m_haveShownFont || !(fontKey == m_shownFontKey)) {
        m_haveShownFont = true;
        // Starts from the application font; an empty name or "System" takes the system family.
        QFont font = QGuiApplication::font();
        const bool system =
            g.FontName.isEmpty() || g.FontName.compare(QStringLiteral("System"), Qt::CaseInsensitive) == 0;
        font.setFamily(system ? systemFontFamily() : g.FontName);
        preferColourEmoji(font);
        // A size of 0 falls back to the application font's size, and to 12 if that is not
        // positive.
        double points = g.FontSize > 0 ? qtPointSize(g.FontSize, painter->device()) : font.pointSizeF();
        if (points <= 0)
            points = qtPointSize(12, painter->device());
        font.setPointSizeF(points);
        font.setBold(g.Bold);
        font.setItalic(g.Italic);
        font.setUnderline(g.Underline);
        m_shownFontKey = fontKey;
        m_shownFont = font;
        m_shownAscent = QFontMetricsF(font, painter->device()).ascent();
        // Static texts prepared for the previous font no longer match it, so all of them are
        // discarded.
        m_shown.clear();
    }
    const QFont& font = m_shownFont;
    const int width = qMax(0, rect.width() - x - 2);
    // Once more than 4096 distinct strings are cached, the whole cache is dropped at once rather
    // than trimmed.
    if (m_shown.size() > 4096)
        m_shown.clear();
    ShownText& shown = m_shown[value];
    // An entry is elided and prepared again only when the available width changes, such as when
    // the column is resized.
    if (shown.width != width) {
        shown.width = width;
        shown.text.setText(QFontMetrics(widget->font()).elidedText(value, Qt::ElideRight, width));
        shown.text.setTextFormat(Qt::PlainText);
        shown.text.setPerformanceHint(QStaticText::AggressiveCaching);
        shown.text.prepare(QTransform(), font);
    }
    painter->save();
    // Intersecting with an existing clip keeps the text inside both the cell and any outer clip.
    painter->setClipRect(QRectF(rect), painter->hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
    painter->translate(QPointF(rect.topLeft()));
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter->setRenderHint(QPainter::TextAntialiasing, true);
    painter->setFont(font);
    painter->setPen(g.DrawingColor);
    // drawStaticText places the text's top-left corner, so the ascent is taken off the baseline.
    painter->drawStaticText(QPointF(x, y - m_shownAscent), shown.text);
    painter->restore();
}

} // namespace platform
