#include "platform/ui/DesktopWindow.h"

#include "platform/core/EventDispatch.h"
#include "platform/ui/DesktopApplication.h"
#include "platform/ui/DesktopButton.h"
#include "platform/ui/DesktopMenuBar.h"
#include "platform/ui/DesktopUIControl.h"
#include "platform/ui/WindowPalette.h"
#include "platform/ui/WindowPlacement.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMenuBar>
#include <QScrollArea>
#include <QSet>
#include <QWidget>
#include <algorithm>

namespace platform {

namespace {
QList<DesktopWindow*>& registry() {
    static QList<DesktopWindow*> windows;
    return windows;
}

} // namespace

// The top-level widget: the menu bar (when shown) above the content area.
class DesktopWindow::Frame : public QWidget {
public:
    explicit Frame(DesktopWindow* owner) : m_owner(owner) {}

    QMenuBar* menuBar = nullptr;
    QWidget* content = nullptr;

    int menuHeight() const { return menuBar ? menuBar->sizeHint().height() : 0; }

    void layoutChildren() {
        const int mh = menuHeight();
        if (menuBar)
            menuBar->setGeometry(0, 0, width(), mh);
        if (content)
            content->setGeometry(0, mh, width(), qMax(0, height() - mh));
    }

protected:
    void resizeEvent(QResizeEvent*) override { layoutChildren(); }
    void showEvent(QShowEvent*) override {
        m_owner->applyPalette();
        m_owner->ensureOpened();
        m_owner->placeOnFirstShow();
    }
    void closeEvent(QCloseEvent* event) override {
        bool accepted = false;
        m_owner->closeRequested(&accepted);
        if (accepted)
            event->accept();
        else
            event->ignore();
    }
    void keyPressEvent(QKeyEvent* event) override {
        bool handled = false;
        if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
            if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
                m_owner->pressDefaultButton(false, &handled);
            else if (event->key() == Qt::Key_Escape)
                m_owner->pressDefaultButton(true, &handled);
        }
        if (handled)
            event->accept();
        else
            QWidget::keyPressEvent(event);
    }
    // Tab and Backtab from any widget of the window reach here once the widget has no use for
    // them itself (a time field first moves between its hours and minutes).
    bool focusNextPrevChild(bool next) override { return m_owner->tabToNext(next); }
    bool event(QEvent* event) override {
        if (event->type() == QEvent::WindowActivate) {
            registry().removeOne(m_owner);
            registry().prepend(m_owner);
            if (m_owner->Activated)
                dispatchEvent(m_owner->Activated);
        } else if (event->type() == QEvent::WindowDeactivate) {
            if (m_owner->Deactivated)
                dispatchEvent(m_owner->Deactivated);
        } else if (event->type() == QEvent::ApplicationPaletteChange) {
            m_owner->applyPalette();
        }
        return QWidget::event(event);
    }

private:
    DesktopWindow* m_owner;
};

namespace {
// Follows the content area's size.
class ResizeWatcher : public QObject {
public:
    ResizeWatcher(QObject* parent, std::function<void()> onResize) : QObject(parent), m_onResize(std::move(onResize)) {}
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Resize)
            m_onResize();
        return false;
    }

private:
    std::function<void()> m_onResize;
};
} // namespace

DesktopWindow::DesktopWindow() : m_frame(new Frame(this)), m_content(new QWidget(m_frame)) {
    m_frame->content = m_content;
    m_frame->setAttribute(Qt::WA_DeleteOnClose, false);
    m_content->installEventFilter(
        new ResizeWatcher(this, [this] { contentResized(m_content->width(), m_content->height()); }));
    m_frame->resize(m_contentWidth, m_contentHeight);
    m_frame->layoutChildren();
    registry().append(this);
    connect(qApp, &QApplication::focusChanged, this, &DesktopWindow::focusMoved);
    if (auto* app = DesktopApplication::instance(); app && app->MenuBar())
        SetMenuBar(app->MenuBar());
}

DesktopWindow::~DesktopWindow() {
    m_destroying = true;
    m_closed = true;
    registry().removeOne(this);
    disconnect(qApp, nullptr, this, nullptr);
    const QList<DesktopUIControl*> controls = m_controls;
    m_controls.clear();
    for (auto it = controls.rbegin(); it != controls.rend(); ++it)
        delete *it;
    // Controls closed on their own and not yet deleted go now, while the window still exists.
    const auto closed = findChildren<DesktopUIControl*>(QString(), Qt::FindDirectChildrenOnly);
    for (DesktopUIControl* control : closed)
        delete control;
    delete m_frame;
}

QString DesktopWindow::Title() const {
    return m_frame->windowTitle();
}
void DesktopWindow::SetTitle(const QString& title) {
    m_frame->setWindowTitle(title);
}

void DesktopWindow::SetSize(int width, int height) {
    m_contentWidth = qMax(0, width);
    m_contentHeight = qMax(0, height);
    if (!m_opened) {
        // Still being laid out: the controls keep their places and measure their edges anew.
        m_layoutWidth = m_contentWidth;
        m_layoutHeight = m_contentHeight;
        for (DesktopUIControl* control : std::as_const(m_controls))
            control->takeGaps(m_contentWidth, m_contentHeight);
    }
    if (!m_opened && m_scroller)
        m_content->setMinimumSize(m_layoutWidth, m_layoutHeight);
    const QSize frameSize(m_contentWidth, m_contentHeight + m_frame->menuHeight());
    if (m_frame->minimumSize() == m_frame->maximumSize())
        m_frame->setFixedSize(frameSize);
    else
        m_frame->resize(frameSize);
    const QSize layout = layoutSizeFor(m_contentWidth, m_contentHeight);
    m_contentWidth = layout.width();
    m_contentHeight = layout.height();
    if (!m_frame->isVisible()) {
        m_frame->layoutChildren();
        contentResized(m_contentWidth, m_contentHeight);
    }
}

void DesktopWindow::SetMinimumSize(int width, int height) {
    m_frame->setMinimumSize(width, height + m_frame->menuHeight());
}

void DesktopWindow::SetMaximumSize(int width, int height) {
    m_frame->setMaximumSize(width, qMin(QWIDGETSIZE_MAX, height + m_frame->menuHeight()));
}

void DesktopWindow::SetResizeable(bool resizeable) {
    const QSize frameSize(m_contentWidth, m_contentHeight + m_frame->menuHeight());
    if (resizeable) {
        m_frame->setMinimumSize(0, 0);
        m_frame->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    } else {
        m_frame->setFixedSize(frameSize);
    }
}

void DesktopWindow::SetTitleBarButtons(bool close, bool minimize, bool maximize) {
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (close)
        flags |= Qt::WindowCloseButtonHint;
    if (minimize)
        flags |= Qt::WindowMinimizeButtonHint;
    if (maximize)
        flags |= Qt::WindowMaximizeButtonHint;
    const bool visible = m_frame->isVisible();
    m_frame->setWindowFlags(flags);
    if (visible)
        m_frame->show();
}

void DesktopWindow::SetLocation(Locations location) {
    m_location = location;
}

void DesktopWindow::SetScrollable() {
    if (m_scroller)
        return;
    m_scroller = new QScrollArea(m_frame);
    // No frame and no focus of its own: while nothing scrolls, the controls stand where they
    // stood without it, and the Tab key never stops at the scroll area.
    m_scroller->setFrameShape(QFrame::NoFrame);
    m_scroller->setFocusPolicy(Qt::NoFocus);
    m_scroller->setWidgetResizable(true);
    m_content->setMinimumSize(m_layoutWidth, m_layoutHeight);
    const bool filled = m_content->autoFillBackground();
    m_scroller->setWidget(m_content);
    m_content->setAutoFillBackground(filled); // setWidget switches it on
    m_scroller->show();
    m_frame->content = m_scroller;
    m_frame->layoutChildren();
}

void DesktopWindow::scrollIntoView(QWidget* widget) {
    // The whole control, not only a text cursor inside it, with a little room around it; a
    // control larger than the view shows its top-left part.
    constexpr int room = 8;
    const QRect area(widget->mapTo(m_content, QPoint(0, 0)), widget->size());
    m_scroller->ensureVisible(area.center().x(), area.center().y(), area.width() / 2 + room, area.height() / 2 + room);
}

QSize DesktopWindow::layoutSizeFor(int width, int height) const {
    const QSize size(width, height);
    return m_scroller ? size.expandedTo(m_content->minimumSize()) : size;
}

void DesktopWindow::SetBackgroundColor(const QColor& color) {
    m_background = color;
    applyPalette();
}

void DesktopWindow::applyPalette() {
    QList<WindowPalette::FixedText> fixedTexts;
    for (const DesktopUIControl* control : std::as_const(m_controls))
        if (control->m_fixedText.isValid() && control->m_widget)
            fixedTexts.append({control->m_fixedText, control->m_fixedBackground, control->m_widget->backgroundRole()});
    bool own = false;
    const QPalette palette = WindowPalette::forWindow(QApplication::palette(m_content), m_background, fixedTexts, &own);
    if (m_content->palette() != palette || m_content->palette().resolveMask() != palette.resolveMask())
        m_content->setPalette(palette);
    m_content->setAutoFillBackground(own);
}

void DesktopWindow::placeOnFirstShow() {
    if (m_placed)
        return;
    m_placed = true;
    WindowPlacement::fitAndCentre(m_frame, m_scroller, m_location != Locations::Default);
}

void DesktopWindow::Show() {
    if (m_closed)
        return;
    ensureOpened();
    if (m_closed)
        return;
    // A window the person minimised comes back when it is asked for again; show() alone leaves
    // it minimised. A maximised one stays maximised.
    if (m_frame->isMinimized())
        m_frame->setWindowState(m_frame->windowState() & ~Qt::WindowMinimized);
    m_frame->show();
    m_frame->raise();
    m_frame->activateWindow();
    registry().removeOne(this);
    registry().prepend(this);
}

namespace {
class HideWatcher : public QObject {
public:
    explicit HideWatcher(QEventLoop* loop) : m_loop(loop) {}
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Hide)
            m_loop->quit();
        return false;
    }

private:
    QEventLoop* m_loop;
};
} // namespace

void DesktopWindow::ShowModal() {
    if (m_closed)
        return;
    QPointer<DesktopWindow> self(this);
    m_frame->setWindowModality(Qt::ApplicationModal);
    Show();
    if (!self || m_closed || !m_frame->isVisible())
        return;
    QEventLoop loop;
    HideWatcher watcher(&loop);
    QPointer<QWidget> frame(m_frame);
    frame->installEventFilter(&watcher);
    connect(this, &QObject::destroyed, &loop, &QEventLoop::quit);
    loop.exec();
    if (frame) {
        frame->removeEventFilter(&watcher);
        frame->setWindowModality(Qt::NonModal);
    }
}

void DesktopWindow::Hide() {
    m_frame->hide();
}

void DesktopWindow::Close() {
    bool accepted = false;
    closeRequested(&accepted);
}

void DesktopWindow::closeRequested(bool* accepted) {
    *accepted = false;
    if (m_closed) {
        *accepted = true;
        return;
    }
    if (m_closing)
        return;
    m_closing = true;
    const bool refused = Closing ? dispatchEvent(false, [this] { return Closing(); }) : false;
    if (refused) {
        m_closing = false;
        return;
    }
    const QList<DesktopUIControl*> controls = m_controls;
    for (DesktopUIControl* control : controls)
        if (!control->m_closed)
            dispatchEvent([control] { control->handleClosing(); });
    m_closed = true;
    m_closing = false;
    *accepted = true;
    registry().removeOne(this);
    m_frame->hide();
    deleteLater();
}

bool DesktopWindow::Visible() const {
    return m_frame->isVisible();
}

void DesktopWindow::SetVisible(bool visible) {
    if (visible)
        Show();
    else
        Hide();
}

void DesktopWindow::Refresh(bool immediately) {
    if (immediately)
        m_frame->repaint();
    else
        m_frame->update();
}

void DesktopWindow::SetMenuBar(DesktopMenuBar* menuBar) {
    if (m_menuBar)
        disconnect(m_menuBar, nullptr, this, nullptr);
    m_menuBar = menuBar;
    if (!menuBar) {
        delete m_frame->menuBar;
        m_frame->menuBar = nullptr;
    } else {
        if (!m_frame->menuBar) {
            m_frame->menuBar = new QMenuBar(m_frame);
            m_frame->menuBar->setNativeMenuBar(false);
            m_frame->menuBar->show();
        }
        menuBar->populate(m_frame->menuBar);
        connect(menuBar, &DesktopMenuBar::menusChanged, this, [this] {
            if (m_menuBar && m_frame->menuBar)
                m_menuBar->populate(m_frame->menuBar);
        });
        connect(menuBar, &QObject::destroyed, this, [this] {
            m_menuBar = nullptr;
            delete m_frame->menuBar;
            m_frame->menuBar = nullptr;
            SetSize(m_contentWidth, m_contentHeight);
        });
    }
    SetSize(m_contentWidth, m_contentHeight);
}

void DesktopWindow::addObject(QObject* object) {
    if (object && !m_objects.contains(object)) {
        m_objects.append(object);
        connect(object, &QObject::destroyed, this, [this, object] { m_objects.removeAll(object); });
    }
}

DesktopUIControl* DesktopWindow::controlNamed(const QString& name) const {
    for (DesktopUIControl* control : m_controls)
        if (control->Name() == name)
            return control;
    return nullptr;
}

namespace {
DesktopUIControl* controlOf(const QList<DesktopUIControl*>& controls, QWidget* widget) {
    for (QWidget* w = widget; w; w = w->parentWidget())
        for (DesktopUIControl* control : controls)
            if (control->widget() == w)
                return control;
    return nullptr;
}
} // namespace

DesktopUIControl* DesktopWindow::Focus() const {
    QWidget* focus = m_frame->focusWidget();
    return focus ? controlOf(m_controls, focus) : nullptr;
}

void DesktopWindow::focusMoved(QWidget* from, QWidget* to) {
    if (m_closed)
        return;
    DesktopUIControl* lost = from && from->window() == m_frame ? controlOf(m_controls, from) : nullptr;
    DesktopUIControl* gained = to && to->window() == m_frame ? controlOf(m_controls, to) : nullptr;
    // The view follows the focus as it moves from control to control (the Tab key, the program
    // moving it). The focus coming back with the window (a dialog closed, the window activated)
    // finds the view as the person left it, and a click lands on what is in view already:
    // scrolling under the pointer would move the place it pressed.
    const bool movedWithinWindow = from && from->window() == m_frame;
    if (gained && m_scroller && movedWithinWindow && QGuiApplication::mouseButtons() == Qt::NoButton)
        scrollIntoView(gained->widget());
    if (lost == gained)
        return;
    QPointer<DesktopUIControl> gainedGuard(gained);
    if (lost && !lost->m_closed)
        dispatchEvent([lost] { lost->handleFocusLost(); });
    if (gainedGuard && !gainedGuard->m_closed && gainedGuard->HasFocus())
        dispatchEvent([gained] { gained->handleFocusReceived(); });
}

void DesktopWindow::pressDefaultButton(bool cancel, bool* handled) {
    for (DesktopUIControl* control : std::as_const(m_controls)) {
        auto* button = qobject_cast<DesktopButton*>(control);
        if (!button || !button->widget() || !button->widget()->isVisible() || !button->widget()->isEnabled())
            continue;
        if (cancel ? button->Cancel() : button->Default()) {
            *handled = true;
            button->Press();
            return;
        }
    }
}

void DesktopWindow::ensureOpened() {
    if (m_opened)
        return;
    m_opened = true;
    updateTabOrder();
    const QList<DesktopUIControl*> controls = m_controls;
    for (DesktopUIControl* control : controls)
        if (m_controls.contains(control) && !control->m_closed)
            dispatchEvent([control] { control->handleOpening(); });
    if (Opening)
        dispatchEvent(Opening);
}

QWidget* DesktopWindow::widget() const {
    return m_frame;
}
QWidget* DesktopWindow::contentWidget() const {
    return m_content;
}
QList<DesktopUIControl*> DesktopWindow::tabOrder() const {
    return m_tabOrder;
}
QList<DesktopWindow*> DesktopWindow::openWindows() {
    return registry();
}

void DesktopWindow::registerControl(DesktopUIControl* control) {
    m_controls.append(control);
    if (m_opened) {
        // A control added to an open window opens once it is fully made.
        QPointer<DesktopUIControl> guard(control);
        QMetaObject::invokeMethod(
            this,
            [guard] {
                if (guard && !guard->m_closed)
                    dispatchEvent([&] { guard->handleOpening(); });
            },
            Qt::QueuedConnection);
    }
}

void DesktopWindow::unregisterControl(DesktopUIControl* control) {
    m_controls.removeAll(control);
    m_tabOrder.removeAll(control);
}

void DesktopWindow::contentResized(int w, int h) {
    if (w == m_layoutWidth && h == m_layoutHeight)
        return;
    if (!m_opened && !m_frame->isVisible())
        return;
    m_contentWidth = m_layoutWidth = w;
    m_contentHeight = m_layoutHeight = h;
    for (DesktopUIControl* control : std::as_const(m_controls))
        control->applyLocks(w, h);
    for (DesktopUIControl* control : std::as_const(m_controls))
        control->applyGeometry();
    if (m_opened && Resized)
        dispatchEvent(Resized);
}

void DesktopWindow::tabOrderChanged() {
    if (m_opened)
        updateTabOrder();
}

void DesktopWindow::updateTabOrder() {
    // Within each container the tab-stop controls follow their TabIndex (creation order among
    // equal indexes); a container's own controls follow it directly. The Tab key visits the
    // widgets that a tab-stop control names (tabWidgets()), in that order, and passes over every
    // other widget of every control: the inner parts of a composite control (the buttons of a
    // radio group, the fields of a date) do not take the focus one by one.
    QSet<QWidget*> controlWidgets;
    for (DesktopUIControl* control : std::as_const(m_controls))
        if (control->widget())
            controlWidgets.insert(control->widget());
    auto naturalPolicy = [](QWidget* widget) {
        QVariant natural = widget->property("platformNaturalFocus");
        if (!natural.isValid()) {
            natural = int(widget->focusPolicy());
            widget->setProperty("platformNaturalFocus", natural);
        }
        return Qt::FocusPolicy(natural.toInt());
    };
    QList<DesktopUIControl*> order;
    QList<QWidget*> chain;
    QList<TabPlace> places;
    std::function<void(DesktopUIControl*)> visit = [&](DesktopUIControl* container) {
        QList<DesktopUIControl*> kids;
        for (DesktopUIControl* control : std::as_const(m_controls))
            if (control->Parent() == container && control->widget())
                kids.append(control);
        std::stable_sort(kids.begin(), kids.end(),
                         [](DesktopUIControl* a, DesktopUIControl* b) { return a->TabIndex() < b->TabIndex(); });
        for (DesktopUIControl* control : kids) {
            QWidget* widget = control->widget();
            // The control's own widgets: those not inside a control placed in it.
            QList<QWidget*> own{widget};
            const auto inner = widget->findChildren<QWidget*>();
            for (QWidget* part : inner) {
                bool ownPart = true;
                for (QWidget* up = part; up && up != widget; up = up->parentWidget())
                    if (controlWidgets.contains(up)) {
                        ownPart = false;
                        break;
                    }
                if (ownPart)
                    own.append(part);
            }
            const QList<QWidget*> stops = control->AllowTabStop() ? control->tabWidgets() : QList<QWidget*>{};
            const qsizetype begin = chain.size();
            bool joined = false;
            for (QWidget* part : std::as_const(own)) {
                // A widget that passes its focus on (the editor inside a spin box) takes the Tab
                // key as the widget it passes it to does; Qt hands a policy set on it on to that
                // widget, so it is left alone.
                if (part->focusProxy())
                    continue;
                const Qt::FocusPolicy policy = naturalPolicy(part);
                if (stops.contains(part) && (policy & Qt::TabFocus))
                    part->setFocusPolicy(policy);
                else
                    part->setFocusPolicy(Qt::FocusPolicy(policy & ~Qt::TabFocus));
            }
            for (QWidget* stop : stops) {
                if (own.contains(stop) && !stop->focusProxy() && (naturalPolicy(stop) & Qt::TabFocus)) {
                    chain.append(stop);
                    joined = true;
                }
            }
            if (joined)
                order.append(control);
            places.append({widget, begin, chain.size()});
            visit(control);
        }
    };
    visit(nullptr);
    m_tabOrder = order;
    m_tabChain.clear();
    for (QWidget* stop : std::as_const(chain))
        m_tabChain.append(stop);
    m_tabPlaces = places;
}

bool DesktopWindow::tabToNext(bool forward) {
    // The window keeps its own Tab order: Qt's focus chain would also offer the widgets that pass
    // their focus on to a stop (a picker's frame, a field's container) wherever they were made.
    const auto usable = [this](QWidget* stop) {
        return stop && stop->isEnabled() && stop->isVisibleTo(m_frame) && (stop->focusPolicy() & Qt::TabFocus);
    };
    const auto holds = [](QWidget* widget, QWidget* focus) {
        return widget && focus && (widget == focus || widget->isAncestorOf(focus));
    };
    const qsizetype count = m_tabChain.size();
    if (count == 0)
        return true; // nothing takes the Tab key: the focus stays
    QWidget* focus = m_frame->focusWidget();
    // The search for the next stop starts beside the one holding the focus; from a control that
    // is no stop (a field clicked into), beside the place its stops would take; from nowhere, at
    // an end.
    qsizetype start = forward ? 0 : count - 1;
    bool onStop = false;
    for (qsizetype i = 0; i < count; ++i)
        if (usable(m_tabChain[i]) && holds(m_tabChain[i], focus)) {
            start = forward ? i + 1 : i - 1;
            onStop = true;
        }
    if (!onStop) {
        // The innermost control holding the focus: controls inside another come after it.
        for (const TabPlace& place : std::as_const(m_tabPlaces))
            if (holds(place.widget, focus))
                start = forward ? place.end : place.begin - 1;
    }
    for (qsizetype step = 0; step < count; ++step) {
        const qsizetype at = ((start + (forward ? step : -step)) % count + count) % count;
        if (usable(m_tabChain[at])) {
            m_tabChain[at]->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
    return true; // nothing takes the Tab key: the focus stays
}

} // namespace platform
