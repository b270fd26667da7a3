#pragma once

#include <QByteArray>
#include <QMetaType>
#include <QString>
#include <QVariant>

namespace platform::detail {

// Whether a server driver's handle (QSqlResult::handle()) holds a T* of the client library
// this program was compiled against. The type is known by the name that library's header gives
// it, not by a name written here: a driver built on another client library (MySQL's own rather
// than MariaDB's) names its types otherwise, and lays them out otherwise.
template <typename T> bool holdsClientObject(const QVariant& handle) {
    return handle.isValid() && qstrcmp(handle.typeName(), QMetaType::fromType<T*>().name()) == 0;
}

// The object behind a handle for which holdsClientObject<T> holds.
template <typename T> T* clientObject(const QVariant& handle) {
    return *static_cast<T* const*>(handle.constData());
}

// Notes in the debug log, once in the process, that a server driver's handle is of no type read
// here, so the column types come from the driver alone.
void noteUnreadServerHandle(const QString& driver, const QVariant& handle);

} // namespace platform::detail
