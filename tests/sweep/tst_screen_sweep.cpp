// Every screen of the catalogue, each in a run of the program of its own, in both layouts: shown
// and checked, turned to the other layout and back and checked again, then closed with its work
// in flight (requests held by the server, and what the screen itself runs). Its colours are
// checked as painted, every button is double-clicked while the server holds its answers, and
// Escape must close its top layer. A crash, a Qt warning, something left running, a layout,
// colour or double-action fault, or an Escape that closes nothing fails the row; the faults
// waiting for their mend are listed in KnownFaults.h. Screenshots and one index.html of them go to the build's
// screenshot folder. The failure table runs each entry once more with its first requests
// failing (FailureLooks.h).

#include "KnownFaults.h"
#include "ScreenCatalogue.h"

#include "AssetGuard.h"
#include "LayoutCheck.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>

namespace {

QString screenshotDir()
{
    QString dir = qEnvironmentVariable("QUORVANE_SCREENSHOT_DIR");
    return dir.isEmpty() ? QDir::currentPath() + QStringLiteral("/screenshots") : dir;
}

// Moves out of `problems` the faults known for `entry` in `layout`; returns the known faults
// that did not show.
QStringList takeKnown(QStringList &problems, const QString &entry, const QString &layout)
{
    QStringList missing;
    for (const sweep::KnownFault &known : sweep::knownFaults()) {
        if (entry != QLatin1String(known.entry) || layout != QLatin1String(known.layout))
            continue;
        if (testsupport::takeProblems(problems, QString::fromUtf8(known.fault)).isEmpty())
            missing << QString::fromUtf8(known.fault);
    }
    return missing;
}

// One page showing every screenshot of the sweep, grouped by screen.
void writeGallery()
{
    QDir dir(screenshotDir());
    const QStringList shots = dir.entryList({QStringLiteral("sweep_*.png")}, QDir::Files, QDir::Name);
    QString html = QStringLiteral("<!doctype html><meta charset=\"utf-8\"><title>Screen sweep</title>"
                                  "<style>body{font-family:sans-serif;background:#eee}figure{display:inline-block;"
                                  "vertical-align:top;margin:8px}img{max-height:420px;border:1px solid #999}"
                                  "figcaption{font-size:12px}</style><h1>Screen sweep</h1>\n");
    QString current;
    for (const QString &shot : shots) {
        QString name = shot.chopped(4).mid(6);
        for (const QString &suffix : {QStringLiteral("_turned"), QStringLiteral("_back")})
            if (name.endsWith(suffix))
                name.chop(suffix.size());
        for (const QString &suffix : {QStringLiteral("_portrait"), QStringLiteral("_landscape")})
            if (name.endsWith(suffix))
                name.chop(suffix.size());
        if (name != current) {
            current = name;
            html += QStringLiteral("<h2>%1</h2>\n").arg(name);
        }
        html += QStringLiteral("<figure><a href=\"%1\"><img src=\"%1\"></a><figcaption>%1</figcaption></figure>\n").arg(shot);
    }
    QFile file(dir.filePath(QStringLiteral("index.html")));
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(html.toUtf8());
}

} // namespace

class ScreenSweepTest : public QObject {
    Q_OBJECT
private slots:
    // Closing mid-work only: the screens that run something of their own, closed while it runs.
    void closingMidWork_data();
    void closingMidWork();
    void sweep_data();
    void sweep();
    // The failure table: every entry that loads, its first requests failed five ways in one run
    // of the program (portrait), must show the failure look each time and load on its retry.
    void failures_data();
    void failures();
    void cleanupTestCase() { writeGallery(); }
};

void ScreenSweepTest::closingMidWork_data()
{
    QTest::addColumn<QString>("entry");
    for (const sweep::ScreenEntry &entry : sweep::screenCatalogue())
        if (entry.startWork)
            QTest::newRow(qPrintable(entry.name)) << entry.name;
}

void ScreenSweepTest::closingMidWork()
{
    QFETCH(QString, entry);
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--screen"), entry, QStringLiteral("portrait"), QStringLiteral("--close-only")});
    QVERIFY(child.waitForStarted());
    QVERIFY2(child.waitForFinished(120000), "the screen's run did not end");
    QVERIFY2(child.exitStatus() == QProcess::NormalExit,
             qPrintable(QStringLiteral("the program crashed:\n") + QString::fromUtf8(child.readAllStandardError()).right(3000)));
    QStringList failures;
    for (const QString &line : QString::fromUtf8(child.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        if (line.startsWith(QLatin1String("warning\t")) || line.startsWith(QLatin1String("failed\t")))
            failures << line;
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QLatin1Char('\n'))));
    QCOMPARE(child.exitCode(), 0);
}

void ScreenSweepTest::sweep_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("layout");
    for (const sweep::ScreenEntry &entry : sweep::screenCatalogue())
        for (const QString layout : {QStringLiteral("portrait"), QStringLiteral("landscape")})
            if ((entry.onlyLayout.isEmpty() || entry.onlyLayout == layout) && (entry.oneLayout.isEmpty() || entry.oneLayout == layout))
                QTest::newRow(qPrintable(entry.name + QLatin1Char('/') + layout)) << entry.name << layout;
}

void ScreenSweepTest::sweep()
{
    QFETCH(QString, entry);
    QFETCH(QString, layout);
    const QString other = layout == QLatin1String("portrait") ? QStringLiteral("landscape") : QStringLiteral("portrait");
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--screen"), entry, layout});
    QVERIFY(child.waitForStarted());
    QVERIFY2(child.waitForFinished(120000), "the screen's run did not end");
    const QString errors = QString::fromUtf8(child.readAllStandardError());

    // What is mended, never listed: a crash, an error exit, a Qt warning.
    QStringList failures;
    if (child.exitStatus() != QProcess::NormalExit)
        failures << QStringLiteral("the program crashed:\n") + errors.right(4000);
    else if (child.exitCode() != 0 && child.exitCode() != 2)
        failures << QStringLiteral("the program ended with %1").arg(child.exitCode());
    // What a listed row may still show: layout faults, a step that did not come.
    QStringList faults;
    QHash<QString, QStringList> problems;
    // What the double clicks and Escape found, and what the colour check found.
    QStringList hands;
    QStringList colours;
    const QStringList lines = QString::fromUtf8(child.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString &line : lines) {
        const QString kind = line.section(QLatin1Char('\t'), 0, 0);
        const QString rest = line.section(QLatin1Char('\t'), 1);
        if (kind == QLatin1String("problem"))
            problems[rest.section(QLatin1Char('\t'), 0, 0)] << rest.section(QLatin1Char('\t'), 1);
        else if (kind == QLatin1String("warning"))
            failures << QStringLiteral("Qt warning: ") + rest;
        else if (kind == QLatin1String("failed"))
            faults << rest;
        else if (kind == QLatin1String("colour"))
            colours << QStringLiteral("colour: ") + rest.section(QLatin1Char('\t'), 1);
        else if (kind == QLatin1String("tap"))
            hands << QStringLiteral("tapped twice: ") + rest;
        else if (kind == QLatin1String("escape"))
            hands << QStringLiteral("Escape: ") + rest;
        else if (kind == QLatin1String("absent"))
            faults << QStringLiteral("the screen does not show its page class ") + rest;
    }
    QStringList shown = problems.value(QStringLiteral("shown"));
    for (const QString &gone : takeKnown(shown, entry, layout))
        faults << QStringLiteral("a known fault no longer shows (take it off KnownFaults.h): ") + gone;
    faults += shown;
    for (const QString &gone : takeKnown(hands, entry, layout))
        faults << QStringLiteral("a known fault no longer shows (take it off KnownFaults.h): ") + gone;
    faults += hands;
    // A turned screen passes as a screen built in that layout passes.
    QStringList turned = problems.value(QStringLiteral("turned"));
    takeKnown(turned, entry, other);
    for (const QString &problem : turned)
        faults << QStringLiteral("turned to ") + other + QStringLiteral(": ") + problem;
    QStringList back = problems.value(QStringLiteral("back"));
    takeKnown(back, entry, layout);
    for (const QString &problem : back)
        faults << QStringLiteral("turned back to ") + layout + QStringLiteral(": ") + problem;

    QVERIFY2(failures.isEmpty(), qPrintable((failures + faults).join(QLatin1Char('\n'))));
    if (const sweep::KnownRow *known = sweep::knownFailingRow(entry, layout)) {
        if (!faults.isEmpty())
            qInfo("%s", qPrintable(faults.join(QLatin1Char('\n'))));
        QEXPECT_FAIL("", known->why, Continue);
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    // The colours, on their own: a row whose colours wait for their mend still fails on any
    // other fault.
    if (const sweep::KnownRow *known = sweep::knownColourRow(entry, layout)) {
        if (!colours.isEmpty())
            qInfo("%s", qPrintable(colours.join(QLatin1Char('\n'))));
        QEXPECT_FAIL("", known->why, Continue);
    }
    QVERIFY2(colours.isEmpty(), qPrintable(colours.join(QLatin1Char('\n'))));
}

void ScreenSweepTest::failures_data()
{
    QTest::addColumn<QString>("entry");
    for (const sweep::ScreenEntry &entry : sweep::screenCatalogue())
        if (entry.failuresAs.isEmpty())
            QTest::newRow(qPrintable(entry.name)) << entry.name;
}

void ScreenSweepTest::failures()
{
    QFETCH(QString, entry);
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--failures"), entry});
    QVERIFY(child.waitForStarted());
    QVERIFY2(child.waitForFinished(240000), "the screen's run did not end");
    QStringList failures;
    if (child.exitStatus() != QProcess::NormalExit)
        failures << QStringLiteral("the program crashed:\n") + QString::fromUtf8(child.readAllStandardError()).right(4000);
    else if (child.exitCode() != 0)
        failures << QStringLiteral("the program ended with %1").arg(child.exitCode());
    QStringList faults;
    QStringList looks;
    bool quiet = false;
    for (const QString &line : QString::fromUtf8(child.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QString kind = line.section(QLatin1Char('\t'), 0, 0);
        const QString rest = line.section(QLatin1Char('\t'), 1);
        // A warning here is a failure the screen only logged: a fault of its failure look.
        if (kind == QLatin1String("warning"))
            faults << QStringLiteral("Qt warning: ") + rest;
        else if (kind == QLatin1String("failed"))
            failures << rest;
        else if (kind == QLatin1String("failure"))
            faults << rest;
        else if (kind == QLatin1String("look"))
            looks << rest;
        else if (kind == QLatin1String("quiet"))
            quiet = true;
    }
    QVERIFY2(failures.isEmpty(), qPrintable((failures + faults).join(QLatin1Char('\n'))));
    const sweep::KnownRow *known = sweep::knownFailureRow(entry);
    if (quiet) {
        QVERIFY2(!known, "a listed screen sends no request: take it off KnownFaults.h");
        QSKIP("the screen sends no request when opened");
    }
    if (!looks.isEmpty())
        qInfo("%s", qPrintable(looks.join(QLatin1Char('\n'))));
    if (known) {
        if (!faults.isEmpty())
            qInfo("%s", qPrintable(faults.join(QLatin1Char('\n'))));
        QEXPECT_FAIL("", known->why, Continue);
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    // As QTEST_MAIN sets it, so the child's screens are laid out as every other test's.
    application.setAttribute(Qt::AA_Use96Dpi, true);
    const QStringList arguments = QCoreApplication::arguments();
    const qsizetype at = arguments.indexOf(QStringLiteral("--screen"));
    if (at >= 0 && at + 2 < arguments.size())
        return sweep::runScreenInThisProcess(arguments.at(at + 1), arguments.at(at + 2),
                                             arguments.contains(QStringLiteral("--close-only")));
    if (const qsizetype failuresAt = arguments.indexOf(QStringLiteral("--failures")); failuresAt >= 0 && failuresAt + 1 < arguments.size())
        return sweep::runFailuresInThisProcess(arguments.at(failuresAt + 1));
    ScreenSweepTest test;
    return testsupport::runGuardedTests(&test, argc, argv);
}

#include "tst_screen_sweep.moc"
