/*
 * Tests for the column-type helpers: declared SQL type names mapped to integer codes, a code
 * chosen from a QVariant's type, and the length read from a declared type's parentheses.
 */
#include "platform/database/ColumnType.h"

#include <QDateTime>
#include <gtest/gtest.h>

using namespace platform;

// Case, a size in parentheses and extra words such as UNSIGNED are ignored, and synonyms share one
// code. A known name wins over the affinity fallback, so FLOAT gives 6 while FLOATING, matched
// only by its FLOA part, gives 7 like REAL.
TEST(ColumnType, DeclaredTypesMapToOneNumbering) {
    const struct {
        const char* declared;
        int code;
    } cases[] = {
        {"INTEGER", 3},
        {"int", 3},
        {"int(11)", 3},
        {"INT UNSIGNED", 3},
        {"MEDIUMINT", 3},
        {"int4", 3},
        {"SMALLINT", 2},
        {"tinyint(1)", 2},
        {"int2", 2},
        {"BIGINT", 19},
        {"UNSIGNED BIG INT", 19},
        {"int8", 19},
        {"CHAR(10)", 4},
        {"bpchar", 4},
        {"NCHAR(5)", 4},
        {"VARCHAR(255)", 5},
        {"character varying", 5},
        {"NVARCHAR(100)", 5},
        {"TEXT", 18},
        {"clob", 18},
        {"longtext", 18},
        {"FLOAT", 6},
        {"float4", 6},
        {"REAL", 7},
        {"DOUBLE", 7},
        {"double precision", 7},
        {"float8", 7},
        {"DECIMAL(10,2)", 13},
        {"NUMERIC", 13},
        {"money", 11},
        {"BOOLEAN", 12},
        {"bool", 12},
        {"DATE", 8},
        {"TIME", 9},
        {"DATETIME", 10},
        {"timestamp", 10},
        {"timestamptz", 10},
        {"BLOB", 16},
        {"bytea", 16},
        {"longblob", 16},
        {"VARBINARY(16)", 14},
        {"", 255},
        // other names follow SQLite's affinity rules
        {"POINTINT", 3},
        {"VARYING TEXTS", 18},
        {"MYBLOBS", 16},
        {"FLOATING", 7},
        {"JSON", 255},
    };
    for (const auto& c : cases)
        EXPECT_EQ(columnTypeCode(QString::fromLatin1(c.declared)), c.code) << c.declared;
}

TEST(ColumnType, ValuesAndLengths) {
    EXPECT_EQ(columnTypeCodeForValue(QVariant()), ColumnType::Null);
    EXPECT_EQ(columnTypeCodeForValue(QVariant::fromValue(qint64(5))), ColumnType::Int64);
    EXPECT_EQ(columnTypeCodeForValue(2.5), ColumnType::Double);
    EXPECT_EQ(columnTypeCodeForValue(QStringLiteral("x")), ColumnType::String);
    EXPECT_EQ(columnTypeCodeForValue(QByteArray("x")), ColumnType::LongVarBinary);
    // currentDateTime is used only for its type; the value itself does not matter.
    EXPECT_EQ(columnTypeCodeForValue(QDateTime::currentDateTime()), ColumnType::TimeStamp);

    // The length is the first number in parentheses, so DECIMAL(10, 2) gives 10 and not 2. A name
    // with no parentheses, such as TEXT, gives 0.
    EXPECT_EQ(declaredTypeLength(QStringLiteral("VARCHAR(50)")), 50);
    EXPECT_EQ(declaredTypeLength(QStringLiteral("character varying(20)")), 20);
    EXPECT_EQ(declaredTypeLength(QStringLiteral("DECIMAL(10, 2)")), 10);
    EXPECT_EQ(declaredTypeLength(QStringLiteral("TEXT")), 0);
}
