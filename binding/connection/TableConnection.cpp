// The table connection's making and its deferred opening: the two constructors register the
// connection with its window and schedule the opening 100 ms later, which binds the window's
// controls again, runs the search field's first search and raises Opening. Here too are the
// lookups of the window that holds the connection and of a database lent by the application
// object, and the one place failures are reported to the window (reportError). What each other
// concern of the class does lives in the TableConnection*.cpp file named after it.
#include "binding/connection/TableConnection.h"

#include "binding/commands/KitPictures.h"
#include "binding/commands/SearchField.h"
#include "binding/connection/TableConnectionSupport.h"
#include "platform/core/System.h"
#include "platform/core/Timer.h"
#include "platform/database/Database.h"
#include "platform/database/DatabaseException.h"
#include "platform/ui/DesktopApplication.h"
#include "platform/ui/MessageBox.h"

#include <QMetaProperty>

namespace BindKit {

using connectionsupport::sameText;
using platform::DatabaseException;

TableConnection::TableConnection(platform::DesktopWindow* window) : QObject(window), m_window(window) {
    construct();
}

TableConnection::TableConnection(platform::DesktopWindow* window, const QString& connectionName)
    : QObject(window), m_window(window) {
    ConnectionName = connectionName;
    construct();
}

TableConnection::~TableConnection() = default;

void TableConnection::construct() {
    if (m_window)
        m_window->addObject(this);
    m_editIconImage = kitPicture(QStringLiteral("editicon"));
    m_doneIconImage = kitPicture(QStringLiteral("doneicon"));
    if (AutoConnect)
        Connection = ExistingDBConnection();
    const auto fireOpening = [this]() { FireOpeningEvent(); };
    platform::Timer::CallLater(100, fireOpening, this);
}

void TableConnection::FireOpeningEvent() {
    if (platform::DesktopWindow* window = ParentWindow())
        BindAllControls(window);
    if (m_searchField) {
        m_searchField->UpdateHint();
        if (m_searchField->ShowAllRowsByDefault) {
            m_openingSearch = true;
            m_searchField->Search();
            m_openingSearch = false;
        }
    }
    if (Opening)
        Opening();
}

std::shared_ptr<platform::Database> TableConnection::ExistingDBConnection() const {
    platform::DesktopApplication* app = platform::DesktopApplication::instance();
    if (!app)
        return nullptr;
    const QMetaObject* type = app->metaObject();
    for (int i = 0; i < type->propertyCount(); ++i) {
        const QMetaProperty property = type->property(i);
        const QMetaObject* propertyClass = property.metaType().metaObject();
        if (!propertyClass || !propertyClass->inherits(&TableConnection::staticMetaObject))
            continue;
        auto* source = qobject_cast<TableConnection*>(property.read(app).value<QObject*>());
        if (!source)
            continue;
        if (ConnectionName.isEmpty() || sameText(source->ConnectionName, ConnectionName))
            return source->Connection;
    }
    return nullptr;
}

platform::DesktopWindow* TableConnection::ParentWindow() const {
    platform::DesktopApplication* app = platform::DesktopApplication::instance();
    const QList<platform::DesktopWindow*> windows = app ? app->Windows() : platform::DesktopWindow::openWindows();
    for (platform::DesktopWindow* window : windows) {
        if (window && window->Objects().contains(const_cast<TableConnection*>(this)))
            return window;
    }
    return nullptr;
}

platform::Database& TableConnection::database() const {
    if (!Connection)
        throw DatabaseException(QStringLiteral("The table connection for %1 has no database.").arg(Table));
    return *Connection;
}

void TableConnection::reportError(int code, const QString& defaultText) {
    if (Error) {
        const QString text = Error(code);
        if (text.isEmpty())
            return;
        platform::Beep();
        platform::MessageBox(text);
        return;
    }
    platform::Beep();
    platform::MessageBox(defaultText);
}

void TableConnection::raiseControlsStateChanged(bool editable) {
    if (ControlsStateChanged)
        ControlsStateChanged(editable);
}

} // namespace BindKit
