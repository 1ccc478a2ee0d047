// Start-up time: process start to the first frame of the app's window, against
// a minimal Qt Quick window on the same machine, in one run.
//
//   ./build/bench/bench_startup [runs]      (default 10 runs of each)
//
// Each run starts a fresh process that prints "first-frame" once its window has
// shown its first frame and then quits; the time is taken from QProcess::start
// to that line. The app runs with an empty data directory and no server, which
// is what a doctor's phone does on its first start.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace {

// The bare window, or (withText) the same window showing one line of Chinese
// text: the first text laid out pays for the font database, which any screen
// with words pays too.
int runMinimalWindow(int argc, char** argv, bool withText)
{
    QGuiApplication app(argc, argv);
    QQuickWindow window;
    window.resize(450, 800);
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData(withText ? "import QtQuick\nRectangle { width: 450; height: 800; color: \"#1f8f8a\"; "
                                 "Text { text: \"Tessara诊所 Version 1.1.4\"; font.pixelSize: 30 } }"
                               : "import QtQuick\nRectangle { width: 450; height: 800; color: \"#1f8f8a\" }",
                      QUrl());
    auto* item = qobject_cast<QQuickItem*>(component.create());
    item->setParentItem(window.contentItem());
    QObject::connect(&window, &QQuickWindow::frameSwapped, &app, [] {
        std::puts("first-frame");
        std::fflush(stdout);
        QCoreApplication::exit(0);
    });
    window.show();
    return app.exec();
}

// Milliseconds from start to the "first-frame" line, or -1.
double timeToFirstFrame(const QString& program, const QStringList& args)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TSR_EXIT_ON_FIRST_FRAME"), QStringLiteral("1"));
    process.setProcessEnvironment(env);
    QElapsedTimer clock;
    clock.start();
    process.start(program, args);
    while (process.waitForReadyRead(20000)) {
        if (process.readAll().contains("first-frame")) {
            const double ms = clock.nsecsElapsed() / 1e6;
            process.waitForFinished(10000);
            return ms;
        }
    }
    process.kill();
    process.waitForFinished();
    return -1;
}

double percentile(QList<double> v, double p)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v[std::min<qsizetype>(v.size() - 1, qsizetype(p * (v.size() - 1) + 0.5))];
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && QByteArray(argv[1]) == "--minimal")
        return runMinimalWindow(argc, argv, false);
    if (argc > 1 && QByteArray(argv[1]) == "--minimal-text")
        return runMinimalWindow(argc, argv, true);

    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 10;
    QList<double> appTimes, minimalTimes, textTimes;
    for (int i = 0; i < runs; ++i) {
        QTemporaryDir dataDir;
        appTimes << timeToFirstFrame(QStringLiteral(TSR_APP_BIN),
                                     {QStringLiteral("--data-dir"), dataDir.path(), QStringLiteral("--server"),
                                      QStringLiteral("http://127.0.0.1:9")});
        minimalTimes << timeToFirstFrame(QCoreApplication::applicationFilePath(), {QStringLiteral("--minimal")});
        textTimes << timeToFirstFrame(QCoreApplication::applicationFilePath(), {QStringLiteral("--minimal-text")});
    }
    if (appTimes.contains(-1) || minimalTimes.contains(-1) || textTimes.contains(-1)) {
        std::fprintf(stderr, "a process did not show its first frame\n");
        return 1;
    }
    const double appMedian = percentile(appTimes, 0.5);
    const double minimalMedian = percentile(minimalTimes, 0.5);
    std::printf("runs: %d each\n", runs);
    std::printf("tessara-doctor  first frame: median %.1f ms  (p90 %.1f ms)\n", appMedian, percentile(appTimes, 0.9));
    std::printf("minimal window  first frame: median %.1f ms  (p90 %.1f ms)\n", minimalMedian,
                percentile(minimalTimes, 0.9));
    const double textMedian = percentile(textTimes, 0.5);
    std::printf("minimal + one text line: median %.1f ms  (p90 %.1f ms)\n", textMedian, percentile(textTimes, 0.9));
    std::printf("ratio (app / minimal, medians): %.2f  (goal: at most 1.2)\n", appMedian / minimalMedian);
    std::printf("ratio (app / minimal with text, medians): %.2f\n", appMedian / textMedian);
    return 0;
}
