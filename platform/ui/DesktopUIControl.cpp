/*
 * Base of the controls: each is registered with its window when constructed and gets its widget
 * later through setWidget, which parents the widget into the window's content or into the parent
 * control's childContainer. Bounds are kept in content-area coordinates, together with gaps to the
 * right and bottom edges. On a resize the window calls applyLocks and then applyGeometry, so that
 * locked edges keep their distance. An event filter on the widget, and on widgets passed to
 * watchInput, turns key and mouse input into the handle...() raisers, each run through
 * dispatchEvent. Close and the destructor both set m_closed, which stops the filter.
 */
#include "platform/ui/DesktopUIControl.h"

#include "platform/core/EventDispatch.h"
#include "platform/core/RuntimeException.h"
#include "platform/graphics/SystemFont.h"
#include "platform/ui/DesktopWindow.h"
#include "platform/ui/KeyText.h"
#include "platform/ui/WindowPalette.h"

#include <QApplication>
#include <QEnterEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

namespace platform {

DesktopUIControl::DesktopUIControl(DesktopWindow* window, const QString& name, DesktopUIControl* parent)
    : QObject(window), m_window(window), m_name(name), m_parent(parent) {
    // A null window throws before the control is registered.
    if (!window)
        throw NilObjectException(QStringLiteral("A control needs a window."));
    setObjectName(name);
    // On a window that is already open, registerControl queues Opening, so it runs after the
    // subclass constructor has finished.
    window->registerControl(this);
}

DesktopUIControl::~DesktopUIControl() {
    // Set first so that eventFilter ignores anything the widget sends while it is being torn down.
    m_closed = true;
    // A window that is being destroyed has already emptied its control list, so unregistering is
    // skipped.
    if (m_window && !m_window->m_destroying)
        m_window->unregisterControl(this);
    // m_widget is a QPointer, so a widget already destroyed with its Qt parent reads as null and
    // is not deleted a second time.
    if (m_widget) {
        // Nothing the widget does while it goes may reach this half-destroyed control.
        QObject::disconnect(m_widget, nullptr, this, nullptr);
        m_widget->removeEventFilter(this);
        // Every descendant is unhooked as well, because watchInput can install this filter on
        // inner widgets.
        const auto inner = m_widget->findChildren<QObject*>();
        for (QObject* o : inner) {
            QObject::disconnect(o, nullptr, this, nullptr);
            o->removeEventFilter(this);
        }
        delete m_widget.data();
    }
}

QWidget* DesktopUIControl::widget() const {
    return m_widget;
}
QWidget* DesktopUIControl::childContainer() const {
    return m_widget;
}

QList<QWidget*> DesktopUIControl::tabWidgets() const {
    if (!m_widget)
        return {};
    // A widget with a focus proxy receives tab focus through that proxy, so the proxy is the
    // single stop listed.
    return {m_widget->focusProxy() ? m_widget->focusProxy() : m_widget.data()};
}

void DesktopUIControl::tabStopsChanged() {
    m_window->tabOrderChanged();
}

void DesktopUIControl::setWidget(QWidget* widget) {
    m_widget = widget;
    // A child control's widget goes into its parent control's container, so a parent must set its
    // widget before its children set theirs.
    QWidget* parentWidget = m_parent ? m_parent->childContainer() : m_window->contentWidget();
    widget->setParent(parentWidget);
    widget->setObjectName(m_name);
    widget->installEventFilter(this);
    m_window->tabOrderChanged();
    // Gaps are measured against the window's current size, so the locks keep the distances the
    // control has now.
    takeGaps(m_window->Width(), m_window->Height());
    applyGeometry();
    // Visibility is applied last, which carries over a SetVisible made before the widget existed.
    widget->setVisible(m_visible);
}

void DesktopUIControl::watchInput(QWidget* inner) {
    if (inner)
        inner->installEventFilter(this);
}

void DesktopUIControl::SetBounds(int left, int top, int width, int height) {
    m_left = left;
    m_top = top;
    // Negative sizes become 0. The gaps are measured again so a moved control keeps its new edge
    // distances on the next resize.
    m_width = qMax(0, width);
    m_height = qMax(0, height);
    takeGaps(m_window->Width(), m_window->Height());
    applyGeometry();
}

void DesktopUIControl::SetLocks(bool left, bool top, bool right, bool bottom) {
    m_lockLeft = left;
    m_lockTop = top;
    m_lockRight = right;
    m_lockBottom = bottom;
}

void DesktopUIControl::takeGaps(int contentWidth, int contentHeight) {
    // Example: content 400 wide, left 300, width 80 gives a right gap of 20. A negative gap means
    // the control sticks out past the edge.
    m_rightGap = contentWidth - (m_left + m_width);
    m_bottomGap = contentHeight - (m_top + m_height);
}

void DesktopUIControl::applyLocks(int contentWidth, int contentHeight) {
    // With a right gap of 20 and content grown to 500: locked left and right, width becomes
    // 500-20-300 = 180; locked right only, left becomes 500-20-80 = 400. Without a right lock,
    // left and width stay as they are. Bottom works the same way.
    if (m_lockRight) {
        if (m_lockLeft)
            m_width = qMax(0, contentWidth - m_rightGap - m_left);
        else
            m_left = contentWidth - m_rightGap - m_width;
    }
    if (m_lockBottom) {
        if (m_lockTop)
            m_height = qMax(0, contentHeight - m_bottomGap - m_top);
        else
            m_top = contentHeight - m_bottomGap - m_height;
    }
}

void DesktopUIControl::applyGeometry() {
    if (!m_widget)
        return;
    // Bounds are relative to the window, but the widget lies in its parent's widget, so the
    // parent's position is subtracted: left 50 inside a parent at left 20 is placed at x 30.
    const int offsetX = m_parent ? m_parent->m_left : 0;
    const int offsetY = m_parent ? m_parent->m_top : 0;
    // shownGeometry may enlarge the rectangle; the stored bounds stay as set.
    m_widget->setGeometry(shownGeometry(QRect(m_left - offsetX, m_top - offsetY, m_width, m_height)));
}

QRect DesktopUIControl::shownGeometry(const QRect& bounds) const {
    return bounds;
}

void DesktopUIControl::SetEnabled(bool enabled) {
    m_enabled = enabled;
    if (m_widget)
        m_widget->setEnabled(enabled);
}

void DesktopUIControl::SetVisible(bool visible) {
    m_visible = visible;
    if (m_widget)
        m_widget->setVisible(visible);
}

QString DesktopUIControl::Tooltip() const {
    return m_widget ? m_widget->toolTip() : QString();
}

void DesktopUIControl::SetTooltip(const QString& text) {
    if (m_widget)
        m_widget->setToolTip(text);
}

void DesktopUIControl::SetTabIndex(int index) {
    m_tabIndex = index;
    m_window->tabOrderChanged();
}

void DesktopUIControl::SetAllowTabStop(bool allow) {
    m_tabStop = allow;
    m_window->tabOrderChanged();
}

void DesktopUIControl::SetFocus() {
    if (m_widget)
        m_widget->setFocus(Qt::OtherFocusReason);
}

bool DesktopUIControl::HasFocus() const {
    if (!m_widget)
        return false;
    QWidget* focus = QApplication::focusWidget();
    // When the application focus is in another window or nowhere, the focus widget remembered by
    // this control's window is used, so focus is still reported while the window is inactive.
    if (!focus || focus->window() != m_widget->window())
        focus = m_widget->window()->focusWidget();
    // Focus on any inner widget counts as focus on the control.
    return focus && (focus == m_widget || m_widget->isAncestorOf(focus));
}

void DesktopUIControl::SetFont(const QString& name, double size, bool bold, bool italic, bool underline) {
    if (!m_widget)
        return;
    QFont font = m_widget->font();
    const QFont system = QApplication::font();
    // "System" matches in any letter case, and an empty name means the same.
    const bool isSystem = name.isEmpty() || name.compare(QStringLiteral("System"), Qt::CaseInsensitive) == 0;
    font.setFamily(isSystem ? systemFontFamily() : name);
    preferColourEmoji(font);
    // A size of 0 or less takes the application font's point size; other sizes go through
    // qtPointSize, which FontSize reverses with sizeFromQtPoints.
    font.setPointSizeF(size > 0 ? qtPointSize(size, m_widget) : system.pointSizeF());
    font.setBold(bold);
    font.setItalic(italic);
    font.setUnderline(underline);
    m_widget->setFont(font);
}

QString DesktopUIControl::FontName() const {
    return m_widget ? m_widget->font().family() : QString();
}
double DesktopUIControl::FontSize() const {
    return m_widget ? sizeFromQtPoints(m_widget->font().pointSizeF(), m_widget) : 0;
}
bool DesktopUIControl::Bold() const {
    return m_widget && m_widget->font().bold();
}
bool DesktopUIControl::Italic() const {
    return m_widget && m_widget->font().italic();
}
bool DesktopUIControl::Underline() const {
    return m_widget && m_widget->font().underline();
}

void DesktopUIControl::SetTextColor(const QColor& color) {
    if (!m_widget)
        return;
    // Stored so that the window's applyPalette can fold this colour into the window palette.
    m_fixedText = color;
    QPalette palette = m_widget->palette();
    const QPalette standard = QApplication::palette(m_widget);
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        // An invalid colour restores the application palette's colour for each role, in both
        // active and inactive groups; disabled colours are not changed here.
        palette.setColor(QPalette::Active, role, color.isValid() ? color : standard.color(QPalette::Active, role));
        palette.setColor(QPalette::Inactive, role, color.isValid() ? color : standard.color(QPalette::Inactive, role));
    }
    m_widget->setPalette(palette);
    // The window palette is rebuilt because it collects the fixed text colour of every control.
    if (m_window)
        m_window->applyPalette();
}

void DesktopUIControl::SetBackgroundColor(const QColor& color) {
    if (!m_widget)
        return;
    m_fixedBackground = color;
    QPalette palette = m_widget->palette();
    const QPalette standard = QApplication::palette(m_widget);
    for (auto role : {QPalette::Window, QPalette::Base, QPalette::Button})
        for (auto group : {QPalette::Active, QPalette::Inactive})
            palette.setColor(group, role, color.isValid() ? color : standard.color(group, role));
    // A disabled control shows the window's disabled colours.
    WindowPalette::inheritDisabledColours(palette);
    m_widget->setPalette(palette);
    // The widget fills its own background only while a valid colour is set; an invalid colour
    // leaves the background to the parent.
    m_widget->setAutoFillBackground(color.isValid());
}

void DesktopUIControl::Refresh(bool immediately) {
    if (!m_widget)
        return;
    if (immediately)
        m_widget->repaint();
    else
        m_widget->update();
}

void DesktopUIControl::Close() {
    // A second Close, or a Close after destruction has started, does nothing.
    if (m_closed)
        return;
    // Closing is raised before the control is marked closed and unregistered, so handlers still
    // find it on its window.
    dispatchEvent([this] { handleClosing(); });
    m_closed = true;
    m_window->unregisterControl(this);
    if (m_widget)
        m_widget->hide();
    // Deletion waits for the event loop, so the event in progress can finish; a window destroyed
    // before then deletes the control directly.
    deleteLater();
}

void DesktopUIControl::handleOpening() {
    if (Opening)
        Opening();
}
void DesktopUIControl::handleClosing() {
    if (Closing)
        Closing();
}
void DesktopUIControl::handleFocusReceived() {
    if (FocusReceived)
        FocusReceived();
}
void DesktopUIControl::handleFocusLost() {
    if (FocusLost)
        FocusLost();
}
bool DesktopUIControl::handleKeyDown(const QString& key) {
    return KeyDown ? KeyDown(key) : false;
}
void DesktopUIControl::handleKeyUp(const QString& key) {
    if (KeyUp)
        KeyUp(key);
}
bool DesktopUIControl::handleMouseDown(int x, int y) {
    return MouseDown ? MouseDown(x, y) : false;
}
void DesktopUIControl::handleMouseDrag(int x, int y) {
    if (MouseDrag)
        MouseDrag(x, y);
}
void DesktopUIControl::handleMouseUp(int x, int y) {
    if (MouseUp)
        MouseUp(x, y);
}
void DesktopUIControl::handleMouseMove(int x, int y) {
    if (MouseMove)
        MouseMove(x, y);
}
void DesktopUIControl::handleMouseEnter() {
    if (MouseEnter)
        MouseEnter();
}
void DesktopUIControl::handleMouseExit() {
    if (MouseExit)
        MouseExit();
}

bool DesktopUIControl::eventFilter(QObject* watched, QEvent* event) {
    // After Close, or once the widget is gone, every event passes through untouched.
    if (m_closed || !m_widget)
        return false;
    auto* source = qobject_cast<QWidget*>(watched);
    if (!source)
        return false;
    // Points from inner widgets are mapped into the control's own widget, so mouse events are
    // always relative to the control.
    auto local = [&](const QPointF& pos) { return source->mapTo(m_widget, pos.toPoint()); };
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        // A key forwarded from one inner widget to another is seen once, where the focus is.
        QWidget* focus = QApplication::focusWidget();
        // When the focus is on another widget of this control, the copy of the key arriving here
        // is ignored, so a key forwarded inside the control raises only once.
        if (focus && focus != source && (focus == m_widget || m_widget->isAncestorOf(focus)))
            return false;
        const QString key = keyText(*static_cast<QKeyEvent*>(event));
        // An empty key text raises nothing and leaves the key to the widget.
        if (key.isEmpty())
            return false;
        if (event->type() == QEvent::KeyRelease) {
            dispatchEvent([&] { handleKeyUp(key); });
            return false;
        }
        // Only KeyDown can consume a key, by returning true; KeyUp never blocks the release.
        return dispatchEvent(false, [&] { return handleKeyDown(key); });
    }
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton)
            return false;
        const QPoint p = local(mouse->position());
        const bool handled = dispatchEvent(false, [&] { return handleMouseDown(p.x(), p.y()); });
        // A left press whose MouseDown returns true starts a capture: until the left release,
        // moves raise MouseDrag and are consumed.
        m_mouseCaptured = handled;
        return handled;
    }
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        const QPoint p = local(mouse->position());
        if (m_mouseCaptured) {
            dispatchEvent([&] { handleMouseDrag(p.x(), p.y()); });
            return true;
        }
        dispatchEvent([&] { handleMouseMove(p.x(), p.y()); });
        return false;
    }
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // A release without a capture, or of another button, reaches the widget unchanged; a right
        // release during a capture does not end it.
        if (!m_mouseCaptured || mouse->button() != Qt::LeftButton)
            return false;
        m_mouseCaptured = false;
        const QPoint p = local(mouse->position());
        dispatchEvent([&] { handleMouseUp(p.x(), p.y()); });
        return true;
    }
    case QEvent::Enter:
        // Enter and Leave from inner widgets are ignored, so moving between parts of the control
        // raises no extra MouseExit or MouseEnter.
        if (source == m_widget)
            dispatchEvent([&] { handleMouseEnter(); });
        return false;
    case QEvent::Leave:
        if (source == m_widget)
            dispatchEvent([&] { handleMouseExit(); });
        return false;
    default:
        return false;
    }
}

} // namespace platform
