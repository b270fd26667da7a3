#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <memory>

namespace platform {

namespace detail {
class RowData;
}

// One value of a row, by name: what RowSet::Column / ColumnAt and DatabaseRow::Column hand
// out. A light handle onto its row: reading gives the row's value now, and a setter writes
// into the row (a RowSet row only while it is in edit mode, see RowSet::EditRow; a
// DatabaseRow at any time, creating the column there on first write). Copies refer to the
// same value.
//
// Typed readers convert as a database would: a null value reads as "", 0, 0.0, false, an
// invalid date-time and empty bytes.
class DatabaseColumn {
public:
    // A detached column: no name, null value; setters raise DatabaseException.
    DatabaseColumn() = default;

    QString Name() const;
    // The column type code (see ColumnType.h): the declared type where the database
    // reported one, else the code of the value held.
    int Type() const;

    QVariant Value() const;
    // Text; a date-time reads in SQL form ("yyyy-MM-dd HH:mm:ss"), bytes as UTF-8.
    QString StringValue() const;
    // 64-bit integer; a fraction is cut toward zero; text that is no number reads 0.
    qint64 IntegerValue() const;
    double DoubleValue() const;
    // True for a non-zero number and for the texts "true", "yes" and non-zero numbers.
    bool BooleanValue() const;
    // A stored date-time, or a text in SQL form ("yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd HH:mm",
    // "yyyy-MM-dd", also with "T" between date and time). Invalid when it reads as none.
    QDateTime DateTimeValue() const;
    // The stored bytes (a picture is stored as its encoded file data, e.g. JPEG).
    QByteArray BlobValue() const;
    QByteArray PictureValue() const { return BlobValue(); }

    // Setters raise DatabaseException when the row cannot be written (a RowSet not in edit
    // mode, a closed RowSet, no current row, a detached column).
    void SetValue(const QVariant& value);
    void SetStringValue(const QString& value) { SetValue(value); }
    void SetIntegerValue(qint64 value) { SetValue(QVariant::fromValue(value)); }
    void SetDoubleValue(double value) { SetValue(value); }
    void SetBooleanValue(bool value) { SetValue(value); }
    // Stored as SQL date-time text ("yyyy-MM-dd HH:mm:ss").
    void SetDateTimeValue(const QDateTime& value);
    void SetBlobValue(const QByteArray& value) { SetValue(value); }
    void SetPictureValue(const QByteArray& value) { SetValue(value); }

private:
    friend class RowSet;
    friend class DatabaseRow;
    DatabaseColumn(std::shared_ptr<detail::RowData> data, int row, int column, QString name);

    int resolvedColumn() const;

    std::shared_ptr<detail::RowData> m_data;
    int m_row = -1;
    mutable int m_column = -1;
    QString m_name;
};

} // namespace platform
