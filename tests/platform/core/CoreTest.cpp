/*
 * Unit tests for the platform core. Two value comparisons are checked over tables of pairs.
 * dispatchEvent is shown routing an escaping exception to the installed handler instead of letting
 * it propagate. Timer::CallLater is shown deferring its callback to a running event loop, and
 * Clock::Now is shown reporting a fixed time until it is cleared. The error handler and the fixed
 * time are process-wide, so each test that sets one resets it before it ends.
 */
#include "platform/core/Clock.h"
#include "platform/core/EventDispatch.h"
#include "platform/core/RuntimeException.h"
#include "platform/core/Timer.h"
#include "platform/core/Values.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <gtest/gtest.h>

using namespace platform;

// valuesEqual compares text that reads as a number by that number, so "12" equals 12; other text
// compares exactly, case included. An invalid QVariant equals only another invalid one, never an
// empty string.
TEST(Values, NumericEqualityAcrossTextAndNumbers) {
    struct Case {
        QVariant a, b;
        bool equal;
    } cases[] = {
        {QVariant(QStringLiteral("12")), QVariant(12), true},
        {QVariant(120), QVariant(120.0), true},
        {QVariant(QStringLiteral("abc")), QVariant(QStringLiteral("abc")), true},
        {QVariant(QStringLiteral("abc")), QVariant(QStringLiteral("ABC")), false},
        {QVariant(), QVariant(QStringLiteral("")), false},
        {QVariant(), QVariant(), true},
        {QVariant(12), QVariant(13), false},
        // Whole numbers are equal only to themselves, however large.
        {QVariant(qint64(1234567890)), QVariant(qint64(1234567891)), false},
        {QVariant(QStringLiteral("1234567891")), QVariant(1234567890.0), false},
        // A fraction whose text form lost digits still equals its number.
        {QVariant(QStringLiteral("0.123456789012346")), QVariant(0.12345678901234568), true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(valuesEqual(c.a, c.b), c.equal)
            << c.a.toString().toStdString() << " vs " << c.b.toString().toStdString();
}

// Change detection's equality: the same as above, but numbers compare exactly and NULL equals
// nothing but NULL.
TEST(Values, IdenticalValuesCompareNumbersExactly) {
    struct Case {
        QVariant a, b;
        bool identical;
    } cases[] = {
        {QVariant(QStringLiteral("12")), QVariant(12), true},
        {QVariant(120), QVariant(120.0), true},
        {QVariant(qint64(1234567890)), QVariant(1234567891.0), false},
        {QVariant(5.000000001), QVariant(5.0), false},
        {QVariant(QStringLiteral("0.123456789012346")), QVariant(0.12345678901234568), false},
        {QVariant(), QVariant(0.0), false},
        {QVariant(), QVariant(qint64(0)), false},
        {QVariant(), QVariant(QStringLiteral("")), false},
        {QVariant(), QVariant(), true},
        {QVariant(QStringLiteral("abc")), QVariant(QStringLiteral("ABC")), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(valuesIdentical(c.a, c.b), c.identical)
            << c.a.toString().toStdString() << " vs " << c.b.toString().toStdString();
}

// The handler receives the exception's kind name and message joined by ": ". The overload that
// takes a value returns that value, here 7, when the callable throws, even for a standard
// exception.
TEST(EventDispatch, EscapingErrorReachesTheHandlerNotTheLoop) {
    QString seen;
    setUnhandledErrorHandler([&](const QString& d) { seen = d; });
    dispatchEvent([] { throw RuntimeException(QStringLiteral("boom")); });
    EXPECT_EQ(seen, QStringLiteral("RuntimeException: boom"));
    EXPECT_EQ(dispatchEvent(7, []() -> int { throw std::runtime_error("x"); }), 7);
    // Clearing the handler keeps this lambda, which captures a local by reference, from being
    // called after the test returns.
    setUnhandledErrorHandler(nullptr);
}

TEST(Timer, CallLaterRunsOnceFromTheEventLoop) {
    int calls = 0;
    QEventLoop loop;
    Timer::CallLater(10, [&] {
        ++calls;
        loop.quit();
    });
    // Zero right after the call shows that the callback waits for the event loop.
    EXPECT_EQ(calls, 0);
    // A five-second fallback quits the loop if the timer never fires, so that failure shows as
    // calls being 0 instead of a hung test.
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_EQ(calls, 1);
}

TEST(Clock, FixedNowForTests) {
    const QDateTime t(QDate(2026, 1, 2), QTime(3, 4, 5));
    Clock::setFixedNow(t);
    EXPECT_EQ(Clock::Now(), t);
    Clock::clearFixedNow();
    EXPECT_NE(Clock::Now(), t);
}
