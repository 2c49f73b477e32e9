// The catalogue leaves no screen out: every page class under src/app/page (a class whose name
// ends in Page, View, Sheet, Dialog or Drawer) is shown by a catalogue entry or named as a part
// of a screen with the entry that shows it. A new screen without an entry fails here.
// The sweep's failure table is shown catching what it is for, on a small fixture screen.

#include "FailureLooks.h"
#include "PreferenceFixture.h"
#include "ScreenCatalogue.h"

#include "../net/NetTestSupport.h"

#include "common/http/DioInstance.h"
#include "core/base/FailureLook.h"
#include "core/widgets/PageStateViews.h"
#include "widget/StatePages.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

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
    void failureTableJudgesTheFailureLook_data();
    void failureTableJudgesTheFailureLook();
};

namespace {

const QString kFixturePath = QStringLiteral("/fixture/content");

// A screen that loads one answer and shows it, or on failure what `onFailure` makes.
class FixtureScreen : public QWidget {
public:
    enum class OnFailure { emptyLook, sharedFailureView, noRetry };

    explicit FixtureScreen(OnFailure onFailure) : m_onFailure(onFailure)
    {
        new QVBoxLayout(this);
        resize(390, 300);
        load();
    }

private:
    void setBody(QWidget *body)
    {
        delete m_body;
        m_body = body;
        layout()->addWidget(body);
    }

    void load()
    {
        QPointer<FixtureScreen> self(this);
        net::DioInstance::instance().get(kFixturePath, false).subscribe(
            this, [self](const net::Response &) { if (self) self->setBody(new QLabel(QStringLiteral("content"))); },
            [self](const core::Failure &failure) {
                if (!self)
                    return;
                switch (self->m_onFailure) {
                case OnFailure::emptyLook:
                    self->setBody(new core::EmptyStateView);
                    break;
                case OnFailure::sharedFailureView:
                    self->setBody(new core::ErrorStateView(core::failureLook(failure).message, [self]() {
                        if (self)
                            self->load();
                    }));
                    break;
                case OnFailure::noRetry:
                    self->setBody(new QLabel(core::failureLook(failure).message));
                    break;
                }
            });
    }

    OnFailure m_onFailure;
    QPointer<QWidget> m_body;
};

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
        // A screen whose failure row is another's names an entry with a row of its own.
        if (!entry.failuresAs.isEmpty()) {
            const sweep::ScreenEntry *covering = sweep::findScreen(entry.failuresAs);
            QVERIFY2(covering && covering->failuresAs.isEmpty(), qPrintable(entry.name));
        }
    }
}

void ScreenCatalogueTest::failureTableJudgesTheFailureLook_data()
{
    QTest::addColumn<int>("onFailure");
    QTest::addColumn<QString>("fault");
    QTest::newRow("empty look") << int(FixtureScreen::OnFailure::emptyLook) << QStringLiteral("no failure look with a retry (shows the empty view)");
    QTest::newRow("no retry") << int(FixtureScreen::OnFailure::noRetry) << QStringLiteral("no failure look with a retry");
    QTest::newRow("shared failure view") << int(FixtureScreen::OnFailure::sharedFailureView) << QString();
}

// The table fails a screen that answers a failed load with its empty look or without a way to
// try again, for every kind of failure, and passes one that shows the shared failure view.
void ScreenCatalogueTest::failureTableJudgesTheFailureLook()
{
    QFETCH(int, onFailure);
    QFETCH(QString, fault);
    testsupport::LongContentServer server;
    QVERIFY(server.listen());
    testsupport::PreferenceFixture preferences;
    net::DioInstance::instance().initDio();
    server.answer(kFixturePath, nlohmann::ordered_json{{"title", "content"}});
    std::unique_ptr<FixtureScreen> screen;
    sweep::FailureScreen table;
    table.failWith = [&server](std::optional<testsupport::FailureKind> kind) { server.setFailing(kind); };
    table.apiRequests = [&server]() { return server.apiRequestCount(); };
    table.open = [&screen, onFailure]() {
        screen = std::make_unique<FixtureScreen>(FixtureScreen::OnFailure(onFailure));
        screen->show();
    };
    table.close = [&screen]() { screen.reset(); };
    table.settle = []() { nettest::waitForRequestsToEnd(5000); };
    const sweep::FailureReport report = sweep::checkFailureKinds(table);
    QVERIFY(!report.quiet);
    if (fault.isEmpty()) {
        QVERIFY2(report.faults.isEmpty(), qPrintable(report.faults.join(QLatin1Char('\n'))));
        QCOMPARE(report.looks.size(), 5);
        QCOMPARE(screen->findChild<QLabel *>()->text(), QStringLiteral("content"));
    } else {
        for (const QString &kind : {QStringLiteral("HTTP 500"), QStringLiteral("body cut off"), QStringLiteral("malformed JSON"),
                                    QStringLiteral("failing code"), QStringLiteral("cannot be decrypted")})
            QVERIFY2(report.faults.contains(kind + QStringLiteral(": ") + fault), qPrintable(report.faults.join(QLatin1Char('\n'))));
        QVERIFY(report.faults.contains(QStringLiteral("retry: no retry to load the screen with")));
    }
    screen.reset();
    nettest::waitForRequestsToEnd(5000);
}

QTEST_MAIN(ScreenCatalogueTest)
#include "tst_screen_catalogue.moc"
