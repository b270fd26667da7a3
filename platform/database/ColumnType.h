#pragma once

#include <QString>
#include <QVariant>

namespace platform {

// The column type codes: the one numbering in which the database layer reports the kind of
// a column, in Database::TableColumns ("FieldType"), RowSet::ColumnType and
// DatabaseColumn::Type.
namespace ColumnType {
constexpr int Null = 0; // no value, or no type known yet
constexpr int Byte = 1;
constexpr int SmallInt = 2; // 16-bit integer
constexpr int Integer = 3;  // 32-bit integer
constexpr int Char = 4;     // fixed-length text
constexpr int Text = 5;     // variable-length text with a limit (VARCHAR)
constexpr int Float = 6;    // single precision
constexpr int Double = 7;   // double precision
constexpr int Date = 8;
constexpr int Time = 9;
constexpr int TimeStamp = 10; // date and time
constexpr int Currency = 11;
constexpr int Boolean = 12;
constexpr int Decimal = 13;       // exact number, handled as a double
constexpr int Binary = 14;        // fixed or limited binary
constexpr int LongText = 15;      // not produced by the mapping; kept for completeness
constexpr int LongVarBinary = 16; // BLOB, bytea: pictures and other large objects
constexpr int MacPICT = 17;       // not produced by the mapping; kept for completeness
constexpr int String = 18;        // unlimited text (TEXT, CLOB)
constexpr int Int64 = 19;         // 64-bit integer
constexpr int Unknown = 255;
} // namespace ColumnType

// The code of a declared column type, for every kind of database. Letter case, a size in
// parentheses and words such as UNSIGNED do not matter. The names:
//   SMALLINT INT2 TINYINT -> 2; INT INTEGER MEDIUMINT INT4 SERIAL -> 3;
//   BIGINT INT8 BIGSERIAL "UNSIGNED BIG INT" -> 19;
//   CHAR CHARACTER NCHAR BPCHAR "NATIVE CHARACTER" -> 4;
//   VARCHAR NVARCHAR "CHARACTER VARYING" "VARYING CHARACTER" -> 5;
//   TEXT CLOB STRING TINYTEXT MEDIUMTEXT LONGTEXT CITEXT NAME -> 18;
//   FLOAT FLOAT4 -> 6; REAL DOUBLE "DOUBLE PRECISION" FLOAT8 -> 7; DECIMAL NUMERIC -> 13;
//   MONEY CURRENCY -> 11; BOOLEAN BOOL BIT -> 12; DATE -> 8; TIME TIMETZ -> 9;
//   DATETIME TIMESTAMP TIMESTAMPTZ -> 10;
//   BINARY VARBINARY -> 14; BLOB TINYBLOB MEDIUMBLOB LONGBLOB BYTEA -> 16;
// other names by SQLite's affinity rules: holding "INT" -> 3; "CHAR", "CLOB" or "TEXT" -> 18;
// "BLOB" -> 16; "REAL", "FLOA" or "DOUB" -> 7; anything else, and no declared type, -> 255.
int columnTypeCode(const QString& declaredType);

// The size a declared type gives in parentheses ("VARCHAR(50)" 50, "DECIMAL(10,2)" 10), else 0.
int declaredTypeLength(const QString& declaredType);

// The code of a value that carries no declared type (an expression column, a new row):
// integers 19, floating point 7, text 18, bytes 16, date 8, time 9, date-time 10,
// booleans 12, null or invalid 0.
int columnTypeCodeForValue(const QVariant& value);

} // namespace platform
