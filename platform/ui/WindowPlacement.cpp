#include "platform/ui/WindowPlacement.h"

#include <QGuiApplication>
#include <QMargins>
#include <QRect>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QWidget>

namespace platform {

void WindowPlacement::fitAndCentre(QWidget* frame, QScrollArea* scroller, bool centred) {
    QScreen* screen = centred ? QGuiApplication::primaryScreen() : frame->screen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QRect inner = frame->geometry();
    const QRect told = frame->frameGeometry();
    // The title bar and borders as far as the window system has told them.
    const QMargins known(inner.left() - told.left(), inner.top() - told.top(), told.right() - inner.right(),
                         told.bottom() - inner.bottom());
    QMargins allowed = known;
    if (allowed.isNull()) {
        // Under X11 the window manager tells the title bar's size only once the window is up:
        // until then a title bar and borders are allowed for as the style draws them, or as
        // window managers commonly draw them where that is larger (a title as tall as its font
        // needs, borders of a few pixels), so that the whole window is on the screen without
        // being fitted again later.
        const QStyle* style = frame->style();
        constexpr int commonBorder = 6;
        const int border = qMax(style->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth), commonBorder);
        const int titleBar = qMax(style->pixelMetric(QStyle::PM_TitleBarHeight),
                                  frame->fontMetrics().height() + 2 * frame->fontMetrics().descent() + 8);
        allowed = QMargins(border, titleBar + border, border, border);
    }
    QMargins margins = known;
    // A window whose content scrolls, or that the person may resize (its controls follow its
    // edges), still works when smaller: it is made to fit.
    const bool shrinks = scroller || frame->minimumSize() != frame->maximumSize();
    if (shrinks) {
        const QSize room = area.marginsRemoved(allowed).size().expandedTo(frame->minimumSize());
        // Cut short in one direction, the window grows by a scroll bar in the other where the
        // screen allows, so that only the direction cut short scrolls.
        QSize wanted = frame->size();
        if (scroller) {
            const int bar = scroller->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, scroller);
            if (wanted.height() > room.height())
                wanted.rwidth() += bar;
            if (wanted.width() > room.width())
                wanted.rheight() += bar;
        }
        const QSize fitted = wanted.boundedTo(room);
        if (fitted != frame->size()) {
            frame->resize(fitted);
            margins = allowed;
        }
    }
    if (!centred)
        return;
    // A window larger than the screen (of a fixed size, or one that cannot be made that small)
    // keeps its title bar on the screen, where it can be taken and moved.
    const QSize outerSize = frame->size().grownBy(allowed);
    const bool overhangs = outerSize.width() > area.width() || outerSize.height() > area.height();
    if (overhangs)
        margins = allowed;
    QRect outer = QRect(inner.topLeft(), frame->size()).marginsAdded(margins);
    outer.moveCenter(area.center());
    if (overhangs)
        outer.moveTopLeft(QPoint(qMax(outer.left(), area.left()), qMax(outer.top(), area.top())));
    // move() places the frame as far as it is known.
    frame->move(outer.topLeft() + QPoint(margins.left() - known.left(), margins.top() - known.top()));
}

} // namespace platform
