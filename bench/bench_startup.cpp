// Start-up cost of the application: time from process start to the first painted frame of the
// main tab page, and resident memory at idle, each against a bare Qt Widgets window measured in
// the same run. Run by hand (QT_QPA_PLATFORM=offscreen or under Xvfb): bench_startup [runs]

#include "AppDelegate.h"
#include "BenchRow.h"
#include "MainWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace {

// The benchmark starts its own executable with one of these two arguments, and main uses them to
// tell a child from the driver.
const QString kChildApp = QStringLiteral("--child-app");
const QString kChildBare = QStringLiteral("--child-bare");
constexpr int kIdleMs = 1500;
constexpr int kDefaultRuns = 5;

// This clock is common to all processes of the machine and does not jump when the date is set, so
// a child's reading can be subtracted from the driver's.
qint64 monotonicNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

// The value in kB, or -1 if the status file cannot be opened or has no such line.
qint64 residentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    return -1;
}

// Reports the first paint of a widget of `className`, then the memory after a quiet spell.
class FirstPaintProbe : public QObject {
public:
    // Keeps the pointer and not a copy, so the name must outlive the probe; the string literals
    // passed by runChild do.
    explicit FirstPaintProbe(const char *className) : m_className(className) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // A zero time means nothing has been seen yet, so only the first matching paint is taken.
        // The test accepts subclasses too.
        if (m_paintedAt == 0 && event->type() == QEvent::Paint && watched->inherits(m_className)) {
            // The filter runs ahead of the widget's own handler, so this is the moment the paint
            // event arrives.
            m_paintedAt = monotonicNs();
            // Memory is read only after 1500 ms of further running. The two numbers, paint time
            // first, are the format that measure() splits, and quitting then ends the child's
            // event loop.
            QTimer::singleShot(kIdleMs, qApp, [this]() {
                std::printf("%lld %lld\n", static_cast<long long>(m_paintedAt), static_cast<long long>(residentKb()));
                std::fflush(stdout);
                qApp->quit();
            });
        }
        return false;
    }

private:
    const char *m_className;
    qint64 m_paintedAt = 0;
};

int runChild(int argc, char *argv[], bool app)
{
    QApplication application(argc, argv);
    FirstPaintProbe probe(app ? "core::TabPage" : "QWidget");
    // Installed on the application, the filter sees the events of every object in it. It has to be
    // in place before a window is made, or the first paint could be missed.
    application.installEventFilter(&probe);
    if (!app) {
        QWidget window;
        window.resize(1251, 834);
        window.show();
        return application.exec();
    }
    host::AppDelegate::configure(application);
    host::MainWindow window;
    window.awakeFromNib();
    return application.exec();
}

struct Sample {
    double firstPaintMs;
    double residentMb;
};

// Runs one child to its end and turns its line into milliseconds and MB. Both values are -1 if the
// output is not exactly two fields, for instance when the child could not start.
Sample measure(const QString &mode, const QProcessEnvironment &environment)
{
    QProcess child;
    child.setProcessEnvironment(environment);
    // Read before the process is started, so creating it and loading its libraries count towards
    // the first paint.
    const qint64 startedAt = monotonicNs();
    child.start(QCoreApplication::applicationFilePath(), {mode});
    child.waitForFinished(60000);
    const QList<QByteArray> fields = child.readAllStandardOutput().trimmed().split(' ');
    if (fields.size() != 2)
        return {-1, -1};
    // A child started at 5,000,000,000 ns and painted at 5,350,000,000 ns gives 350 ms; 51200 kB
    // gives 50 MB.
    return {double(fields[0].toLongLong() - startedAt) / 1e6, double(fields[1].toLongLong()) / 1024.0};
}

// Sorts its own copy. Five values give the third smallest, an even count the upper middle one, and
// an empty list -1.
double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? -1 : values[values.size() / 2];
}

} // namespace

int main(int argc, char *argv[])
{
    // Decided before the driver's application object is made, since a process may have only one
    // and the child creates a QApplication of its own.
    if (argc > 1 && (argv[1] == kChildApp || argv[1] == kChildBare))
        return runChild(argc, argv, argv[1] == kChildApp);

    QCoreApplication driver(argc, argv);
    const int runs = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : kDefaultRuns;
    // A temporary home keeps the user's own settings and caches out of the measurement. All runs
    // share it, so later ones find what earlier ones stored, and it is removed when the driver
    // ends.
    QTemporaryDir home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));

    QList<double> appPaint, appMemory, barePaint, bareMemory;
    // Bare window and application take turns, so a slow spell of the machine tends to touch both.
    for (int i = 0; i < runs; ++i) {
        const Sample bare = measure(kChildBare, environment);
        const Sample app = measure(kChildApp, environment);
        barePaint << bare.firstPaintMs;
        bareMemory << bare.residentMb;
        appPaint << app.firstPaintMs;
        appMemory << app.residentMb;
    }
    QTextStream out(stdout);
    out << "median of " << runs << " runs\n";
    out << "first paint: app " << median(appPaint) << " ms, bare window " << median(barePaint) << " ms, ratio "
        << median(appPaint) / median(barePaint) << "\n";
    out << "resident at idle: app " << median(appMemory) << " MB, bare window " << median(bareMemory)
        << " MB, ratio " << median(appMemory) / median(bareMemory) << "\n";
    // The stream has its own buffer, so it is emptied here to keep these lines ahead of the rows
    // printed next.
    out.flush();
    // The bounds are ratios to the bare window and not fixed times: with a bare paint of 100 ms,
    // 2.0 corresponds to 200 ms.
    benchrow::print("startup", "first paint", median(appPaint), "ms", median(barePaint), benchrow::ratioAtMost(2.0));
    benchrow::print("startup", "resident memory at idle", median(appMemory), "MB", median(bareMemory),
                    benchrow::ratioAtMost(1.6));
    return 0;
}
