// Start-up time: process start to the first frame of the app's window, against
// a minimal Qt Quick window on the same machine, in one run. The peer is a program
// of its own (startup_peer.cpp) linked with Qt Quick only, so it loads no more
// libraries than a bare Qt Quick program does.
//
//   ./build/bench/bench_startup [runs]      (default 10 runs of each)
//
// Each run starts a fresh process that prints "first-frame" once its window has
// shown its first frame and then quits; the time is taken from QProcess::start
// to that line. The app runs with an empty data directory and no server, which
// is what a doctor's phone does on its first start.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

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
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 10;
    QList<double> appTimes, minimalTimes, textTimes;
    for (int i = 0; i < runs; ++i) {
        QTemporaryDir dataDir;
        appTimes << timeToFirstFrame(QStringLiteral(TSR_APP_BIN),
                                     {QStringLiteral("--data-dir"), dataDir.path(), QStringLiteral("--server"),
                                      QStringLiteral("http://127.0.0.1:9")});
        minimalTimes << timeToFirstFrame(QStringLiteral(TSR_PEER_BIN), {});
        textTimes << timeToFirstFrame(QStringLiteral(TSR_PEER_BIN), {QStringLiteral("--text")});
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
