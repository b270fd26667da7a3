// Typed search texts against the query builder. The input's first bytes choose the database
// kind and the searched columns' type codes; the rest is the text as typed (UTF-8).
//
// Checked for every text: the statement is made only of the program's own words (nothing
// typed reaches it), each placeholder has exactly one value, in order, and SQLite prepares
// and runs the statement with those values.
#include "binding/commands/SearchQueryBuilder.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sqlite3.h>

using BindKit::SearchQueryBuilder;

namespace {

[[noreturn]] void fail(const char* what, const QString& sql, const QString& text) {
    std::fprintf(stderr, "search query fault: %s\n  sql: %s\n  text: %s\n", what, sql.toUtf8().constData(),
                 text.toUtf8().constData());
    std::abort();
}

// Type codes the schema listing gives: text kinds, integer kinds, real kinds, currency, and
// kinds the search does not handle (0 unknown, 1 nil, 8 date, 14 blob).
const int kTypeCodes[] = {5, 4, 18, 2, 3, 19, 6, 7, 11, 13, 0, 1, 8, 14};
const char* const kColumns[] = {"DateTime", "Reading", "Meal"};

sqlite3* store() {
    static sqlite3* db = [] {
        sqlite3* opened = nullptr;
        if (sqlite3_open(":memory:", &opened) != SQLITE_OK)
            std::abort();
        const char* schema = "CREATE TABLE Readings (ID INTEGER PRIMARY KEY, DateTime TEXT, Reading INTEGER, Meal "
                             "TEXT);"
                             "INSERT INTO Readings (DateTime, Reading, Meal) VALUES ('2025-03-01 08:15:00', 110, "
                             "'Before'), ('2025-03-02 19:40:00', 162, 'After');";
        if (sqlite3_exec(opened, schema, nullptr, nullptr, nullptr) != SQLITE_OK)
            std::abort();
        return opened;
    }();
    return db;
}

int countPlaceholders(const QString& sql, bool numbered) {
    int count = 0;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        if (!numbered && sql.at(i) == QLatin1Char('?')) {
            ++count;
        } else if (numbered && sql.at(i) == QLatin1Char('$')) {
            ++count;
            // Numbered in order from 1.
            qsizetype end = i + 1;
            while (end < sql.size() && sql.at(end).isDigit())
                ++end;
            if (sql.mid(i + 1, end - i - 1) != QString::number(count))
                return -1;
        }
    }
    return count;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 5)
        return 0;
    const auto kind = static_cast<SearchQueryBuilder::Kind>(data[0] % 4);
    const int columnCount = 1 + data[1] % 3;
    QStringList columns;
    QList<int> types;
    for (int i = 0; i < columnCount; ++i) {
        columns << QString::fromLatin1(kColumns[i]);
        types << kTypeCodes[data[2 + i] % (sizeof(kTypeCodes) / sizeof(kTypeCodes[0]))];
    }
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data + 5), qsizetype(size - 5));
    if (text.isEmpty())
        return 0;

    const auto typeOf = [&](const QString& column) { return types.value(columns.indexOf(column), 0); };
    const SearchQueryBuilder::Query query =
        SearchQueryBuilder::build(kind, QStringLiteral("SELECT * FROM Readings"), columns, typeOf, text);
    const QString& sql = query.sql;

    // Only the program's words: table and column names, keywords, operators and placeholders.
    for (const QChar c : sql) {
        const bool allowed = (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
                             (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || c.isDigit() ||
                             QStringLiteral(" *()=<>?$").contains(c);
        if (!allowed || c.unicode() > 127)
            fail("a character of the typed text reached the statement", sql, text);
    }
    if (!sql.startsWith(QStringLiteral("SELECT * FROM Readings WHERE ")))
        fail("the statement does not start as given", sql, text);

    const bool numbered = kind == SearchQueryBuilder::Kind::PostgreSQL;
    const int placeholders = countPlaceholders(sql, numbered);
    if (placeholders < 0)
        fail("placeholders are not numbered 1, 2, 3, ... in order", sql, text);
    if (placeholders != query.bindings.size())
        fail("the number of values differs from the number of placeholders", sql, text);
    for (qsizetype i = 0; i < query.bindings.size(); ++i) {
        if (query.bindings[i].position != i)
            fail("values are not in placeholder order", sql, text);
        if (!query.bindings[i].value.isValid())
            fail("a placeholder has no value", sql, text);
    }

    // A search over columns none of which takes the text has no condition; the field then
    // reports the database's refusal. Everything else must run.
    if (sql.endsWith(QStringLiteral(" WHERE ")))
        return 0;
    const QByteArray utf8 = sql.toUtf8();
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(store(), utf8.constData(), int(utf8.size()), &statement, nullptr) != SQLITE_OK)
        fail(sqlite3_errmsg(store()), sql, text);
    if (sqlite3_bind_parameter_count(statement) != placeholders)
        fail("SQLite counts other placeholders", sql, text);
    for (qsizetype i = 0; i < query.bindings.size(); ++i) {
        const QVariant& value = query.bindings[i].value;
        const int index = int(i) + 1;
        switch (value.typeId()) {
        case QMetaType::Double:
            sqlite3_bind_double(statement, index, value.toDouble());
            break;
        case QMetaType::LongLong:
        case QMetaType::Int:
            sqlite3_bind_int64(statement, index, value.toLongLong());
            break;
        default: {
            const QByteArray bytes = value.toString().toUtf8();
            sqlite3_bind_text(statement, index, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
        }
        }
    }
    int step;
    while ((step = sqlite3_step(statement)) == SQLITE_ROW) {
    }
    // SQLite refuses a LIKE pattern longer than its limit (50,000 bytes); the field then
    // reports the database's refusal, as for any failed search.
    qsizetype longestPattern = 0;
    for (const auto& binding : query.bindings) {
        if (binding.value.typeId() == QMetaType::QString)
            longestPattern = std::max(longestPattern, binding.value.toString().toUtf8().size());
    }
    const bool patternTooLong = longestPattern > sqlite3_limit(store(), SQLITE_LIMIT_LIKE_PATTERN_LENGTH, -1);
    if (step != SQLITE_DONE && !patternTooLong)
        fail(sqlite3_errmsg(store()), sql, text);
    sqlite3_finalize(statement);
    return 0;
}
