/*
 * Maps a column's declared SQL type text, or a bare value, to the integer codes of ColumnType.
 * columnTypeCode normalises the text with typeName, looks it up in a fixed name table and, failing
 * that, applies substring rules. declaredTypeLength reads the size from the same text separately,
 * and columnTypeCodeForValue works from the value's runtime type instead.
 */
#include "platform/database/ColumnType.h"

#include <QHash>
#include <QRegularExpression>

namespace platform {

namespace {

// Keys are in the form typeName produces: upper case with single spaces. So "BIG INT" is what
// "UNSIGNED BIG INT" becomes once its modifier is removed. The table is built once, on the first
// call.
const QHash<QString, int>& namedTypes() {
    static const QHash<QString, int> types = {
        {QStringLiteral("SMALLINT"), ColumnType::SmallInt},
        {QStringLiteral("INT2"), ColumnType::SmallInt},
        {QStringLiteral("TINYINT"), ColumnType::SmallInt},
        {QStringLiteral("INT"), ColumnType::Integer},
        {QStringLiteral("INTEGER"), ColumnType::Integer},
        {QStringLiteral("MEDIUMINT"), ColumnType::Integer},
        {QStringLiteral("INT4"), ColumnType::Integer},
        {QStringLiteral("SERIAL"), ColumnType::Integer},
        {QStringLiteral("BIGINT"), ColumnType::Int64},
        {QStringLiteral("INT8"), ColumnType::Int64},
        {QStringLiteral("BIGSERIAL"), ColumnType::Int64},
        {QStringLiteral("BIG INT"), ColumnType::Int64},
        {QStringLiteral("CHAR"), ColumnType::Char},
        {QStringLiteral("CHARACTER"), ColumnType::Char},
        {QStringLiteral("NCHAR"), ColumnType::Char},
        {QStringLiteral("BPCHAR"), ColumnType::Char},
        {QStringLiteral("NATIVE CHARACTER"), ColumnType::Char},
        {QStringLiteral("VARCHAR"), ColumnType::Text},
        {QStringLiteral("NVARCHAR"), ColumnType::Text},
        {QStringLiteral("CHARACTER VARYING"), ColumnType::Text},
        {QStringLiteral("VARYING CHARACTER"), ColumnType::Text},
        {QStringLiteral("TEXT"), ColumnType::String},
        {QStringLiteral("CLOB"), ColumnType::String},
        {QStringLiteral("STRING"), ColumnType::String},
        {QStringLiteral("TINYTEXT"), ColumnType::String},
        {QStringLiteral("MEDIUMTEXT"), ColumnType::String},
        {QStringLiteral("LONGTEXT"), ColumnType::String},
        {QStringLiteral("CITEXT"), ColumnType::String},
        {QStringLiteral("NAME"), ColumnType::String},
        {QStringLiteral("FLOAT"), ColumnType::Float},
        {QStringLiteral("FLOAT4"), ColumnType::Float},
        {QStringLiteral("REAL"), ColumnType::Double},
        {QStringLiteral("DOUBLE"), ColumnType::Double},
        {QStringLiteral("DOUBLE PRECISION"), ColumnType::Double},
        {QStringLiteral("FLOAT8"), ColumnType::Double},
        {QStringLiteral("DECIMAL"), ColumnType::Decimal},
        {QStringLiteral("NUMERIC"), ColumnType::Decimal},
        {QStringLiteral("MONEY"), ColumnType::Currency},
        {QStringLiteral("CURRENCY"), ColumnType::Currency},
        {QStringLiteral("BOOLEAN"), ColumnType::Boolean},
        {QStringLiteral("BOOL"), ColumnType::Boolean},
        {QStringLiteral("BIT"), ColumnType::Boolean},
        {QStringLiteral("DATE"), ColumnType::Date},
        {QStringLiteral("TIME"), ColumnType::Time},
        {QStringLiteral("TIMETZ"), ColumnType::Time},
        {QStringLiteral("TIME WITH TIME ZONE"), ColumnType::Time},
        {QStringLiteral("TIME WITHOUT TIME ZONE"), ColumnType::Time},
        {QStringLiteral("DATETIME"), ColumnType::TimeStamp},
        {QStringLiteral("TIMESTAMP"), ColumnType::TimeStamp},
        {QStringLiteral("TIMESTAMPTZ"), ColumnType::TimeStamp},
        {QStringLiteral("TIMESTAMP WITH TIME ZONE"), ColumnType::TimeStamp},
        {QStringLiteral("TIMESTAMP WITHOUT TIME ZONE"), ColumnType::TimeStamp},
        {QStringLiteral("BINARY"), ColumnType::Binary},
        {QStringLiteral("VARBINARY"), ColumnType::Binary},
        {QStringLiteral("BLOB"), ColumnType::LongVarBinary},
        {QStringLiteral("TINYBLOB"), ColumnType::LongVarBinary},
        {QStringLiteral("MEDIUMBLOB"), ColumnType::LongVarBinary},
        {QStringLiteral("LONGBLOB"), ColumnType::LongVarBinary},
        {QStringLiteral("BYTEA"), ColumnType::LongVarBinary},
    };
    return types;
}

// The declared type reduced to its name: upper case, no size, no UNSIGNED/SIGNED/ZEROFILL,
// single spaces.
QString typeName(const QString& declared) {
    // Every parenthesised group is removed, each up to its first closing parenthesis: "decimal(10,
    // 2)" becomes "DECIMAL".
    static const QRegularExpression size(QStringLiteral("\\([^)]*\\)"));
    // The word boundaries keep these words from matching inside a longer word.
    static const QRegularExpression modifiers(QStringLiteral("\\b(UNSIGNED|SIGNED|ZEROFILL)\\b"));
    QString name = declared.toUpper();
    name.remove(size);
    name.remove(modifiers);
    // simplified() trims and joins runs of spaces, so "int(10) unsigned zerofill" ends as "INT"
    // and "double   precision" as "DOUBLE PRECISION".
    return name.simplified();
}

} // namespace

int columnTypeCode(const QString& declaredType) {
    const QString name = typeName(declaredType);
    // An empty or modifier-only declaration, such as a SQLite column with no type, gives Unknown,
    // not Null.
    if (name.isEmpty())
        return ColumnType::Unknown;
    const auto found = namedTypes().constFind(name);
    if (found != namedTypes().constEnd())
        return found.value();
    // Any other name takes the kind SQLite's affinity rules give it, in their order.
    if (name.contains(QLatin1String("INT")))
        return ColumnType::Integer;
    // The INT test has already run, so "FLOATING POINT", which holds INT, came out as Integer
    // rather than Double. Text kinds give String here, not Text: "VARCHAR2" misses the table and
    // lands here as 18.
    if (name.contains(QLatin1String("CHAR")) || name.contains(QLatin1String("CLOB")) ||
        name.contains(QLatin1String("TEXT")))
        return ColumnType::String;
    if (name.contains(QLatin1String("BLOB")))
        return ColumnType::LongVarBinary;
    if (name.contains(QLatin1String("REAL")) || name.contains(QLatin1String("FLOA")) ||
        name.contains(QLatin1String("DOUB")))
        return ColumnType::Double;
    // Names such as "NUMBER" or "JSON" match no rule and give Unknown.
    return ColumnType::Unknown;
}

// Reads only the first number after an opening parenthesis, with spaces allowed: "CHAR( 8 )" gives
// 8. "VARCHAR(MAX)" gives 0, as does a number too large for int, since toInt then fails.
int declaredTypeLength(const QString& declaredType) {
    static const QRegularExpression size(QStringLiteral("\\(\\s*(\\d+)"));
    const auto match = size.match(declaredType);
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

// The null test comes before the type, so a null QVariant of type Int gives 0, not 19. Every
// integer width, the char types included, maps to Int64. Bool maps to Boolean, though
// isWholeNumberType counts it as a number. QString and any unlisted type fall to String.
int columnTypeCodeForValue(const QVariant& value) {
    if (!value.isValid() || value.isNull())
        return ColumnType::Null;
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return ColumnType::Int64;
    case QMetaType::Double:
    case QMetaType::Float:
        return ColumnType::Double;
    case QMetaType::Bool:
        return ColumnType::Boolean;
    case QMetaType::QByteArray:
        return ColumnType::LongVarBinary;
    case QMetaType::QDate:
        return ColumnType::Date;
    case QMetaType::QTime:
        return ColumnType::Time;
    case QMetaType::QDateTime:
        return ColumnType::TimeStamp;
    default:
        return ColumnType::String;
    }
}

} // namespace platform
