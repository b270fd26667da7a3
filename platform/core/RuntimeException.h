#pragma once

#include <QByteArray>
#include <QString>
#include <exception>

namespace platform {

// The base of every error the platform and the program raise. Handlers catch by the
// derived kinds (DatabaseException, IOException, ...) where they expect them; whatever
// escapes reaches the application's unhandled-error handling.
class RuntimeException : public std::exception {
public:
    explicit RuntimeException(QString message = {}, int errorNumber = 0);
    ~RuntimeException() override = default;

    QString Message;
    int ErrorNumber = 0;

    const char* what() const noexcept override;
    // The kind's name as shown in the unhandled-error message ("DatabaseException").
    virtual QString kindName() const { return QStringLiteral("RuntimeException"); }

private:
    mutable QByteArray m_what;
};

// Raised where a required object is missing (an unset connection, an absent control).
class NilObjectException : public RuntimeException {
public:
    using RuntimeException::RuntimeException;
    QString kindName() const override { return QStringLiteral("NilObjectException"); }
};

// Raised for an index outside a list's bounds.
class OutOfBoundsException : public RuntimeException {
public:
    using RuntimeException::RuntimeException;
    QString kindName() const override { return QStringLiteral("OutOfBoundsException"); }
};

// Raised for an argument or state an operation cannot work with.
class UnsupportedOperationException : public RuntimeException {
public:
    using RuntimeException::RuntimeException;
    QString kindName() const override { return QStringLiteral("UnsupportedOperationException"); }
};

} // namespace platform
