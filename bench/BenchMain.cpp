// The benchmark program. Headless (offscreen unless QT_QPA_PLATFORM says otherwise), with HOME
// at a temporary folder, every dialog answered by the scripted responder. Run it through
// scripts/bench, which also writes the report.
#include "BenchEnv.h"
#include "BenchUi.h"
#include "Scenario.h"
#include "SqlRecorder.h"
#include "StartupChild.h"

#include "app/Startup.h"

#include "platform/ui/ScriptedDialogResponder.h"

#include <QApplication>
#include <QFile>
#include <benchmark/benchmark.h>
#include <cstring>
#include <exception>
#include <iostream>
#include <sqlite3.h>

namespace {

QString cpuModel() {
    QFile file(QStringLiteral("/proc/cpuinfo"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (line.startsWith("model name")) {
            const int colon = int(line.indexOf(':'));
            return QString::fromUtf8(line.mid(colon + 1)).trimmed();
        }
    }
    return {};
}

// The offscreen platform warns at every window it cannot raise; nothing else is dropped.
QtMessageHandler standardHandler = nullptr;

void quietRaise(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtWarningMsg && message.contains(QStringLiteral("does not support raise()")))
        return;
    if (standardHandler)
        standardHandler(type, context, message);
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // As the program's main() does.
    prepareProcess();
    if (argc > 1 && std::strcmp(argv[1], "--startup-child") == 0)
        return startupChildMain(argc, argv);

    try {
        bench::setUpHome();
        SqlRecorder::install();
    } catch (const std::exception& error) {
        std::cerr << error.what() << '\n';
        return 1;
    }
    QApplication application(argc, argv);
    standardHandler = qInstallMessageHandler(quietRaise);
    platform::ScriptedDialogResponder responder;
    platform::ScopedResponder scoped(responder);
    bench::setResponder(&responder);

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::AddCustomContext("cpu_model", cpuModel().toStdString());
    benchmark::AddCustomContext("sqlite_library", sqlite3_libversion());
    benchmark::AddCustomContext("qt", qVersion());
    registerBenchmarks();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
