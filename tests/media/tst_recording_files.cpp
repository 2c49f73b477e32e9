/*
 * Checks how a recording's file name is built from a kind, a learner and ids, and how a stored
 * name is turned back into a path inside its folder. A refused input shows as an empty result in
 * both directions. The tests work on temporary directories that disappear at the end of their
 * scope.
 */
#include "common/utils/RecordingFiles.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using media::RecordingFiles;

class RecordingFilesTest : public QObject {
    Q_OBJECT
private slots:
    void namesATakeByKindLearnerKeyAndIds();
    void refusesUnsafeOrMissingParts_data();
    void refusesUnsafeOrMissingParts();
    void newTakeLandsInItsFolder();
    void resolveStaysInsideTheFolder_data();
    void resolveStaysInsideTheFolder();
    void resolveRefusesALinkLeadingOut();
};

void RecordingFilesTest::namesATakeByKindLearnerKeyAndIds()
{
    // The expected key is computed here with Qt's own SHA-1, as 40 hex digits, so learnerKey is
    // not checked against itself.
    const QString key =
        QString::fromLatin1(QCryptographicHash::hash("learner-42", QCryptographicHash::Sha1).toHex());
    QCOMPARE(RecordingFiles::learnerKey(QStringLiteral("learner-42")), key);
    QCOMPARE(RecordingFiles::fileName(QStringLiteral("book"), QStringLiteral("learner-42"), QList<qint64>{17}),
             QStringLiteral("book_%1_17.wav").arg(key));
    // The ids follow the key in the order given, joined by underscores: 3 and 1700000000123 end
    // the name in _3_1700000000123.wav.
    QCOMPARE(RecordingFiles::fileName(QStringLiteral("chat"), QStringLiteral("learner-42"), QList<qint64>{3, 1700000000123}),
             QStringLiteral("chat_%1_3_1700000000123.wav").arg(key));
    // The learner id itself never shows in the name.
    QVERIFY(!RecordingFiles::fileName(QStringLiteral("book"), QStringLiteral("learner-42"), QList<qint64>{1})->contains(QStringLiteral("learner")));
    // No learner gives no key, not the hash of an empty text, which would look like a real
    // learner's.
    QVERIFY(RecordingFiles::learnerKey(QString()).isEmpty());
}

void RecordingFilesTest::refusesUnsafeOrMissingParts_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("learner");
    // Ids are text here, since the rows need values that a list of numbers cannot hold.
    QTest::addColumn<QStringList>("ids");
    QTest::newRow("no learner") << "book" << "" << QStringList{"1"};
    QTest::newRow("no ids") << "book" << "7" << QStringList{};
    QTest::newRow("empty id") << "book" << "7" << QStringList{""};
    QTest::newRow("empty kind") << "" << "7" << QStringList{"1"};
    QTest::newRow("slash in id") << "book" << "7" << QStringList{"../x"};
    QTest::newRow("dots in kind") << ".." << "7" << QStringList{"1"};
    QTest::newRow("separator in kind") << "a/b" << "7" << QStringList{"1"};
    QTest::newRow("backslash in id") << "book" << "7" << QStringList{"a\\b"};
}

void RecordingFilesTest::refusesUnsafeOrMissingParts()
{
    QFETCH(QString, kind);
    QFETCH(QString, learner);
    QFETCH(QStringList, ids);
    QVERIFY(!RecordingFiles::fileName(kind, learner, ids));
    QTemporaryDir dir;
    // Both ways of making a name must refuse the same parts, as newTakePath also creates folders.
    QVERIFY(!RecordingFiles::newTakePath(dir.path(), kind, learner, ids));
}

void RecordingFilesTest::newTakeLandsInItsFolder()
{
    QTemporaryDir dir;
    const QString folder = dir.path() + QStringLiteral("/pronunciation");
    const auto path = RecordingFiles::newTakePath(folder, QStringLiteral("chat"), QStringLiteral("9"), QList<qint64>{5});
    QVERIFY(path);
    // The folder did not exist before the call; newTakePath has created it.
    QVERIFY(QDir(folder).exists());
    const QString name = *RecordingFiles::fileName(QStringLiteral("chat"), QStringLiteral("9"), QList<qint64>{5});
    QCOMPARE(*path, QDir::cleanPath(folder + QLatin1Char('/') + name));
    // Storing the bare name is enough: resolve leads back to the same path.
    QCOMPARE(RecordingFiles::resolve(folder, name), *path);
}

void RecordingFilesTest::resolveStaysInsideTheFolder_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("resolves");
    // No such file exists in the directory, so resolving does not depend on the file being there.
    QTest::newRow("bare name") << "book_k_1.wav" << true;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("absolute") << "/etc/passwd" << false;
    QTest::newRow("parent") << "../outside.wav" << false;
    // Starts with a harmless folder but reduces to ../outside.wav, so looking at the first part
    // alone would not be enough.
    QTest::newRow("parent inside") << "sub/../../outside.wav" << false;
    QTest::newRow("folder itself") << "." << false;
}

void RecordingFilesTest::resolveStaysInsideTheFolder()
{
    QFETCH(QString, name);
    QFETCH(bool, resolves);
    QTemporaryDir dir;
    QCOMPARE(bool(RecordingFiles::resolve(dir.path(), name)), resolves);
    // Without a folder there is nothing to stay inside, so even a plain name is refused.
    QVERIFY(!RecordingFiles::resolve(QString(), QStringLiteral("a.wav")));
}

void RecordingFilesTest::resolveRefusesALinkLeadingOut()
{
    QTemporaryDir dir;
    QTemporaryDir outside;
    const QString folder = dir.path() + QStringLiteral("/rec");
    QVERIFY(QDir().mkpath(folder));
    QFile target(outside.path() + QStringLiteral("/secret.wav"));
    // The target has to exist, so that the refusal comes from where the link leads and not from a
    // dangling link.
    QVERIFY(target.open(QIODevice::WriteOnly));
    target.close();
    QVERIFY(QFile::link(target.fileName(), folder + QStringLiteral("/link.wav")));
    // The name is bare and lies in the folder; following the link is what shows that the file is
    // elsewhere.
    QVERIFY(!RecordingFiles::resolve(folder, QStringLiteral("link.wav")));
}

QTEST_GUILESS_MAIN(RecordingFilesTest)
#include "tst_recording_files.moc"
