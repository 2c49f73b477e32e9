// The catalogue leaves no screen out: every page class under src/app/page (a class whose name
// ends in Page, View, Sheet, Dialog or Drawer) is shown by a catalogue entry or named as a part
// of a screen with the entry that shows it. A new screen without an entry fails here.

#include "ScreenCatalogue.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

class ScreenCatalogueTest : public QObject {
    Q_OBJECT
private slots:
    void everyPageClassHasAnEntry();
    void namesAreUniqueAndEntriesOpen();
};

namespace {

QSet<QString> pageClasses()
{
    QSet<QString> classes;
    static const QRegularExpression declaration(
        QStringLiteral("^class\\s+([A-Za-z_0-9]+(?:Page|View|Sheet|Dialog|Drawer))\\b[^;]*$"),
        QRegularExpression::MultilineOption);
    QDirIterator files(QStringLiteral(QUORVANE_SOURCE_DIR "/src/app/page"), {QStringLiteral("*.h")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(file.readAll());
        for (auto match = declaration.globalMatch(text); match.hasNext();)
            classes.insert(match.next().captured(1));
    }
    return classes;
}

} // namespace

void ScreenCatalogueTest::everyPageClassHasAnEntry()
{
    const QSet<QString> classes = pageClasses();
    QVERIFY2(classes.size() > 50, "the page classes were not found; is QUORVANE_SOURCE_DIR right?");
    QSet<QString> covered;
    for (const sweep::ScreenEntry &entry : sweep::screenCatalogue())
        for (const QString &cls : entry.covers)
            covered.insert(cls);
    for (const auto &[cls, where] : sweep::screenParts())
        covered.insert(cls);
    QStringList missing;
    for (const QString &cls : classes)
        if (!covered.contains(cls))
            missing << cls;
    missing.sort();
    QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("page classes no catalogue entry shows: ") + missing.join(QStringLiteral(", "))));
    // And the catalogue names no class that is gone.
    QStringList stale;
    for (const QString &cls : covered)
        if (!classes.contains(cls))
            stale << cls;
    QVERIFY2(stale.isEmpty(), qPrintable(QStringLiteral("the catalogue names classes that no longer exist: ") + stale.join(QStringLiteral(", "))));
}

void ScreenCatalogueTest::namesAreUniqueAndEntriesOpen()
{
    QSet<QString> names;
    for (const sweep::ScreenEntry &entry : sweep::screenCatalogue()) {
        QVERIFY2(!names.contains(entry.name), qPrintable(entry.name));
        names.insert(entry.name);
        QVERIFY2(entry.open, qPrintable(entry.name));
        QVERIFY2(!entry.covers.isEmpty(), qPrintable(entry.name));
        QVERIFY2(!entry.startWork || !entry.work.isEmpty(), qPrintable(entry.name));
    }
}

QTEST_MAIN(ScreenCatalogueTest)
#include "tst_screen_catalogue.moc"
