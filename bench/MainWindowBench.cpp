// Work in the open main window: one keystroke in the search field (the query and the refill of
// the list) and the save of a new reading (Done after New).
#include "BenchEnv.h"
#include "BenchUi.h"
#include "Scenario.h"

#include "binding/commands/QueryRowsListBox.h"
#include "binding/commands/SearchField.h"
#include "binding/controls/NumberField.h"
#include "windows/main/Window1.h"

#include "platform/ui/ScriptedDialogResponder.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QTest>

namespace {

// One keystroke per iteration. prepare puts the field back at the prefix, run types the key, and
// check looks at the list the search left.
class SearchKeystroke : public Scenario {
public:
    // Month: the key completes a month ("2025-0" + "3"), so the list shows about a twelfth of
    // the readings. Every: the first key of a search ("2"), which every date matches, so the
    // list is refilled with every reading.
    enum class Kind { Month, Every };

    SearchKeystroke(int readings, Kind kind) : m_readings(readings), m_kind(kind) {}

    // The session is opened once for all iterations; only the field's text is reset between them.
    void setUp() override {
        bench::placeStore(bench::yearStore(m_readings));
        m_session.open();
        m_edit = qobject_cast<QLineEdit*>(bench::editorOf(m_session.window()->SearchReadings));
        expect(m_edit != nullptr, QStringLiteral("the search field has no line edit"));
        if (m_kind == Kind::Month) {
            // The month of a reading in the middle of the year.
            const QString month = m_session.window()->SearchResults->CellTextAt(m_readings / 2, 0).left(7);
            m_prefix = month.left(6);
            m_key = month.at(6).toLatin1();
        } else {
            m_prefix.clear();
            m_key = '2';
        }
    }

    void prepare() override {
        m_edit->setFocus();
        // The text is set only when it differs, so an iteration does not pay for a search it does
        // not time. The processing that follows lets any search the reset started finish before
        // run.
        if (m_edit->text() != m_prefix)
            m_edit->setText(m_prefix);
        QCoreApplication::processEvents();
        bench::responder().clear();
    }

    // Processing events here keeps the search the key starts, and the refill of the list, inside
    // the timed part.
    void run() override {
        QTest::keyClick(m_edit, m_key);
        QCoreApplication::processEvents();
    }

    void check() override {
        expect(bench::responder().shown.isEmpty(),
               QStringLiteral("the search showed: ") +
                   bench::responder().messageBoxTexts().join(QStringLiteral(" | ")));
        expect(m_edit->text() == m_prefix + QLatin1Char(m_key), QStringLiteral("the key did not reach the field"));
        const int listed = m_session.window()->SearchResults->RowCount();
        // A month holds about a twelfth of a year's readings, and the bound of a sixth leaves room
        // for uneven months. For 3650 readings the count must stay under 608.
        if (m_kind == Kind::Every)
            expect(listed == m_readings, QStringLiteral("the search listed %1 readings").arg(listed));
        else
            expect(listed > 0 && listed < m_readings / 6, QStringLiteral("the month search listed %1").arg(listed));
    }

    void tearDown() override { m_session.close(); }

private:
    int m_readings;
    Kind m_kind;
    bench::MainWindowSession m_session;
    QLineEdit* m_edit = nullptr;
    QString m_prefix;
    char m_key = 0;
};

// Each iteration saves one more reading to the store in place, so the list grows from one
// iteration to the next. prepare therefore counts it afresh each time.
class SaveNewReading : public Scenario {
public:
    explicit SaveNewReading(int readings) : m_readings(readings) {}

    void setUp() override {
        bench::placeStore(bench::yearStore(m_readings));
        m_session.open();
    }

    void prepare() override {
        m_listedBefore = m_session.window()->SearchResults->RowCount();
        // New starts an entry. The reading field then gets a value so that Done has a reading to
        // save.
        m_session.pressSegment(1); // New
        expect(m_session.window()->isEditing(), QStringLiteral("New did not start a reading"));
        m_session.typeInto(m_session.window()->numReading, QStringLiteral("123"));
        QCoreApplication::processEvents();
        bench::responder().clear();
    }

    void run() override {
        // Done saves the entry. The processing that follows lets the list take the new row before
        // check counts it.
        m_session.pressSegment(3); // Done
        QCoreApplication::processEvents();
    }

    void check() override {
        expect(bench::responder().shown.isEmpty(),
               QStringLiteral("the save showed: ") + bench::responder().messageBoxTexts().join(QStringLiteral(" | ")));
        expect(!m_session.window()->isEditing(), QStringLiteral("Done did not end the entry"));
        expect(m_session.window()->SearchResults->RowCount() == m_listedBefore + 1,
               QStringLiteral("the saved reading was not added to the list"));
    }

    void tearDown() override { m_session.close(); }

private:
    int m_readings;
    bench::MainWindowSession m_session;
    int m_listedBefore = 0;
};

// The const initializer makes the registrations run at static initialization. && runs them in the
// order written and stops at the first one that returns false.
const bool registered =
    registerScenario(
        {20, QStringLiteral("SearchKeystrokeEvery"), QStringLiteral("Search keystroke, every reading listed"),
         [](int readings) { return std::make_unique<SearchKeystroke>(readings, SearchKeystroke::Kind::Every); }, 40, 15,
         QString()}) &&
    registerScenario(
        {21, QStringLiteral("SearchKeystrokeMonth"), QStringLiteral("Search keystroke, one month listed"),
         [](int readings) { return std::make_unique<SearchKeystroke>(readings, SearchKeystroke::Kind::Month); }, 60, 30,
         QString()}) &&
    registerScenario({30, QStringLiteral("SaveNewReading"), QStringLiteral("Save of a new reading (Done)"),
                      [](int readings) { return std::make_unique<SaveNewReading>(readings); }, 40, 20, QString()});

} // namespace
