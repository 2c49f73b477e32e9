// The sample server (tools/sample_server) and the whole application, as a newcomer meets them:
// the server started as its own program with this run's secrets, the application configured
// for it as for any server, and a pupil who logs in with the code the server printed, finds the
// sample stories on the reading tab, plays a chapter whose sentences follow the audio host's
// position, opens an article and talks to the tutor, whose answer streams in. Every request
// the application sent passed the server's signature check. Run offscreen by ctest and by hand
// under Xvfb; the screens are saved as sample_*.png among the screenshots.

#include "WholeProgramSupport.h"
#include "../net/NetTestSupport.h"
#include "AsyncTestSupport.h"
#include "FakeAudioHost.h"
#include "FixtureContent.h"
#include "LayoutCheck.h"

#include "MainWindow.h"
#include "common/audio/AudioChannelProtocol.h"
#include "common/audio/TxVodPlayerGetController.h"
#include "common/controller/UserInfoController.h"
#include "common/local/CredentialStore.h"
#include "common/navigation/RouteUtils.h"
#include "core/channel/ServiceRegistry.h"
#include "page/article/article_read_tab/ArticleReadTabController.h"
#include "page/article/article_read_tab/ArticleReadTabView.h"
#include "page/article/article_read_tab/ArticleTabPager.h"
#include "page/article/article_index/ArticleIndexView.h"
#include "page/login/LoginPage.h"
#include "page/read/ReadPage.h"
#include "page/read/book/BookContentPage.h"
#include "page/read/book/info/BookInfoController.h"
#include "page/read/book/info/BookInfoPage.h"
#include "page/read/book/read/BookReadMedia.h"
#include "page/read/book/read/BookReadPage.h"
#include "page/read/book/read/BookReadPageController.h"
#include "page/read/read_home/ReadHomeController.h"
#include "page/read/read_home/ReadHomeWidgets.h"
#include "page/spoken_ai/chat/ChatController.h"
#include "page/spoken_ai/chat_details/ChatDetailsController.h"
#include "page/spoken_ai/chat_details/ChatDetailsRoute.h"
#include "page/spoken_ai/chat_details/ChatDetailsView.h"
#include "page/spoken_ai/spoken_ai_index/SpokenAiIndexView.h"
#include "page/tab_page/NavigationBarWidget.h"
#include "page/tab_page/TabPage.h"
#include "page/user/UserPage.h"

#include <QCheckBox>
#include <QDeadlineTimer>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTextEdit>

namespace pp = media::protocol::player;

namespace {

// The sample server as a program of its own, with the tests' secrets in its environment.
class SampleServerProcess {
public:
    ~SampleServerProcess()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.terminate();
            if (!m_process.waitForFinished(5000))
                m_process.kill();
            m_process.waitForFinished(2000);
        }
    }

    // Starts the server and reads what it prints: its address and the login.
    bool start()
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QUORVANE_SIGN_SALT"), QString::fromLatin1(nettest::kSalt));
        environment.insert(QStringLiteral("QUORVANE_RESPONSE_KEY"), QString::fromLatin1(nettest::kKey));
        environment.insert(QStringLiteral("QUORVANE_RESPONSE_IV"), QString::fromLatin1(nettest::kIv));
        m_process.setProcessEnvironment(environment);
        m_process.setProgram(QStringLiteral(QUORVANE_SAMPLE_SERVER));
        m_process.start();
        if (!m_process.waitForStarted(10000))
            return false;
        static const QRegularExpression addressLine(QStringLiteral("^sample server: address (\\S+)$"));
        static const QRegularExpression loginLine(QStringLiteral("^sample server: login phone (\\d+) code (\\d+)$"));
        QDeadlineTimer deadline(20000);
        while (!deadline.hasExpired() && (address.isEmpty() || code.isEmpty())) {
            if (!m_process.canReadLine() && !m_process.waitForReadyRead(int(qMax<qint64>(deadline.remainingTime(), 1))))
                break;
            while (m_process.canReadLine()) {
                const QString line = QString::fromUtf8(m_process.readLine()).trimmed();
                if (const auto match = addressLine.match(line); match.hasMatch())
                    address = match.captured(1);
                if (const auto match = loginLine.match(line); match.hasMatch()) {
                    phone = match.captured(1);
                    code = match.captured(2);
                }
            }
        }
        return !address.isEmpty() && !code.isEmpty();
    }

    // What the server wrote to its error output: refused requests among it.
    QString errors() { return QString::fromUtf8(m_process.readAllStandardError()); }

    QString address;
    QString phone;
    QString code;

private:
    QProcess m_process;
};

void tap(QWidget *widget) { QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center()); }

// The shown label under `root` whose text contains `text`, or null.
QLabel *shownLabel(QWidget *root, const QString &text)
{
    for (QLabel *label : root->findChildren<QLabel *>())
        if (label->isVisible() && label->text().contains(text))
            return label;
    return nullptr;
}

core::Navigator *rootNavigator() { return core::RouteUtils::navigatorKey().currentState(); }

// Clicks the tab labelled `label` in the tab bar and gives its index (-1 when there is none).
int tapTab(core::TabPage *tabs, const QString &label)
{
    const int index = int(tabs->tabLabels().indexOf(label));
    for (QWidget *item : tabs->navigationBar()->findChildren<QWidget *>())
        if (item->inherits("core::NavigationBarItem") && shownLabel(item, label)) {
            tap(item);
            return index;
        }
    return -1;
}

} // namespace

class SampleWalkTest : public QObject {
    Q_OBJECT
private slots:
    void aPupilWalksThroughTheSample();
};

void SampleWalkTest::aPupilWalksThroughTheSample()
{
    SampleServerProcess server;
    QVERIFY2(server.start(), qPrintable(server.errors()));
    nettest::configure(server.address);
    core::CredentialStore::setInstance(std::make_unique<core::MemoryCredentialStore>());

    core::channel::ServiceRegistry::instance().reset();
    host::MainWindow window;
    window.resize(1251, 834);
    window.awakeFromNib();
    window.show();
    core::TabPage *tabs = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((tabs = window.findChild<core::TabPage *>()) != nullptr, 20000);
    // The host's audio player as the test drives it: the chapter's position comes from here.
    testsupport::FakeAudioPlayerHost audio;

    // Logs in from the user tab with the code the server printed.
    QVERIFY(tapTab(tabs, QStringLiteral("我的")) >= 0);
    QWidget *header = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((header = window.findChild<QWidget *>(usercenter::kUserHeaderName)) && header->isVisible(), 10000);
    tap(header);
    usercenter::LoginPage *login = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((login = testsupport::shownPage<usercenter::LoginPage>(&window)) != nullptr, 10000);
    auto *phone = login->findChild<QLineEdit *>(QStringLiteral("phoneField"));
    auto *code = login->findChild<QLineEdit *>(QStringLiteral("codeField"));
    QVERIFY(phone && code);
    tap(phone);
    QTest::keyClicks(phone, server.phone);
    tap(login->findChild<QPushButton *>(QStringLiteral("codeLink")));
    tap(code);
    QTest::keyClicks(code, server.code);
    tap(login->findChild<QCheckBox *>(QStringLiteral("agreeBox")));
    tap(login->findChild<QPushButton *>(QStringLiteral("loginButton")));
    QTRY_VERIFY_WITH_TIMEOUT(core::UserInfoController::to()->isLogin(), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(!testsupport::shownPage<usercenter::LoginPage>(&window), 10000);

    // The reading tab shows the sample stories.
    QVERIFY(tapTab(tabs, QStringLiteral("阅读")) == 0);
    browse::ReadPage *home = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((home = testsupport::shownPage<browse::ReadPage>(&window)) &&
                                 home->controller()->phase() == browse::ReadHomeController::Phase::content,
                             10000);
    const auto cardTitled = [home](const QString &title) -> browse::BlockCardView * {
        for (auto *card : home->findChildren<browse::BlockCardView *>())
            if (card->title() == title)
                return card;
        return nullptr;
    };
    for (const QString &title : {QStringLiteral("Mia and the Red Kite"), QStringLiteral("The Lost Cat of Green Street"),
                                 QStringLiteral("Sam's Space Garden")})
        QTRY_VERIFY2(cardTitled(title), qPrintable(title));
    QVERIFY(testsupport::waitForPictures(home, 10000));
    QVERIFY(!testsupport::snapshotAndCheck(&window, QStringLiteral("sample_reading_tab")).isEmpty());

    // A story's chapter plays; its sentences follow the position the audio host reports.
    tap(cardTitled(QStringLiteral("Mia and the Red Kite")));
    reader::BookInfoPage *info = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((info = testsupport::shownPage<reader::BookInfoPage>(&window)) && !info->controller()->isLoading() &&
                                 info->chapterLines().size() == 3,
                             10000);
    QLabel *firstChapter = nullptr;
    QTRY_VERIFY((firstChapter = shownLabel(info, QStringLiteral("A Windy Morning"))));
    tap(firstChapter);
    reader::BookContentPage *chapter = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((chapter = testsupport::shownPage<reader::BookContentPage>(&window)) && chapter->readPage() &&
                                 chapter->readPage()->controller()->loadState() == core::LoadState::success,
                             10000);
    auto *reading = chapter->readPage()->controller();
    QTRY_VERIFY(shownLabel(chapter, QStringLiteral("It is a windy morning.")));
    const QString media = media::TxVodPlayerGetController::to()->url();
    QVERIFY2(media.startsWith(server.address) && media.contains(QLatin1String("/media/chapter-101")), qPrintable(media));
    auto *play = testsupport::findIn<reader::PlayButton>(chapter->readPage());
    QVERIFY(play && play->isVisible());
    tap(play);
    const QString player = audio.lastPlayerId();
    QVERIFY(!player.isEmpty());
    audio.sendState(player, pp::kStatePlaying);
    audio.sendDuration(player, 20000);
    const auto sentenceAt = [&](qint64 ms) {
        audio.sendPosition(player, ms);
        return QTest::qWaitFor([&]() { return media::TxVodPlayerGetController::to()->position().count() == ms; }, 5000);
    };
    // The sentence starts are the sample's own, taken from its spoken audio: the third
    // sentence starts well after the first, so these positions lie inside the sentences.
    QVERIFY(sentenceAt(100));
    QTRY_COMPARE(reading->currentSentenceIndex(), 0);
    QList<qint64> starts;
    for (const auto &sentence : reading->sentences())
        starts << sentence.startMillisecond.value_or(-1);
    QCOMPARE(starts.size(), 6);
    QVERIFY2(starts[2] > 1000 && starts[5] > starts[2], qPrintable(QString::number(starts[2])));
    QVERIFY(sentenceAt(starts[2] + 200));
    QTRY_COMPARE(reading->currentSentenceIndex(), 2);
    QVERIFY(!testsupport::snapshotAndCheck(&window, QStringLiteral("sample_chapter_playing")).isEmpty());
    QVERIFY(sentenceAt(starts[5] + 200));
    QTRY_COMPARE(reading->currentSentenceIndex(), 5);
    audio.sendState(player, pp::kStatePaused);
    core::RouteUtils::pop(chapter);
    QTRY_VERIFY(!testsupport::shownPage<reader::BookContentPage>(&window));
    core::RouteUtils::pop(info);
    QTRY_VERIFY(!testsupport::shownPage<reader::BookInfoPage>(&window));

    // An article opens from the articles tab with its paragraphs.
    const int articleTab = tapTab(tabs, QStringLiteral("时文"));
    QVERIFY(articleTab >= 0);
    browse::ArticleIndexView *articles = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((articles = testsupport::findIn<browse::ArticleIndexView>(tabs->navigationBar()->page(articleTab))) &&
                                 articles->controller() && articles->controller()->loadState() == core::LoadState::success,
                             10000);
    QWidget *daily = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((daily = articles->findChild<QWidget *>(QStringLiteral("dailyCard"))) && daily->isVisible(), 10000);
    tap(daily);
    article::ArticleReadTabView *article = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((article = testsupport::findIn<article::ArticleReadTabView>(rootNavigator())) &&
                                 article->controller() && article->controller()->readDetail() &&
                                 article->controller()->readOtherDetail(),
                             10000);
    QCOMPARE(article->controller()->readDetail()->bookEnName.value_or(QString()), QStringLiteral("Why Do We Yawn?"));
    // Three paragraphs, and two questions for the practice.
    QCOMPARE(article->controller()->readDetail()->extensiveList->size(), size_t(3));
    QCOMPARE(article->controller()->readOtherDetail()->exercisesList->size(), size_t(2));
    QVERIFY(!testsupport::snapshotAndCheck(&window, QStringLiteral("sample_article")).isEmpty());
    rootNavigator()->pop();
    QTRY_VERIFY(!testsupport::findIn<article::ArticleReadTabView>(rootNavigator()));

    // One message to the tutor; the answer streams in word by word and ends.
    const int spokenTab = tapTab(tabs, QStringLiteral("口语"));
    QVERIFY(spokenTab >= 0);
    spoken::SpokenAiIndexView *tutorHome = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((tutorHome = dynamic_cast<spoken::SpokenAiIndexView *>(tabs->navigationBar()->page(spokenTab))) &&
                                 tutorHome->isVisible() && tutorHome->startButton(),
                             10000);
    QTest::mouseClick(tutorHome->startButton()->findChild<QPushButton *>(), Qt::LeftButton);
    spoken::ChatDetailsView *chat = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT(rootNavigator()->topRoute() && rootNavigator()->topRoute()->name() == spoken::ChatDetailsRoute::kName &&
                                 (chat = dynamic_cast<spoken::ChatDetailsView *>(rootNavigator()->topRoute()->widget())),
                             10000);
    QTRY_COMPARE_WITH_TIMEOUT(chat->controller()->loadState(), core::LoadState::success, 10000);
    QPushButton *mode = nullptr;
    QTRY_VERIFY((mode = chat->findChild<QPushButton *>(QStringLiteral("modeButton"))) && mode->isVisible());
    tap(mode);
    QWidget *box = nullptr;
    QTRY_VERIFY((box = chat->findChild<QWidget *>(QStringLiteral("keyboardBox"))) && box->isVisible());
    auto *input = box->findChild<QTextEdit *>();
    QVERIFY(input);
    tap(input);
    QTest::keyClicks(input, QStringLiteral("Hi Lily"));
    tap(box->findChild<QPushButton *>(QStringLiteral("sendButton")));
    const auto *talk = chat->controller()->chatController();
    const auto lastAnswer = [talk]() {
        const auto messages = talk->messages();
        return messages.isEmpty() ? spoken::ChatMessagePtr() : messages.last();
    };
    // Part of the answer shows while the rest is still on its way.
    QTRY_VERIFY_WITH_TIMEOUT(lastAnswer() && lastAnswer()->role == spoken::ChatRoleEnum::assistant && lastAnswer()->isStreaming &&
                                 lastAnswer()->displayText().startsWith(QStringLiteral("Hello!")),
                             15000);
    QTRY_VERIFY_WITH_TIMEOUT(!lastAnswer()->isStreaming, 20000);
    QCOMPARE(lastAnswer()->displayText(), QStringLiteral("Hello! Nice to meet you. What did you read today?"));
    QVERIFY(!testsupport::snapshotAndCheck(&window, QStringLiteral("sample_tutor_chat")).isEmpty());

    media::TxVodPlayerGetController::to()->pause();
    nettest::endRequests();
    const QString errors = server.errors();
    QVERIFY2(!errors.contains(QLatin1String("refused")), qPrintable(errors));
}

QTEST_MAIN(SampleWalkTest)
#include "tst_sample_walk.moc"
