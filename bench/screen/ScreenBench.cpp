// The on-screen benchmark: the built program on an X server of its own (Xvfb), driven by real
// input events (XTest) and timed from each event to the program's last repaint (XDamage) or to
// a window's map, beside the floors of the same work: a bare Qt line edit echoing a key,
// QPdfWriter and libxlsxwriter alone on the same rows, and the sqlite3 shell running the
// statements the program ran. Run it through scripts/bench-screen; it is never part of the
// tests.
//
//   tidemark_screenbench [--program PATH] [--quick]
//
// PATH: the Tidemark executable to measure (default: the one beside this program).
#include "../SqlRecorder.h"
#include "Floors.h"
#include "XScreen.h"

#include "../BenchEnv.h"
#include "../Sqlite3Shell.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QSysInfo>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <iostream>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

using Clock = XScreen::Clock;

// The screen counts as finished when it has stayed this long without a repaint. It is longer
// than any pause between the repaints of one operation and shorter than a text caret's half
// blink (500 ms), which the settle would otherwise mistake for a repaint.
const int QuietMs = 300;
// Every timed operation changes the screen; this long is allowed for its first repaint.
const int MustPaintMs = 120000;

// Milliseconds as a double, so sub-millisecond differences are kept.
double msBetween(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// Throws std::runtime_error, which main catches to print the message and the tail of the program's
// log before exiting with 1.
void expect(bool condition, const QString& message) {
    if (!condition)
        throw std::runtime_error(message.toStdString());
}

// Progress goes to stderr with the time of day, so it never mixes with the report written to
// stdout.
void log(const QString& text) {
    std::fprintf(stderr, "%s %s\n", qPrintable(QTime::currentTime().toString(QStringLiteral("HH:mm:ss"))),
                 qPrintable(text));
}

// Scales a run count by TIDEMARK_SCREEN_RUNS, taking small for the small store and large
// otherwise, rounding to nearest, at least 1: small 15 with a scale of 0.5 gives int(7.5 + 0.5) =
// 8.
int runsFor(int small, int large, int readings) {
    const double scale = qEnvironmentVariableIsSet("TIDEMARK_SCREEN_RUNS")
                             ? qEnvironmentVariable("TIDEMARK_SCREEN_RUNS").toDouble()
                             : 1.0;
    return std::max(1, int((readings == bench::SmallStore ? small : large) * scale + 0.5));
}

// Every figure of the run: samples in ms by key ("keystroke/3650"), memory in KB by key.
struct Results {
    // One sample per timed run under "operation/readings"; the "shell/" keys hold a single
    // difference of medians instead.
    QMap<QString, std::vector<double>> ms;
    QMap<QString, long long> kb;
    QMap<QString, QString> sqlScripts; // key -> script file, store copy in sqlStores
    QMap<QString, QString> sqlStores;
    // How many statements went into each key's script.
    QMap<QString, int> sqlStatements;
};

// The statements the program ran between two times, from the trace file.
QStringList statementsBetween(const QString& traceFile, Clock::time_point from, Clock::time_point to) {
    // A trace line is "<nanoseconds>\t<statement>"; the number is compared with from and to
    // counted from Clock's own epoch, and a line counts when it lies within [from, to].
    const auto ns = [](Clock::time_point t) {
        return std::chrono::duration_cast<std::chrono::nanoseconds>(t.time_since_epoch()).count();
    };
    QFile file(traceFile);
    QStringList result;
    if (!file.open(QIODevice::ReadOnly))
        return result;
    for (const QByteArray& line : file.readAll().split('\n')) {
        const int tab = int(line.indexOf('\t'));
        // Lines without a tab, or with one at the start, are skipped; an unreadable trace yields
        // no statements.
        if (tab <= 0)
            continue;
        const long long at = line.left(tab).toLongLong();
        if (at >= ns(from) && at <= ns(to))
            result << QString::fromUtf8(line.mid(tab + 1));
    }
    return result;
}

// Keeps the statements of an operation's first run as a script for the shell. When the program's
// SQL is being recorded, the statement the operation is about must be among them: a key that
// missed the field or a click that missed its button shows here.
void saveScript(Results& results, const QString& key, const QStringList& statements, const QString& storeCopy,
                const QString& expected = QString()) {
    // The check is skipped when nothing was recorded, as happens when start found no tracer
    // library and so set up no trace.
    if (!expected.isEmpty() && !statements.isEmpty()) {
        const QRegularExpression pattern(expected, QRegularExpression::CaseInsensitiveOption);
        expect(std::any_of(statements.begin(), statements.end(),
                           [&](const QString& statement) { return pattern.match(statement).hasMatch(); }),
               key + QStringLiteral(" ran no statement like ") + expected);
    }
    QString text;
    // A save that ends an edit commits the transaction its Edit began, before the timed part.
    const auto isCommit = [](const QString& statement) {
        return statement.trimmed().startsWith(QStringLiteral("COMMIT"), Qt::CaseInsensitive);
    };
    const auto isBegin = [](const QString& statement) {
        return statement.trimmed().startsWith(QStringLiteral("BEGIN"), Qt::CaseInsensitive);
    };
    // A COMMIT with no BEGIN before it gets a BEGIN added, so the shell runs a matching
    // transaction: [UPDATE, COMMIT] becomes "BEGIN; UPDATE; COMMIT".
    const auto firstCommit = std::find_if(statements.begin(), statements.end(), isCommit);
    if (firstCommit != statements.end() && std::find_if(statements.begin(), firstCommit, isBegin) == firstCommit)
        text += QStringLiteral("BEGIN;\n");
    text += SqlRecorder::script(statements);
    // Key "savenew/3650" becomes screen-savenew-3650.sql in the scratch directory, rewritten each
    // time that key's first run saves it.
    const QString path = bench::scratchDir() + QStringLiteral("/screen-%1.sql").arg(QString(key).replace(u'/', u'-'));
    QFile file(path);
    expect(file.open(QIODevice::WriteOnly | QIODevice::Truncate), QStringLiteral("cannot write ") + path);
    file.write(text.toUtf8());
    results.sqlScripts[key] = path;
    results.sqlStores[key] = storeCopy;
    results.sqlStatements[key] = int(statements.size());
}

// The program, started as a person starts it, on the benchmark's display.
class ProgramSession {
public:
    ProgramSession(XScreen& x, const QString& program, const QString& tracer)
        : m_x(x), m_program(program), m_tracer(tracer) {}
    ~ProgramSession() { stop(); }

    // Each session starts on a fresh copy of the year store, so the edits of earlier sessions
    // never carry over.
    void start(int readings) {
        m_readings = readings;
        bench::placeStore(bench::yearStore(readings));
        m_trace = bench::scratchDir() + QStringLiteral("/sql-trace-%1.txt").arg(readings);
        // The trace starts empty for each session, so statementsBetween reads only this session's
        // lines.
        QFile::remove(m_trace);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), bench::homeDir());
        m_x.addTo(environment);
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
        // SQL is recorded only when the tracer library sits beside the benchmark; without it every
        // script is empty and the expected-statement checks are skipped.
        if (QFileInfo::exists(m_tracer)) {
            environment.insert(QStringLiteral("LD_PRELOAD"), m_tracer);
            environment.insert(QStringLiteral("TIDEMARK_SQL_TRACE"), m_trace);
        }
        m_process.setProcessEnvironment(environment);
        // stdout and stderr both append to tidemark.log, whose tail main prints when a run fails.
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.setStandardOutputFile(bench::scratchDir() + QStringLiteral("/tidemark.log"), QIODevice::Append);
        const Clock::time_point started = Clock::now();
        m_process.start(m_program, {});
        expect(m_process.waitForStarted(10000), QStringLiteral("cannot start ") + m_program);
        Clock::time_point mapped;
        // Waits up to 30 s for a window titled exactly "Tidemark" to map, timed from before the
        // process start.
        m_main = m_x.waitForMap(QRegularExpression(QStringLiteral("^Tidemark$")), started, &mapped, 30000);
        int left = 0, top = 0, width = 0, height = 0;
        m_x.windowGeometry(m_main, &left, &top, &width, &height);
        // The content is laid out 867 wide and 750 high; any extra height is taken to be the menu
        // bar above it and added to every y in pointAt.
        expect(width == 867 && height >= 750, QStringLiteral("the main window is %1 x %2").arg(width).arg(height));
        m_menuBar = height - 750;
        // The list is filled after a short delay, and on the large store it takes a while.
        m_startedMs = msBetween(started, m_x.settle(started, 1200, MustPaintMs));
    }

    // Terminates, then kills after 10 s; once the process has ended this does nothing, so the
    // destructor's call after an explicit stop changes nothing.
    void stop() {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.terminate();
        if (!m_process.waitForFinished(10000)) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }

    // The process id as text, for the /proc paths.
    QString pid() const { return QString::number(m_process.processId()); }
    // From starting the process to the last repaint of its start: the window with the list filled.
    double startedMs() const { return m_startedMs; }
    QString trace() const { return m_trace; }
    XWindowId mainWindow() const { return m_main; }

    // The pointer to a point of the main window's content (the layout's coordinates).
    void pointAt(int left, int top) { m_x.moveTo(m_main, left, top + m_menuBar); }
    void clickAt(int left, int top) {
        pointAt(left, top);
        m_x.click();
    }
    // The editing button's four segments: 0 Delete, 1 New, 2 Undo, 3 Edit / Done.
    void pointAtSegment(int index) { pointAt(455 + 348 * (2 * index + 1) / 8, 20); }
    // Waits from now until QuietMs pass with no repaint, so the next timed step starts on a still
    // screen.
    Clock::time_point quiet() { return m_x.settle(Clock::now(), QuietMs); }
    // key("a", true) selects the field's text, as before BackSpace in the keystroke loop, so the
    // typed text replaces the whole value.
    void typeInto(int left, int top, const QString& text) {
        clickAt(left, top);
        m_x.key("a", true);
        m_x.type(text);
        quiet();
    }

    // Waits until the window has the keyboard focus.
    void waitForFocus(XWindowId window) {
        // Polls the X focus every 5 ms while pumping X events, for up to 20 s.
        const Clock::time_point deadline = Clock::now() + std::chrono::seconds(20);
        while (m_x.focus() != window) {
            expect(Clock::now() < deadline, QStringLiteral("a dialog did not take the focus"));
            m_x.pump(Clock::now() + std::chrono::milliseconds(5));
        }
    }

    // Answers the save dialog: the path typed as the name, then Return; the time of Return.
    Clock::time_point answerSaveDialog(XWindowId dialog, const QString& path) {
        // Typing before the dialog holds the focus would send the path to the main window.
        waitForFocus(dialog);
        m_x.key("a", true);
        m_x.type(path);
        quiet();
        return m_x.key("Return");
    }

private:
    XScreen& m_x;
    QString m_program, m_tracer, m_trace;
    QProcess m_process;
    XWindowId m_main = 0;
    // Window height beyond the 750-high layout, added to each y coordinate.
    int m_menuBar = 0;
    int m_readings = 0;
    double m_startedMs = 0;
};

void writeClearRefs(const QString& pid) {
    // "5" resets the peak resident size (VmHWM) to the present one.
    QFile file(QStringLiteral("/proc/%1/clear_refs").arg(pid));
    if (file.open(QIODevice::WriteOnly))
        file.write("5");
}

// The operations on one store, in one session of the program.
// One report run: the button under the pointer pressed, its save dialog answered with target,
// and the window that tells the report is done (named by finished) mapped and painted. The
// statements the program ran from the press to the dialog and from Save to the end are kept
// for the first run's shell script.
struct ReportRun {
    // pressed to dialogPainted is the dialog's own cost; saved to doneMapped and to donePainted is
    // the report's; the typing in between is not timed.
    Clock::time_point pressed, dialogMapped, dialogPainted, saved, doneMapped, donePainted;
    XWindowId done = 0;
};

ReportRun runReport(XScreen& x, ProgramSession& session, const QString& target, const QRegularExpression& finished,
                    int timeoutMs) {
    ReportRun run;
    // Clicks wherever the pointer stands; the caller has moved it onto the report's button and let
    // the hover settle.
    run.pressed = x.click();
    // Any window whose title starts with "Save" counts as the save dialog.
    const XWindowId dialog = x.waitForMap(QRegularExpression(QStringLiteral("^Save")), run.pressed, &run.dialogMapped);
    run.dialogPainted = x.settle(run.dialogMapped, QuietMs);
    run.saved = session.answerSaveDialog(dialog, target);
    // timeoutMs bounds the report itself: 120 s for the PDF, 60 s for the workbook.
    run.done = x.waitForMap(finished, run.saved, &run.doneMapped, timeoutMs);
    run.donePainted = x.settle(run.doneMapped, QuietMs);
    return run;
}

// Keeps the first run's statements as the shell's script, or a later run's times.
void recordReport(Results& results, const QString& key, const QString& mapKey, const QString& dialogKey, bool first,
                  const ReportRun& run, const ProgramSession& session, const QString& store) {
    // Run 0 is untimed: its statements become the shell script and its times are dropped; every
    // later run adds one sample to each of the three keys.
    if (first) {
        QStringList statements = statementsBetween(session.trace(), run.pressed, run.dialogMapped);
        statements += statementsBetween(session.trace(), run.saved, run.donePainted);
        // The report must have read the year's rows, or the press or the dialog went wrong.
        saveScript(results, key, statements, store, QStringLiteral("^SELECT \\* FROM Readings WHERE DateTime BETWEEN"));
    } else {
        results.ms[key].push_back(msBetween(run.saved, run.donePainted));
        results.ms[mapKey].push_back(msBetween(run.saved, run.doneMapped));
        results.ms[dialogKey].push_back(msBetween(run.pressed, run.dialogPainted));
    }
}

void measureProgram(XScreen& x, const QString& program, const QString& tracer, int readings, Results& results) {
    const QString n = QString::number(readings);
    log(QStringLiteral("program on %1 readings").arg(readings));
    // Start-up, a few times: the process started to the list shown.
    for (int i = 0, starts = runsFor(5, 5, readings); i <= starts; ++i) {
        ProgramSession first(x, program, tracer);
        first.start(readings);
        if (i > 0)
            results.ms[QStringLiteral("startup/") + n].push_back(first.startedMs());
        first.stop();
    }
    ProgramSession session(x, program, tracer);
    session.start(readings);
    // Memory with the list filled and nothing else done yet.
    results.kb[QStringLiteral("idle/") + n] = floors::residentKb(session.pid().toLatin1().constData());
    results.kb[QStringLiteral("idlepeak/") + n] = floors::peakResidentKb(session.pid().toLatin1().constData());

    // Copies the store as it stands for the shell: the program idle, or inside an edit whose
    // transaction has written nothing yet.
    const auto snapshot = [&](const QString& key) {
        const QString copy =
            bench::scratchDir() + QStringLiteral("/screen-%1.sqlite").arg(QString(key).replace(u'/', u'-'));
        bench::copyFile(bench::storePath(), copy);
        return copy;
    };

    // ---- search keystroke: "2" into the empty field, which every date matches
    {
        const QString key = QStringLiteral("keystroke/") + n;
        // Puts the focus in the search field before any key is timed.
        session.clickAt(190, 19);
        session.quiet();
        const int runs = runsFor(15, 9, readings);
        for (int i = 0; i <= runs; ++i) {
            const QString store = i == 0 ? snapshot(key) : QString();
            const Clock::time_point pressed = x.key("2");
            const Clock::time_point painted = x.settle(pressed, QuietMs, MustPaintMs);
            if (i == 0)
                saveScript(results, key, statementsBetween(session.trace(), pressed, painted), store,
                           QStringLiteral("LIKE .*'2%'"));
            else
                results.ms[key].push_back(msBetween(pressed, painted));
            // The field emptied lists every reading again: its echo and the list's repaint may be
            // far apart on the large store.
            x.key("a", true);
            x.key("BackSpace");
            // Waits for 1200 ms of quiet rather than QuietMs before the next key.
            x.settle(Clock::now(), 1200);
        }
    }

    // ---- the saves: New or Edit pressed, a value typed, Done timed. The first run keeps its
    // statements for the shell, which must include mustRun.
    const auto measureSave = [&](const QString& key, int startSegment, const std::function<QString(int)>& value,
                                 const QString& mustRun) {
        // Each of the runs + 1 passes makes a complete save; only the Done press and its repaints
        // are timed.
        const int runs = runsFor(11, 7, readings);
        for (int i = 0; i <= runs; ++i) {
            session.pointAtSegment(startSegment);
            x.click();
            session.quiet();
            // Types the value at the layout point (576, 315), then lets the screen settle.
            session.typeInto(576, 315, value(i));
            // The pointer moves onto Done and the hover repaint settles before the click, so the
            // hover is not timed.
            session.pointAtSegment(3);
            session.quiet();
            // The copy is taken mid-edit, before Done, so the script's statements apply to the
            // store as it stood at that moment.
            const QString store = i == 0 ? snapshot(key) : QString();
            const Clock::time_point pressed = x.click();
            const Clock::time_point painted = x.settle(pressed, QuietMs, MustPaintMs);
            if (i == 0)
                saveScript(results, key, statementsBetween(session.trace(), pressed, painted), store, mustRun);
            else
                results.ms[key].push_back(msBetween(pressed, painted));
        }
        return runs;
    };
    const int newRuns = measureSave(
        QStringLiteral("savenew/") + n, 1, [](int) { return QStringLiteral("123"); },
        QStringLiteral("^INSERT INTO Readings"));
    // Each of the newRuns + 1 New saves adds one reading, so 3,650 readings and 11 timed runs must
    // leave 3,662.
    const long long stored = bench::countReadings(bench::storePath());
    expect(stored == readings + newRuns + 1, QStringLiteral("%1 readings stored after the saves").arg(stored));
    // The values 130, 131, … change the reading on every pass, so each Done has something to
    // update.
    measureSave(
        QStringLiteral("saveedit/") + n, 3, [](int i) { return QString::number(130 + i); },
        QStringLiteral("^UPDATE Readings"));

    // ---- the period "1 year": every reading of the store
    session.clickAt(430, 643);
    // Lets the list refill with the whole year before the reports are run.
    session.quiet();

    // ---- PDF report of the year
    {
        const QString key = QStringLiteral("pdf/") + n;
        const int runs = runsFor(5, 3, readings);
        long long peak = 0;
        for (int i = 0; i <= runs; ++i) {
            // A file per run, removed first, so the size check sees only what this run wrote.
            const QString target = bench::scratchDir() + QStringLiteral("/report%1x%2.pdf").arg(readings).arg(i);
            QFile::remove(target);
            session.pointAt(638, 593);
            session.quiet();
            const QString store = i == 0 ? snapshot(key) : QString();
            // Resets VmHWM just before the press, so the peak read afterwards belongs to this
            // report.
            writeClearRefs(session.pid());
            const ReportRun run =
                runReport(x, session, target, QRegularExpression(QStringLiteral("^PDF View")), 120000);
            // The peak is the largest over every run, the untimed first one included.
            peak = std::max(peak, floors::peakResidentKb(session.pid().toLatin1().constData()));
            expect(QFileInfo(target).size() > 0, QStringLiteral("no PDF was written to ") + target);
            recordReport(results, key, QStringLiteral("pdfmap/") + n, QStringLiteral("pdfdialog/") + n, i == 0, run,
                         session, store);
            const XWindowId viewer = run.done;
            // The viewer is closed and the main window raised, so the next press lands on the main
            // window.
            x.requestClose(viewer);
            x.waitForUnmap(viewer);
            x.raise(session.mainWindow());
            session.quiet();
        }
        results.kb[QStringLiteral("pdfpeak/") + n] = peak;
        // Resident memory after every PDF run, to show what the reports left behind.
        results.kb[QStringLiteral("afterpdf/") + n] = floors::residentKb(session.pid().toLatin1().constData());
    }

    // ---- workbook of the year, to its completion message
    {
        const QString key = QStringLiteral("xlsx/") + n;
        const int runs = runsFor(7, 5, readings);
        for (int i = 0; i <= runs; ++i) {
            const QString target = bench::scratchDir() + QStringLiteral("/book%1x%2.xlsx").arg(readings).arg(i);
            QFile::remove(target);
            session.pointAt(638, 629);
            session.quiet();
            const QString store = i == 0 ? snapshot(key) : QString();
            // The completion message is matched by the title "Tidemark", the same title as the
            // main window.
            const ReportRun run =
                runReport(x, session, target, QRegularExpression(QStringLiteral("^Tidemark$")), 60000);
            expect(QFileInfo(target).size() > 0, QStringLiteral("no workbook was written to ") + target);
            recordReport(results, key, QStringLiteral("xlsxmap/") + n, QStringLiteral("xlsxdialog/") + n, i == 0, run,
                         session, store);
            const XWindowId box = run.done;
            // Return dismisses the message only once it holds the focus.
            session.waitForFocus(box);
            x.key("Return");
            x.waitForUnmap(box);
            session.quiet();
        }
    }
    session.stop();
}

// A bare QLineEdit echoing a key: what any Qt program pays for one keystroke on this screen.
void measureLineEdit(XScreen& x, const QString& self, Results& results) {
    log(QStringLiteral("line edit floor"));
    QProcess floor;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    x.addTo(environment);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    floor.setProcessEnvironment(environment);
    // The floor's output goes straight to this process's own channels.
    floor.setProcessChannelMode(QProcess::ForwardedChannels);
    const Clock::time_point started = Clock::now();
    floor.start(self, {QStringLiteral("--line-edit")});
    expect(floor.waitForStarted(10000), QStringLiteral("cannot start the line edit"));
    Clock::time_point mapped;
    const XWindowId window = x.waitForMap(QRegularExpression(QStringLiteral("^Line edit floor$")), started, &mapped);
    x.settle(mapped, QuietMs, MustPaintMs);
    // Clicks into the middle of the 300 × 30 field so that it takes the keys.
    x.moveTo(window, 150, 15);
    x.click();
    x.settle(Clock::now(), QuietMs);
    // 21 timed keys at scale 1, after one untimed; each key adds another "a" to the field.
    const int runs = runsFor(21, 21, bench::SmallStore);
    for (int i = 0; i <= runs; ++i) {
        const Clock::time_point pressed = x.key("a");
        const Clock::time_point painted = x.settle(pressed, QuietMs, MustPaintMs);
        if (i > 0)
            results.ms[QStringLiteral("lineedit")].push_back(msBetween(pressed, painted));
    }
    floor.terminate();
    floor.waitForFinished(5000);
}

// QPdfWriter and libxlsxwriter alone, each run a process of its own on the same store.
void measureFloors(const QString& self, int readings, Results& results) {
    const QString n = QString::number(readings);
    log(QStringLiteral("PDF and workbook floors on %1 readings").arg(readings));
    const QString store = bench::yearStore(readings);
    for (const QString& kind : {QStringLiteral("pdf"), QStringLiteral("xlsx")}) {
        const int runs = kind == QStringLiteral("pdf") ? runsFor(5, 3, readings) : runsFor(7, 5, readings);
        long long peak = 0;
        for (int i = 0; i <= runs; ++i) {
            QProcess floor;
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            // The offscreen platform lets the PDF floor draw with no display.
            environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
            floor.setProcessEnvironment(environment);
            const QString target = bench::scratchDir() + QStringLiteral("/floor.") + kind;
            QFile::remove(target);
            floor.start(self, {QStringLiteral("--%1-floor").arg(kind), store, target});
            // The floor must exit with 0 within 120 s, which it does only when it read rows and
            // closed its file.
            expect(floor.waitForFinished(120000) && floor.exitCode() == 0,
                   QStringLiteral("the %1 floor failed: ").arg(kind) +
                       QString::fromLocal8Bit(floor.readAllStandardError()));
            // The floor's stdout is "<ms> <kB>"; any other shape fails the run.
            const QList<QByteArray> figures = floor.readAllStandardOutput().trimmed().split(' ');
            expect(figures.size() == 2, QStringLiteral("the %1 floor gave no figures").arg(kind));
            // The first run is untimed here too, but its peak still counts.
            if (i > 0)
                results.ms[kind + QStringLiteral("floor/") + n].push_back(figures[0].toDouble());
            peak = std::max(peak, figures[1].toLongLong());
        }
        results.kb[kind + QStringLiteral("floorpeak/") + n] = peak;
    }
}

// The sqlite3 shell on the statements each operation ran: with the script minus without it,
// each run on a fresh copy of the store as the program had it.
void measureShell(Results& results) {
    // An empty script times the shell's own start and the store's open; subtracting its median
    // leaves the cost of the statements alone.
    log(QStringLiteral("sqlite3 shell"));
    const QString empty = bench::scratchDir() + QStringLiteral("/empty.sql");
    {
        QFile file(empty);
        expect(file.open(QIODevice::WriteOnly | QIODevice::Truncate), QStringLiteral("cannot write ") + empty);
    }
    const QString copy = bench::scratchDir() + QStringLiteral("/shell-store.sqlite");
    for (auto script = results.sqlScripts.cbegin(); script != results.sqlScripts.cend(); ++script) {
        std::vector<double> with, without;
        // Eleven pairs, each on a fresh copy, since a script's writes would change the store for
        // the next run.
        const int pairs = 11;
        try {
            for (int i = 0; i < pairs; ++i) {
                bench::copyFile(results.sqlStores[script.key()], copy);
                without.push_back(runSqlite3Shell(copy, empty));
                bench::copyFile(results.sqlStores[script.key()], copy);
                with.push_back(runSqlite3Shell(copy, script.value()));
            }
        } catch (const std::exception& error) {
            log(QString::fromLocal8Bit(error.what()));
            continue;
        }
        // Seconds to milliseconds, clamped at 0: medians of 0.012 s with the script and 0.010 s
        // without give 2 ms.
        results.ms[QStringLiteral("shell/") + script.key()] = {
            std::max(bench::median(with) - bench::median(without), 0.0) * 1000};
    }
}

QString fmt(double ms) {
    if (ms <= 0)
        return QStringLiteral("–");
    if (ms >= 1000)
        return QString::number(ms / 1000, 'f', 2) + QStringLiteral(" s");
    if (ms >= 100)
        return QString::number(ms, 'f', 0) + QStringLiteral(" ms");
    if (ms >= 10)
        return QString::number(ms, 'f', 1) + QStringLiteral(" ms");
    return QString::number(ms, 'f', 2) + QStringLiteral(" ms");
}

// One decimal below 10, none from 10 up: 3.47 gives "3.5×", 12.6 "13×"; a missing side gives "–".
QString ratio(double a, double b) {
    return a > 0 && b > 0 ? QString::number(a / b, 'f', a / b >= 10 ? 0 : 1) + QStringLiteral("×")
                          : QStringLiteral("–");
}

// For example, 153600 kB gives "150 MB"; zero or missing gives "–".
QString mb(long long kb) {
    return kb > 0 ? QString::number(double(kb) / 1024.0, 'f', 0) + QStringLiteral(" MB") : QStringLiteral("–");
}

// Builds the Markdown report: the timing table, the run counts, the memory table, the goals with
// their verdicts and every sample.
QString table(const Results& r, const QString& program, const QString& command) {
    const auto med = [&](const QString& key) { return bench::median(r.ms.value(key)); };
    const auto count = [&](const QString& key) { return int(r.ms.value(key).size()); };
    const QString s = QString::number(bench::SmallStore), l = QString::number(bench::LargeStore);
    QString out;
    // The multi-argument arg fills %1 to %6 in argument order, so %6 is the program file's
    // modification time.
    out += QStringLiteral("Program: `%1` (built %6). Run %2, %3, load average at the end %4. Command: `%5`.\n\n")
               .arg(
                   program, QDateTime::currentDateTimeUtc().toString(Qt::ISODate), QSysInfo::prettyProductName(),
                   [] {
                       QFile file(QStringLiteral("/proc/loadavg"));
                       return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()).section(u' ', 0, 2)
                                                             : QString();
                   }(),
                   command, QFileInfo(program).lastModified().toUTC().toString(Qt::ISODate));
    out += QStringLiteral(
        "| Operation (on screen, median) | 3,650 | 35,000 | Growth | sqlite3 shell, same SQL: 3,650 (35,000) "
        "| Ratio to the shell, 3,650 | Floor, 3,650 (35,000) | Ratio to the floor, 3,650 (35,000) |\n");
    out += QStringLiteral("|---|---:|---:|---:|---:|---:|---|---:|\n");
    struct Line {
        QString title, key, shellKey, floorKey, floorName;
        // Whether the floor has its own figure per store size; otherwise the single "lineedit"
        // figure serves both.
        bool largeFloor;
    };
    const QList<Line> lines = {
        {QStringLiteral("Start-up: the process started to the filled list shown"), QStringLiteral("startup"), QString(),
         QString(), QString(), false},
        {QStringLiteral("Search keystroke, every reading listed (key to last repaint)"), QStringLiteral("keystroke"),
         QStringLiteral("keystroke"), QStringLiteral("lineedit"), QStringLiteral("bare Qt line edit echoing a key"),
         false},
        {QStringLiteral("Save of a new reading (Done to last repaint)"), QStringLiteral("savenew"),
         QStringLiteral("savenew"), QString(), QString(), false},
        {QStringLiteral("Save of an edited reading (Done to last repaint)"), QStringLiteral("saveedit"),
         QStringLiteral("saveedit"), QString(), QString(), false},
        {QStringLiteral("PDF report of a year: Save pressed to viewer shown (last repaint)"), QStringLiteral("pdf"),
         QStringLiteral("pdf"), QStringLiteral("pdffloor"), QStringLiteral("QPdfWriter alone, same rows"), true},
        {QStringLiteral("  the same, to the viewer window's map"), QStringLiteral("pdfmap"), QString(),
         QStringLiteral("pdffloor"), QStringLiteral("QPdfWriter alone"), true},
        {QStringLiteral("  Report To PDF pressed to the save dialog shown"), QStringLiteral("pdfdialog"), QString(),
         QString(), QString(), false},
        {QStringLiteral("Workbook of a year: Save pressed to completion message shown"), QStringLiteral("xlsx"),
         QStringLiteral("xlsx"), QStringLiteral("xlsxfloor"), QStringLiteral("libxlsxwriter alone, same cells"), true},
        {QStringLiteral("  Export To Excel pressed to the save dialog shown"), QStringLiteral("xlsxdialog"), QString(),
         QString(), QString(), false},
    };
    for (const Line& line : lines) {
        // Keys are "operation/3650" and "operation/35000"; a key with no samples formats as "–".
        const double small = med(line.key + u'/' + s), large = med(line.key + u'/' + l);
        QString shell = QStringLiteral("–"), shellRatio = QStringLiteral("–");
        if (!line.shellKey.isEmpty()) {
            const double shellSmall = med(QStringLiteral("shell/") + line.shellKey + u'/' + s);
            const double shellLarge = med(QStringLiteral("shell/") + line.shellKey + u'/' + l);
            shell = fmt(shellSmall) + QStringLiteral(" (") + fmt(shellLarge) + QStringLiteral(")");
            // The shell ratio is given for the small store only, as its column's heading says.
            shellRatio = ratio(small, shellSmall);
        }
        QString floor = QStringLiteral("–"), floorRatio = QStringLiteral("–");
        if (!line.floorKey.isEmpty()) {
            // A floor of one size is read without a size suffix and stands for both stores.
            const double floorSmall = med(line.largeFloor ? line.floorKey + u'/' + s : line.floorKey);
            const double floorLarge = line.largeFloor ? med(line.floorKey + u'/' + l) : floorSmall;
            floor = line.floorName + QStringLiteral(": ") + fmt(floorSmall) +
                    (line.largeFloor ? QStringLiteral(" (") + fmt(floorLarge) + QStringLiteral(")") : QString());
            floorRatio =
                ratio(small, floorSmall) + QStringLiteral(" (") + ratio(large, floorLarge) + QStringLiteral(")");
        }
        // Growth is the large median over the small one, compared with 9.59, the ratio of the two
        // store sizes.
        out += QStringLiteral("| %1 | %2 | %3 | %4 | %5 | %6 | %7 | %8 |\n")
                   .arg(line.title, fmt(small), fmt(large),
                        small > 0 && large > 0 ? QString::number(large / small, 'f', 2) : QStringLiteral("–"), shell,
                        shellRatio, floor, floorRatio);
    }
    // The counts are the samples per key, so the untimed first run of each operation is not among
    // them.
    out +=
        QStringLiteral("\nRuns behind each median (3,650 / 35,000), after one untimed run: keystroke %1 / %2, saves "
                       "%3 / %4, PDF %5 / %6, workbook %7 / %8, line edit %9, start-up %10 / %11. 35,000 readings are "
                       "9.59 times 3,650: a "
                       "growth of 9.59 or less is linear or better.\n\n")
            .arg(count(QStringLiteral("keystroke/") + s))
            .arg(count(QStringLiteral("keystroke/") + l))
            .arg(count(QStringLiteral("savenew/") + s))
            .arg(count(QStringLiteral("savenew/") + l))
            .arg(count(QStringLiteral("pdf/") + s))
            .arg(count(QStringLiteral("pdf/") + l))
            .arg(count(QStringLiteral("xlsx/") + s))
            .arg(count(QStringLiteral("xlsx/") + l))
            .arg(count(QStringLiteral("lineedit")))
            .arg(count(QStringLiteral("startup/") + s))
            .arg(count(QStringLiteral("startup/") + l));
    out += QStringLiteral("| Memory (resident, from /proc) | 3,650 | 35,000 |\n|---|---:|---:|\n");
    const auto memLine = [&](const QString& title, const QString& key) {
        out += QStringLiteral("| %1 | %2 | %3 |\n")
                   .arg(title, mb(r.kb.value(key + u'/' + s)), mb(r.kb.value(key + u'/' + l)));
    };
    memLine(QStringLiteral("The program idle, list filled (VmRSS)"), QStringLiteral("idle"));
    memLine(QStringLiteral("The program's peak from its start to then (VmHWM)"), QStringLiteral("idlepeak"));
    memLine(QStringLiteral("The program's peak during the year's PDF (VmHWM, reset before each report)"),
            QStringLiteral("pdfpeak"));
    memLine(QStringLiteral("The program after the PDF reports (VmRSS)"), QStringLiteral("afterpdf"));
    memLine(QStringLiteral("QPdfWriter alone, peak of its process (VmHWM)"), QStringLiteral("pdffloorpeak"));
    memLine(QStringLiteral("libxlsxwriter alone, peak of its process (VmHWM)"), QStringLiteral("xlsxfloorpeak"));
    out += QStringLiteral("\n| Goal (on screen, median) | Measured | Met |\n|---|---:|---|\n");
    // Each goal gets one row with its measured figure and a yes or no.
    const auto goal = [&](const QString& title, const QString& measured, bool met) {
        out += QStringLiteral("| %1 | %2 | %3 |\n")
                   .arg(title, measured, met ? QStringLiteral("yes") : QStringLiteral("no"));
    };
    const double key = med(QStringLiteral("keystroke/") + s), keyLarge = med(QStringLiteral("keystroke/") + l);
    const double keyShell = med(QStringLiteral("shell/keystroke/") + s);
    goal(QStringLiteral("Search keystroke, every reading listed, < 8 ms at 3,650"), fmt(key), key < 8);
    goal(QStringLiteral("… and ≤ 2.5× the sqlite3 shell on the same statements"), ratio(key, keyShell),
         key <= 2.5 * keyShell);
    goal(QStringLiteral("… and < 33 ms at 35,000"), fmt(keyLarge), keyLarge < 33);
    for (const QString& size : {s, l}) {
        const double saveNew = med(QStringLiteral("savenew/") + size),
                     saveEdit = med(QStringLiteral("saveedit/") + size);
        goal(QStringLiteral("Save of a new / an edited reading < 8 ms at %1")
                 .arg(size == s ? QStringLiteral("3,650") : QStringLiteral("35,000")),
             fmt(saveNew) + QStringLiteral(" / ") + fmt(saveEdit), saveNew < 8 && saveEdit < 8);
    }
    for (const QString& size : {s, l}) {
        const double pdf = med(QStringLiteral("pdf/") + size), floor = med(QStringLiteral("pdffloor/") + size);
        goal(QStringLiteral("PDF of a year no slower than QPdfWriter alone, %1")
                 .arg(size == s ? QStringLiteral("3,650") : QStringLiteral("35,000")),
             ratio(pdf, floor), pdf > 0 && pdf <= floor);
    }
    // Both figures come from the large store: the PDF peak against the program idle with its list
    // filled.
    const long long peak = r.kb.value(QStringLiteral("pdfpeak/") + l), idle = r.kb.value(QStringLiteral("idle/") + l);
    goal(QStringLiteral("Peak memory during the year's PDF at 35,000 ≤ 2× the idle program's"),
         mb(peak) + QStringLiteral(" vs ") + mb(idle) + QStringLiteral(" (") + ratio(double(peak), double(idle)) +
             QStringLiteral(")"),
         peak > 0 && peak <= 2 * idle);
    const double book = med(QStringLiteral("xlsx/") + s), bookFloor = med(QStringLiteral("xlsxfloor/") + s);
    goal(QStringLiteral("Workbook of a year ≤ 1.3× libxlsxwriter alone, 3,650"), ratio(book, bookFloor),
         book > 0 && book <= 1.3 * bookFloor);
    const double startup = med(QStringLiteral("startup/") + l);
    goal(QStringLiteral("Start-up to a filled list < 250 ms at 35,000"), fmt(startup), startup > 0 && startup < 250);
    QStringList steep;
    // An operation counts as steeper when it has a small-store figure and its growth exceeds 9.59.
    for (const Line& line : lines) {
        const double small = med(line.key + u'/' + s), large = med(line.key + u'/' + l);
        if (small > 0 && large / small > 9.59)
            steep << line.title.trimmed();
    }
    goal(QStringLiteral("Every figure linear or better to 35,000 (growth ≤ 9.59)"),
         steep.isEmpty() ? QStringLiteral("all") : QStringLiteral("steeper: ") + steep.join(QStringLiteral("; ")),
         steep.isEmpty());
    out += QStringLiteral("\nEvery run's figures (ms):\n\n");
    // QMap yields its keys in sorted order, so the raw samples come out grouped by operation.
    for (auto it = r.ms.cbegin(); it != r.ms.cend(); ++it) {
        QStringList values;
        for (const double v : it.value())
            values << QString::number(v, 'f', 1);
        out += QStringLiteral("- %1: %2\n").arg(it.key(), values.join(QStringLiteral(", ")));
    }
    return out;
}

} // namespace

int main(int argc, char** argv) {
    // The child modes are handled before any application object exists, because each makes its own
    // (QApplication for the line edit, QGuiApplication for the PDF floor) and Qt allows only one.
    if (argc > 1 && std::strcmp(argv[1], "--line-edit") == 0)
        return floors::lineEditMain(argc, argv);
    if (argc > 3 && std::strcmp(argv[1], "--pdf-floor") == 0)
        return floors::pdfMain(argc, argv, argv[2], argv[3]);
    if (argc > 3 && std::strcmp(argv[1], "--xlsx-floor") == 0)
        return floors::workbookMain(argv[2], argv[3]);

    QCoreApplication application(argc, argv);
    QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/Tidemark");
    QString output;
    // The arguments as the report shows them: those of the script's user.
    QString shown;
    // Any argument other than --program and --output, or either of them without a value, prints
    // the usage and exits with 2.
    QStringList arguments = QCoreApplication::arguments().mid(1);
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        // --program appears in the report as typed but is used as an absolute path.
        if (arguments[i] == QStringLiteral("--program") && i + 1 < arguments.size()) {
            shown += QStringLiteral(" --program ") + arguments[i + 1];
            program = QFileInfo(arguments[++i]).absoluteFilePath();
        } else if (arguments[i] == QStringLiteral("--output") && i + 1 < arguments.size()) {
            output = arguments[++i];
        } else {
            std::cerr << "usage: tidemark_screenbench [--program PATH] [--output FILE]\n";
            return 2;
        }
    }
    const QString self = QCoreApplication::applicationFilePath();
    // The SQL tracer is looked for beside this program; when it is absent, no statements are
    // recorded.
    const QString tracer = QCoreApplication::applicationDirPath() + QStringLiteral("/libtidemark_sqltrace.so");
    try {
        bench::setUpHome();
        log(QStringLiteral("making the stores"));
        // Both stores are made before the display is opened and before any timing starts.
        bench::yearStore(bench::SmallStore);
        bench::yearStore(bench::LargeStore);
        XScreen x;
        // An empty display name means the X server could not be had; why() gives the reason.
        expect(!x.display().isEmpty(), x.why());
        Results results;
        // The shell runs last because it replays the scripts and store copies that measureProgram
        // saved.
        measureLineEdit(x, self, results);
        for (const int readings : {bench::SmallStore, bench::LargeStore})
            measureProgram(x, program, tracer, readings, results);
        for (const int readings : {bench::SmallStore, bench::LargeStore})
            measureFloors(self, readings, results);
        measureShell(results);
        const QString text = table(results, program, QStringLiteral("scripts/bench-screen") + shown);
        std::cout << text.toStdString() << std::flush;
        // The file given by --output receives the same text as stdout.
        if (!output.isEmpty()) {
            QFile file(output);
            if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
                file.write(text.toUtf8());
        }
    } catch (const std::exception& error) {
        std::cerr << "tidemark_screenbench: " << error.what() << '\n';
        // What the program said, for a run that went wrong.
        QFile log(bench::scratchDir() + QStringLiteral("/tidemark.log"));
        // Only the last 4000 bytes of the program's log are shown.
        if (log.open(QIODevice::ReadOnly) && log.size() > 0)
            std::cerr << "The program's output:\n" << log.readAll().right(4000).toStdString() << '\n';
        return 1;
    }
    return 0;
}
