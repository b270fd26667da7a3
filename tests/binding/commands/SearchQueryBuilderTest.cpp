#include "binding/commands/SearchQueryBuilder.h"

#include <QLocale>
#include <QRandomGenerator>
#include <cmath>
#include <gtest/gtest.h>

using BindKit::SearchQueryBuilder;
using Kind = SearchQueryBuilder::Kind;

namespace {

// DateTime is a text column and Reading an integer one, as in the readings table.
int readingsType(const QString& column) {
    if (column == QLatin1String("DateTime"))
        return 18;
    if (column == QLatin1String("Reading"))
        return 3;
    if (column == QLatin1String("Price"))
        return 11;
    if (column == QLatin1String("Weight"))
        return 7;
    return 0;
}

SearchQueryBuilder::Query build(Kind kind, const QString& text,
                                const QStringList& columns = {QStringLiteral("DateTime"), QStringLiteral("Reading")}) {
    return SearchQueryBuilder::build(kind, QStringLiteral("SELECT * FROM Readings"), columns, readingsType, text);
}

struct Expected {
    int position;
    int code;
    QVariant value;
};

void expectBindings(const SearchQueryBuilder::Query& query, const QList<Expected>& expected) {
    ASSERT_EQ(query.bindings.size(), expected.size()) << query.sql.toStdString();
    for (qsizetype i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(query.bindings[i].position, expected[i].position) << i;
        EXPECT_EQ(query.bindings[i].bindCode, expected[i].code) << i;
        EXPECT_EQ(query.bindings[i].value.typeId(), expected[i].value.typeId()) << i;
        EXPECT_EQ(query.bindings[i].value, expected[i].value) << i;
    }
}

QVariant int64(qint64 v) {
    return QVariant::fromValue(v);
}

} // namespace

TEST(SearchQueryBuilder, TypedTextsOnSQLite) {
    struct Case {
        QString text;
        QString sql;
        QList<Expected> bindings;
    };
    const QString start = QStringLiteral("SELECT * FROM Readings WHERE ");
    const QList<Case> cases = {
        {"120", start + "LOWER(DateTime) LIKE LOWER(?) OR Reading = ?", {{0, 3, QString("120%")}, {1, 1, int64(120)}}},
        {">100", start + "LOWER(DateTime) LIKE LOWER(?) OR Reading > ?", {{0, 3, QString("100%")}, {1, 1, int64(100)}}},
        {"<70", start + "LOWER(DateTime) LIKE LOWER(?) OR Reading < ?", {{0, 3, QString("70%")}, {1, 1, int64(70)}}},
        {"100...150",
         start + "LOWER(DateTime) LIKE LOWER(?) OR Reading BETWEEN ? AND ?",
         {{0, 3, QString("100...150%")}, {1, 1, QString("100")}, {2, 1, QString("150")}}},
        {"x' OR '1'='1",
         start + "LOWER(DateTime) LIKE LOWER(?) OR Reading = ?",
         {{0, 3, QString("x' OR '1'='1%")}, {1, 1, int64(0)}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const auto query = build(Kind::SQLite, c.text);
        EXPECT_EQ(query.sql, c.sql);
        expectBindings(query, c.bindings);
    }
}

TEST(SearchQueryBuilder, TypedTextsOnPostgreSQL) {
    struct Case {
        QString text;
        QString sql;
        QList<Expected> bindings;
    };
    const QString start = QStringLiteral("SELECT * FROM Readings WHERE ");
    const QList<Case> cases = {
        {"120",
         start + "LOWER(DateTime) LIKE LOWER($1) OR Reading = $2",
         {{0, 1, QString("120%")}, {1, 1, QString("120")}}},
        {">100",
         start + "LOWER(DateTime) LIKE LOWER($1) OR Reading > $2",
         {{0, 1, QString("100%")}, {1, 1, QString("100")}}},
        {"<70",
         start + "LOWER(DateTime) LIKE LOWER($1) OR Reading < $2",
         {{0, 1, QString("70%")}, {1, 1, QString("70")}}},
        {"100...150",
         start + "LOWER(DateTime) LIKE LOWER($1) OR Reading BETWEEN $2 AND $3",
         {{0, 1, QString("100...150%")}, {1, 1, QString("100")}, {2, 1, QString("150")}}},
        // A text that is no number is not compared with the number column: the server would
        // refuse the whole statement.
        {"x' OR '1'='1", start + "LOWER(DateTime) LIKE LOWER($1)", {{0, 1, QString("x' OR '1'='1%")}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const auto query = build(Kind::PostgreSQL, c.text);
        EXPECT_EQ(query.sql, c.sql);
        expectBindings(query, c.bindings);
    }
}

TEST(SearchQueryBuilder, RangesAndComparisonsEdgeCases) {
    // A text ending in "..." is a comparison; a range with three ends or a non-number end
    // gives the number column nothing.
    auto q = build(Kind::SQLite, "100...");
    EXPECT_EQ(q.sql, "SELECT * FROM Readings WHERE LOWER(DateTime) LIKE LOWER(?) OR Reading = ?");
    expectBindings(q, {{0, 3, QString("100...%")}, {1, 1, int64(100)}});

    for (const QString& text : QStringList{"1...2...3", "...150", "a...b"}) {
        q = build(Kind::SQLite, text);
        EXPECT_EQ(q.sql, "SELECT * FROM Readings WHERE LOWER(DateTime) LIKE LOWER(?)") << text.toStdString();
        expectBindings(q, {{0, 3, text + "%"}});
    }

    // Negative numbers and the leading operator only.
    q = build(Kind::SQLite, "-10...-5", {"Reading"});
    EXPECT_EQ(q.sql, "SELECT * FROM Readings WHERE Reading BETWEEN ? AND ?");
    expectBindings(q, {{0, 1, QString("-10")}, {1, 1, QString("-5")}});
    q = build(Kind::SQLite, "<=5", {"Reading"});
    EXPECT_EQ(q.sql, "SELECT * FROM Readings WHERE Reading < ?");
    expectBindings(q, {{0, 1, int64(0)}});

    // Over text columns alone the operator stays in the text.
    q = build(Kind::SQLite, ">100", {"DateTime"});
    expectBindings(q, {{0, 3, QString(">100%")}});

    // Two number columns share the operator; a column listed twice binds twice.
    q = build(Kind::SQLite, ">100", {"Reading", "Reading"});
    EXPECT_EQ(q.sql, "SELECT * FROM Readings WHERE Reading > ? OR Reading > ?");
    expectBindings(q, {{0, 1, int64(100)}, {1, 1, int64(100)}});

    // Unknown columns are not searched; none searchable leaves the clause open.
    q = build(Kind::SQLite, "120", {"Nope", "Reading"});
    EXPECT_EQ(q.sql, "SELECT * FROM Readings WHERE Reading = ?");
    q = build(Kind::SQLite, "120", {"Nope"});
    EXPECT_EQ(q.sql, "SELECT * FROM Readings WHERE ");
    EXPECT_TRUE(q.bindings.isEmpty());
}

TEST(SearchQueryBuilder, EveryPlaceholderGetsItsOwnValue) {
    // A currency column (code 11) is compared and bound as a number, so the values after it
    // keep their places.
    auto q = build(Kind::SQLite, "12.5", {"Price", "DateTime", "Weight"});
    EXPECT_EQ(q.sql, "SELECT * FROM Readings WHERE Price = ? OR LOWER(DateTime) LIKE LOWER(?) OR Weight = ?");
    expectBindings(q, {{0, 2, 12.5}, {1, 3, QString("12.5%")}, {2, 2, 12.5}});

    q = build(Kind::MySQL, "12.5", {"Price", "Reading"});
    expectBindings(q, {{0, 5, 12.5}, {1, 3, int64(12)}});
    q = build(Kind::ODBC, "12.5", {"Price", "DateTime"});
    expectBindings(q, {{0, 8, 12.5}, {1, 1, QString("12.5%")}});

    // A server that reads values from text gets whole numbers for whole-number columns.
    q = build(Kind::PostgreSQL, "100.", {"Reading"});
    expectBindings(q, {{0, 1, QString("100")}});
    q = build(Kind::PostgreSQL, "12.5...20", {"Reading", "Weight"});
    expectBindings(q, {{0, 1, QString("12")}, {1, 1, QString("20")}, {2, 1, QString("12.5")}, {3, 1, QString("20")}});

    // On PostgreSQL: text, comparison and range over three columns number 1 to 4 in order.
    q = build(Kind::PostgreSQL, "1...5", {"DateTime", "Reading", "Weight"});
    EXPECT_EQ(q.sql, "SELECT * FROM Readings WHERE LOWER(DateTime) LIKE LOWER($1) OR Reading BETWEEN $2 AND $3 OR "
                     "Weight BETWEEN $4 AND $5");
    ASSERT_EQ(q.bindings.size(), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(q.bindings[i].position, i);
}

TEST(SearchQueryBuilder, BindCodesByKind) {
    struct Row {
        int type;
        int sqlite, mysql, odbc, postgres;
    };
    const QList<Row> rows = {{4, 3, 254, 1, 1}, {5, 3, 254, 1, 1},   {18, 3, 254, 1, 1}, {2, 1, 2, 5, 1},
                             {3, 1, 3, 4, 1},   {19, 101, 8, -5, 1}, {6, 2, 4, 6, 1},    {7, 2, 5, 8, 1},
                             {13, 2, 5, 8, 1},  {11, 2, 5, 8, 1},    {16, 0, 0, 0, 0},   {0, 0, 0, 0, 0}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.type);
        EXPECT_EQ(SearchQueryBuilder::bindCode(Kind::SQLite, r.type), r.sqlite);
        EXPECT_EQ(SearchQueryBuilder::bindCode(Kind::MySQL, r.type), r.mysql);
        EXPECT_EQ(SearchQueryBuilder::bindCode(Kind::ODBC, r.type), r.odbc);
        EXPECT_EQ(SearchQueryBuilder::bindCode(Kind::PostgreSQL, r.type), r.postgres);
    }
}

namespace {

// The text with every decimal digit, of any script, written as 0-9.
QString withDigitsAsLatin(const QString& text) {
    QString latin;
    for (const uint code : text.toUcs4()) {
        const char32_t c = code;
        if (QChar::category(c) == QChar::Number_DecimalDigit)
            latin += QChar(u'0' + QChar::digitValue(c));
        else
            latin += QString::fromUcs4(&c, 1);
    }
    return latin;
}

// What a comparison reads from any text: the number that its longest prefix (after leading
// spaces) reads as, in the program's own form or the user's locale, its digits in any script,
// else 0. Written the plain way, one prefix after another, for short texts.
double prefixByPrefix(const QString& text) {
    auto parse = [](const QString& t, double* out) {
        bool ok = false;
        double v = withDigitsAsLatin(t).toDouble(&ok);
        if (!ok)
            v = QLocale().toDouble(withDigitsAsLatin(t), &ok);
        if (!ok)
            v = QLocale().toDouble(t, &ok);
        if (ok && std::isfinite(v)) {
            *out = v;
            return true;
        }
        return false;
    };
    double value = 0;
    if (parse(text, &value))
        return value;
    const QString trimmed = text.trimmed();
    for (qsizetype length = trimmed.size() - 1; length > 0; --length) {
        if (parse(trimmed.left(length), &value))
            return value;
    }
    return 0;
}

// Enough random texts in each locale to meet its separators, signs and digits in many orders,
// few enough for the whole run over every locale to take seconds.
constexpr int kTextsPerLocale = 200;

double comparedValue(const QString& text) {
    const auto q = build(Kind::SQLite, text, {QStringLiteral("Weight")});
    return q.bindings.value(0).value.toDouble();
}

class DefaultLocale {
public:
    explicit DefaultLocale(const QLocale& locale) { QLocale::setDefault(locale); }
    ~DefaultLocale() { QLocale::setDefault(m_saved); }

private:
    QLocale m_saved;
};

} // namespace

TEST(SearchQueryBuilder, ComparisonsReadTheNumberTheTextBeginsWith) {
    struct Case {
        const char* locale;
        QString text;
        double value;
    };
    const QList<Case> cases = {
        {"en_US", "12.5 mg", 12.5},
        {"en_US", "1,234x", 1234},
        {"en_US", "1,23x", 1},
        {"en_US", "  42 before", 42},
        {"en_US", "1.5e3kg", 1500},
        {"en_US", "1e400", 1e40},
        {"en_US", "-7-", -7},
        {"en_US", "abc", 0},
        {"en_US", ".5.", 0.5},
        {"de_DE", "12,5 mg", 12.5},
        {"de_DE", "1.234,5x", 1234.5},
        {"de_DE", "12.5x", 12.5},
        {"fr_FR", "1 234,5 g", 1234.5},
        {"sv_SE", "\u22123,5x", -3.5},
        {"ar_EG", "\u0661\u0662x", 12},
        // The digits a person's keyboard types, whatever the language.
        {"fa_IR", "\u0661\u0662\u0660", 120},
        {"ar_EG", "\u06F1\u06F2\u06F0", 120},
        {"en_US", "\u0661\u0662.\u0665 mg", 12.5},
        {"de_DE", "\u09E7\u09E8,\u09EB", 12.5},
        // Digits beyond the Basic Multilingual Plane: two code units each, one digit to the parser.
        {"ccp", "\U00011137\U00011138,\U00011139\U0001113a,\U0001113b\U0001113c\U0001113d mg", 1234567},
        {"ff_Adlm", "\U0001e951\u2e41\U0001e952\U0001e953\U0001e954\u2e41\U0001e955\U0001e956\U0001e957 mg", 1234567},
        {"ccp", QString("\U0001113f").repeated(400) + " mg", QString(308, '9').toDouble()},
        {"en_US", QString(400, '9') + "x", QString(308, '9').toDouble()},
        {"en_US", "0." + QString(400, '0') + "1x", 0},
    };
    for (const Case& c : cases) {
        DefaultLocale locale{QLocale(QString::fromLatin1(c.locale))};
        SCOPED_TRACE(c.locale + (" " + c.text.left(40)).toStdString());
        EXPECT_EQ(comparedValue(c.text), c.value);
        EXPECT_EQ(comparedValue(c.text), prefixByPrefix(c.text));
    }
}

TEST(SearchQueryBuilder, AnyTextReadsAsItsLongestNumberPrefixInEveryLocale) {
    // Short texts made of the characters numbers are written with, in every locale Qt knows:
    // the comparison value is the one the longest readable prefix gives.
    const QList<QLocale> all =
        QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory);
    QRandomGenerator random(19);
    for (const QLocale& l : all) {
        DefaultLocale locale{l};
        QStringList pieces = {"0", "1", "5", "9", ".", ",", "-", "+", "e", "E", " ", "x", "\u00a0", "\u2212", "'"};
        pieces << l.decimalPoint() << l.groupSeparator() << l.negativeSign() << l.positiveSign() << l.exponential()
               << l.toString(7) << l.zeroDigit() << l.toString(1) << l.toString(123) << l.toString(1234)
               << l.toString(12345678) << "000";
        for (int i = 0; i < kTextsPerLocale; ++i) {
            QString text;
            const int length = 1 + int(random.bounded(12));
            for (int k = 0; k < length; ++k)
                text += pieces.at(int(random.bounded(int(pieces.size()))));
            if (text.contains("...") || text.startsWith('<') || text.startsWith('>'))
                continue;
            const double expected = prefixByPrefix(text);
            const double got = comparedValue(text);
            if (!(got == expected || (got == 0 && expected == 0)))
                ADD_FAILURE() << l.name().toStdString() << " \"" << text.toStdString() << "\": " << got
                              << " in place of " << expected;
        }
    }
}

TEST(SearchQueryBuilder, LongTextsAreBuiltInTimeLinearInTheirLength) {
    // 200,000 characters: read prefix by prefix, each of these takes many minutes, and CTest's
    // timeout ends the test; read in time linear in their length, milliseconds.
    const qsizetype n = 200000;
    QString digitsAndDots;
    while (digitsAndDots.size() < n)
        digitsAndDots += QStringLiteral("1.");
    const QList<QPair<QString, double>> cases = {
        {QString(n, 'x'), 0},
        {digitsAndDots, 1.1},
        {QString(n, '9') + "x", QString(308, '9').toDouble()},
        {"0." + QString(n, '0') + "5x", 0},
        {"1e" + QString(n, '0') + "5x", 1e5},
        {"12 " + QString(n, 'y'), 12},
        {QString(n, '0') + "7 mg", 7},
    };
    for (const auto& c : cases) {
        const auto q = build(Kind::SQLite, c.first, {QStringLiteral("DateTime"), QStringLiteral("Weight")});
        EXPECT_EQ(q.sql, "SELECT * FROM Readings WHERE LOWER(DateTime) LIKE LOWER(?) OR Weight = ?");
        EXPECT_EQ(q.bindings.value(1).value.toDouble(), c.second) << c.first.left(20).toStdString();
    }
}
