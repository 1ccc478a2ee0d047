// The picture upload against the command-line JPEG tools, on one generated
// 4000 × 3000 photo, in one run:
//
//   ./build/bench/bench_picture_upload [runs]      (default 9 runs of each)
//
// Ours: the upload pipeline's preparation (decode straight to the sent size,
// fit, flatten, encode baseline JPEG q80) gives 720 × 540. The tools:
// `djpeg -scale 1/4 | cjpeg -quality 80` gives 1000 × 750 from the same file
// (their nearest DCT scale; they do no fitting). Each run of ours is timed
// inside a child process of this program, so its peak RSS is its own; each
// run of the tools is timed from the fork of the pair to the end of both, and
// their peaks are read at the exit of each (traced, as a child's resource usage
// would count the forking parent's pages too). The goal is a
// median at most 1.3 times the tools'.
#include "static/net/PictureUpload.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <QHash>
#include <algorithm>
#include <cstdio>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr double GOAL_RATIO = 1.3;

// A photo-like picture: smooth gradients under fine noise, so the encoder has real work.
QByteArray makePhoto()
{
    QImage photo(4000, 3000, QImage::Format_RGB32);
    QRandomGenerator noise(42);
    for (int y = 0; y < photo.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(photo.scanLine(y));
        for (int x = 0; x < photo.width(); ++x) {
            const int n = int(noise.bounded(24));
            line[x] = qRgb((x * 255 / 4000 + n) & 0xff, (y * 255 / 3000 + n) & 0xff, ((x + y) / 28 + n) & 0xff);
        }
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(92);
    writer.write(photo);
    return bytes;
}

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values[values.size() / 2];
}

// A line of /proc/PID/status ("VmHWM", "VmRSS") in KiB, or -1.
long statusKiB(const QString& pid, const QByteArray& key)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(key + ':'))
            return line.mid(key.size() + 1).trimmed().split(' ').value(0).toLong();
    return -1;
}

// Starts the peak resident size afresh from what is resident now, so that the
// libraries' start-up does not hide the work that follows.
void resetPeak()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

// Child mode: prints one line per run in milliseconds, then "peak KIB BASE_KIB SIZE".
int runOurs(const QString& file, int runs)
{
    resetPeak();
    const long base = statusKiB(QStringLiteral("self"), "VmRSS");
    QSize sent;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer clock;
        clock.start();
        const QByteArray jpeg = PictureUpload::prepare(file);
        const double ms = clock.nsecsElapsed() / 1e6;
        if (jpeg.isEmpty())
            return 1;
        sent = QImage::fromData(jpeg).size();
        std::printf("%.3f\n", ms);
    }
    std::printf("peak %ld %ld %dx%d\n", statusKiB(QStringLiteral("self"), "VmHWM"), base, sent.width(), sent.height());
    return 0;
}

struct ToolRun {
    double ms = -1;
    long djpegKiB = 0;
    long cjpegKiB = 0;
};

// Starts `argv` with stdin and stdout as given, traced so that it stops once
// after its exec and once at its exit (where its peak is read).
pid_t spawnTraced(const char* const argv[], int in, int out, int unused)
{
    const pid_t pid = fork();
    if (pid == 0) {
        if (in >= 0)
            dup2(in, STDIN_FILENO);
        if (out >= 0)
            dup2(out, STDOUT_FILENO);
        close(unused);
        close(in == -1 ? out : in);
        ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
        execvp(argv[0], const_cast<char* const*>(argv));
        _exit(127);
    }
    return pid;
}

// Follows the traced children to their ends; returns whether both exited with 0.
bool followToExit(const QList<pid_t>& pids, QHash<pid_t, long>& peaks)
{
    QList<pid_t> running = pids;
    bool ok = true;
    while (!running.isEmpty()) {
        int status = 0;
        const pid_t pid = waitpid(-1, &status, 0);
        if (pid < 0)
            return false;
        if (WIFEXITED(status) || WIFSIGNALED(status)) {
            ok = ok && WIFEXITED(status) && WEXITSTATUS(status) == 0;
            running.removeAll(pid);
            continue;
        }
        if (!WIFSTOPPED(status))
            continue;
        int forward = 0;
        if (status >> 8 == (SIGTRAP | (PTRACE_EVENT_EXIT << 8)))
            peaks[pid] = statusKiB(QString::number(pid), "VmHWM");
        else if (WSTOPSIG(status) == SIGTRAP && !peaks.contains(-pid))
            ptrace(PTRACE_SETOPTIONS, pid, nullptr, reinterpret_cast<void*>(PTRACE_O_TRACEEXIT)),
                peaks[-pid] = 0; // the stop after exec
        else
            forward = WSTOPSIG(status);
        ptrace(PTRACE_CONT, pid, nullptr, reinterpret_cast<void*>(qintptr(forward)));
    }
    return ok;
}

ToolRun runTools(const QString& file, const QString& out)
{
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        return {};
    const QByteArray in = QFile::encodeName(file);
    const QByteArray to = QFile::encodeName(out);
    const char* const decode[] = {"djpeg", "-scale", "1/4", in.constData(), nullptr};
    const char* const encode[] = {"cjpeg", "-quality", "80", "-outfile", to.constData(), nullptr};
    QElapsedTimer clock;
    clock.start();
    const pid_t decoder = spawnTraced(decode, -1, pipeFds[1], pipeFds[0]);
    const pid_t encoder = spawnTraced(encode, pipeFds[0], -1, pipeFds[1]);
    close(pipeFds[0]);
    close(pipeFds[1]);
    QHash<pid_t, long> peaks;
    const bool ok = decoder > 0 && encoder > 0 && followToExit({decoder, encoder}, peaks);
    ToolRun run;
    if (ok)
        run.ms = clock.nsecsElapsed() / 1e6;
    run.djpegKiB = peaks.value(decoder);
    run.cjpegKiB = peaks.value(encoder);
    return run;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc >= 4 && QByteArray(argv[1]) == "--ours") {
        QCoreApplication app(argc, argv);
        return runOurs(QString::fromLocal8Bit(argv[2]), std::max(1, QByteArray(argv[3]).toInt()));
    }
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 9;

    QTemporaryDir dir;
    const QString photo = dir.filePath(QStringLiteral("photo.jpg"));
    {
        QFile file(photo);
        if (!file.open(QIODevice::WriteOnly) || file.write(makePhoto()) <= 0) {
            std::fprintf(stderr, "cannot write the test photo\n");
            return 1;
        }
    }

    QProcess ours;
    ours.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--ours"), photo, QString::number(runs)});
    ours.waitForFinished(600000);
    QList<double> ourTimes;
    QStringList peak;
    for (const QByteArray& line : ours.readAllStandardOutput().split('\n')) {
        if (line.startsWith("peak "))
            peak = QString::fromLatin1(line).split(QLatin1Char(' '));
        else if (!line.isEmpty())
            ourTimes.append(line.toDouble());
    }
    if (ours.exitCode() != 0 || ourTimes.size() != runs || peak.size() != 4) {
        std::fprintf(stderr, "our pipeline failed on the photo\n");
        return 1;
    }

    QList<double> toolTimes;
    long djpegPeak = 0, cjpegPeak = 0;
    const QString toolOut = dir.filePath(QStringLiteral("tools.jpg"));
    for (int i = 0; i < runs; ++i) {
        const ToolRun run = runTools(photo, toolOut);
        if (run.ms < 0) {
            std::fprintf(stderr, "djpeg | cjpeg failed (package libjpeg-turbo-progs)\n");
            return 1;
        }
        toolTimes.append(run.ms);
        djpegPeak = std::max(djpegPeak, run.djpegKiB);
        cjpegPeak = std::max(cjpegPeak, run.cjpegKiB);
    }

    const double ourMedian = median(ourTimes);
    const double toolMedian = median(toolTimes);
    const double ratio = ourMedian / toolMedian;
    std::printf("4000x3000 JPEG (%lld bytes), %d runs each\n", QFile(photo).size(), runs);
    std::printf("ours  (decode to size, fit, q80) -> %s: median %.1f ms, peak RSS %s KiB (%s KiB resident "
                "before the first run)\n",
                qPrintable(peak[3]), ourMedian, qPrintable(peak[1]), qPrintable(peak[2]));
    std::printf("tools (djpeg -scale 1/4 | cjpeg -quality 80) -> %dx%d: median %.1f ms, peak RSS djpeg %ld KiB + "
                "cjpeg %ld KiB\n",
                QImage(toolOut).width(), QImage(toolOut).height(), toolMedian, djpegPeak, cjpegPeak);
    std::printf("ratio %.2f (goal <= %.1f): %s\n", ratio, GOAL_RATIO, ratio <= GOAL_RATIO ? "met" : "MISSED");
    return 0;
}
