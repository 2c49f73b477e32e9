// The article screen: the two content requests per kind of article, the start tab, the error
// view and its reload, the reading preferences, the pause registry that every tab change
// waits for, the background per tab and style, and screenshots of the states.

#include "ArticleTestSupport.h"

#include "common/local/LocalStorage.h"
#include "page/article/article_read_tab/ArticleColors.h"
#include "page/article/article_read_tab/ArticleTabPager.h"
#include "widget/AssetIconView.h"

#include <QPushButton>

using namespace article;
using namespace articletest;

namespace {

// A pause handler that records its run and settles as told.
struct PauseProbe {
    // Borrowed, not owned. Copies of the probe write to the same list, which is how several
    // handlers record one common order; the list has to outlive every run of them.
    QStringList *log;
    QString name;
    bool fail = false;
    // When set, each run puts a new promise here and returns its future, so the test decides when
    // the handler settles. It is checked before fail, so a held probe does not throw.
    std::optional<core::Promise<void>> *held = nullptr;

    // Const although it writes, since the log and the promise slot are reached through pointers.
    // The name is logged before the probe can wait or throw, so an entry means "started", not
    // "finished".
    core::Future<void> operator()() const
    {
        *log << name;
        // The slot is empty until the first run, so a test waits for the name in the log before it
        // calls resolve(). Logging and filling happen in one call, so seeing the name from outside
        // means the promise is there.
        if (held) {
            *held = core::Promise<void>();
            return (*held)->future();
        }
        // Throws from the call itself instead of returning a failed future; the registry has to
        // survive both ways of failing.
        if (fail)
            throw std::runtime_error("player gone");
        return core::Future<void>::resolved();
    }
};

} // namespace

// Qt Test runs each private slot as a test. A slot with the same name plus _data runs first and
// fills the table; the test then runs once per row and fetches its columns by name.
class ArticleScreenTest : public QObject {
    Q_OBJECT
private slots:
    void loadsBothRequestsInOrder_data();
    void loadsBothRequestsInOrder();
    void emptyAnswersStillShowFiveTabs();
    void failingSecondRequestShowsErrorAndReloadRepeatsBoth();
    void startTab_data();
    void startTab();
    void readPreferenceIsReadLeniently_data();
    void readPreferenceIsReadLeniently();
    void changesSaveAllThreeAndEqualValuesSaveNothing();
    void pauseRegistryRunsInOrderAndSkipsFailures();
    void pauseRegistryReplacesInPlaceAndIgnoresLateOnes();
    void heldPauseDelaysTheTabChange();
    void closingRunsHandlersWithoutWaiting();
    void backgroundPerTabAndStyle_data();
    void backgroundPerTabAndStyle();
    void draggingFromPracticeToAccumulationBlends();
    void headerFollowsNightStyleOnlyOnReadTab();
    void screenshots_data();
    void screenshots();
};

void ArticleScreenTest::loadsBothRequestsInOrder_data()
{
    // A QVariant, so that an invalid one can stand for "argument not given at all"; the test then
    // leaves the key out of the map instead of passing a null.
    QTest::addColumn<QVariant>("extraParam");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::newRow("article") << QVariant() << kDetailPath << kOtherPath;
    QTest::newRow("other parameter") << QVariant(QStringLiteral("daily")) << kDetailPath << kOtherPath;
    // This value switches both paths; the "daily" row above shows that another value leaves them
    // alone.
    QTest::newRow("past exam") << QVariant(QStringLiteral("past_exam")) << kExamDetailPath << kExamOtherPath;
}

void ArticleScreenTest::loadsBothRequestsInOrder()
{
    QFETCH(QVariant, extraParam);
    QFETCH(QString, first);
    QFETCH(QString, second);
    ArticleEnv env;
    // The first answer stays on the server until release(), which keeps the page between its two
    // requests long enough to look at it.
    env.server.route(first, FakeReply::envelope(articleDetail()).held());
    QVariantMap arguments{{QStringLiteral("bookId"), 42}};
    if (extraParam.isValid())
        arguments.insert(QStringLiteral("extraParam"), extraParam);
    auto *view = env.open(arguments, QSize(834, 556), false);
    QVERIFY(view);
    QTRY_COMPARE(env.server.heldCount(), 1);
    // Gives a second request that was sent too early time to arrive. Without the wait, a count of
    // 0 would prove nothing.
    QTest::qWait(50);
    // The second request waits for the first answer.
    QCOMPARE(env.server.count(second), 0);
    QCOMPARE(view->controller()->loadState(), core::LoadState::loading);
    QVERIFY(env.server.release());
    QTRY_COMPARE(view->controller()->loadState(), core::LoadState::success);
    QCOMPARE(env.server.count(first), 1);
    QCOMPARE(env.server.count(second), 1);
    // Comparing dumped text pins the type as well: a bookId sent as text would dump with quotes.
    // It also shows that extraParam does not end up in the body.
    QCOMPARE(env.server.last(first).json().dump(), Json({{"bookId", 42}}).dump());
    QCOMPARE(env.server.last(second).json().dump(), Json({{"bookId", 42}}).dump());
    // The two paths of the other kind of article. Neither may be asked, so a page that tried both
    // kinds would fail here even though it showed the right content.
    const QStringList unused = first == kDetailPath ? QStringList{kExamDetailPath, kExamOtherPath}
                                                    : QStringList{kDetailPath, kOtherPath};
    for (const QString &path : unused)
        QCOMPARE(env.server.count(path), 0);
    QCOMPARE(view->controller()->readDetail()->bookEnName.value_or(QString()), QStringLiteral("The Canal"));
    QCOMPARE(int(view->controller()->readOtherDetail()->exercisesList->size()), 2);
}

void ArticleScreenTest::emptyAnswersStillShowFiveTabs()
{
    ArticleEnv env;
    // A successful answer with no fields in it, as opposed to a failed one: the page has to come
    // up with every optional value absent.
    env.server.route(kDetailPath, FakeReply::envelope(Json::object()));
    env.server.route(kOtherPath, FakeReply::envelope(Json::object()));
    auto *view = env.open();
    QVERIFY(view);
    QCOMPARE(view->pager()->count(), 5);
    const QStringList texts = visibleTexts(view);
    for (const QString &label : {QStringLiteral("阅读"), QStringLiteral("听说"), QStringLiteral("练习"), QStringLiteral("积累")})
        QVERIFY2(texts.contains(label), qPrintable(label));
    // The fifth page is counted by the pager but has no text label among the tabs. It is reached
    // through articlePdfButton, as heldPauseDelaysTheTabChange does.
    QVERIFY(!texts.contains(QStringLiteral("PDF")));
}

void ArticleScreenTest::failingSecondRequestShowsErrorAndReloadRepeatsBoth()
{
    ArticleEnv env;
    // Only the second path is made to fail, so the first request succeeds and the load breaks off
    // halfway with its data already stored.
    env.server.route(kOtherPath, FakeReply::envelope(std::nullopt, 500, std::nullopt, QStringLiteral("服务繁忙")));
    auto *view = env.open({{QStringLiteral("bookId"), 42}}, QSize(834, 556), false);
    QVERIFY(view);
    QTRY_COMPARE(view->controller()->loadState(), core::LoadState::error);
    // What the first request stored stays.
    QVERIFY(view->controller()->readDetail().has_value());
    // The error state and the end of the load are separate conditions. The button is pressed only
    // when both hold, so the reload does not meet a load still running.
    QTRY_VERIFY(!view->controller()->loadRunning());
    // Takes the first push button found in the view; the comparison of its text below confirms
    // that it is the retry button.
    auto *retry = view->findChild<QPushButton *>();
    QVERIFY(retry);
    QCOMPARE(retry->text(), QStringLiteral("重新加载"));
    // Has to come before the click, or the reload would get the failing answer again.
    env.server.route(kOtherPath, FakeReply::envelope(articleOther()));
    QTest::mouseClick(retry, Qt::LeftButton);
    QTRY_COMPARE(view->controller()->loadState(), core::LoadState::success);
    // One request from opening and one from the reload make 2 on each path. The reload starts from
    // the first request again, although its data was still there.
    QCOMPARE(env.server.count(kDetailPath), 2);
    QCOMPARE(env.server.count(kOtherPath), 2);
}

void ArticleScreenTest::startTab_data()
{
    QTest::addColumn<QVariant>("routeTabIndex");
    QTest::addColumn<int>("expected");
    QTest::newRow("practice") << QVariant(2) << 2;
    QTest::newRow("below the tabs") << QVariant(-1) << 0;
    QTest::newRow("past the tabs") << QVariant(5) << 0;
    QTest::newRow("absent") << QVariant() << 0;
    // QVariant itself would convert this text to 2. The expected 0 says that the page does not
    // accept a text as an index.
    QTest::newRow("not a number") << QVariant(QStringLiteral("2")) << 0;
}

void ArticleScreenTest::startTab()
{
    QFETCH(QVariant, routeTabIndex);
    QFETCH(int, expected);
    ArticleEnv env;
    QVariantMap arguments{{QStringLiteral("bookId"), 42}};
    if (routeTabIndex.isValid())
        arguments.insert(QStringLiteral("routeTabIndex"), routeTabIndex);
    auto *view = env.open(arguments);
    QVERIFY(view);
    ArticleReadTabController *c = view->controller();
    QCOMPARE(c->currentIndex(), expected);
    QCOMPARE(view->pager()->currentIndex(), expected);
    // The handler of the start tab may be told more than once, but the four others must not be
    // told at all; a page that passed through tab 0 on its way to tab 2 would fail in the loop.
    QVERIFY(c->tabHandlers().at(std::size_t(expected))->selectedCount() >= 1);
    for (int i = 0; i < kArticleTabCount; ++i)
        if (i != expected)
            QCOMPARE(c->tabHandlers().at(std::size_t(i))->selectedCount(), 0);
}

void ArticleScreenTest::readPreferenceIsReadLeniently_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("style");   // PageStyleEnum index
    QTest::addColumn<int>("size");    // font size value
    QTest::addColumn<int>("weight");  // font weight value
    // The starting values: style 0, size 0 and weight 500. Rows that expect exactly these three
    // either store them or have fallen back.
    QTest::newRow("nothing stored") << QString() << 0 << 0 << 500;
    QTest::newRow("size as text") << R"({"fontSizeKey":"1","pageStyleType":"night","fontWeight":500})" << 1 << 1 << 500;
    // The fraction is cut off, not rounded: 1.9 gives 1.
    QTest::newRow("size as real") << R"({"fontSizeKey":1.9,"fontWeight":400})" << 0 << 1 << 400;
    QTest::newRow("size not a number") << R"({"fontSizeKey":"big","fontWeight":500})" << 0 << 0 << 500;
    // A bad size falls back alone. The weight of 400 shows that the rest of the object was still
    // read, because a full fallback would give 500.
    QTest::newRow("size out of range") << R"({"fontSizeKey":7})" << 0 << 0 << 400;
    // Size 2 and night would each be accepted alone, yet 0 and 0 are expected: a weight of the
    // wrong type throws the whole object away, while a size given as text is accepted.
    QTest::newRow("weight as text spoils all") << R"({"fontSizeKey":2,"pageStyleType":"night","fontWeight":"400"})" << 0 << 0 << 500;
    QTest::newRow("weight 700") << R"({"fontWeight":700})" << 0 << 0 << 500;
    // An absent weight reads as 400, which differs from the 500 used when nothing is stored. Older
    // or partial objects therefore do not look like the starting values.
    QTest::newRow("weight absent reads 400") << R"({"pageStyleType":"eyeProtection"})" << 2 << 0 << 400;
    QTest::newRow("unknown style") << R"({"pageStyleType":"sepia","fontWeight":500})" << 0 << 0 << 500;
    QTest::newRow("not an object") << R"([1,2])" << 0 << 0 << 500;
    QTest::newRow("malformed") << R"({"fontSizeKey":)" << 0 << 0 << 500;
    // A null counts as absent, field by field: the weight becomes 400, not 500, so the object was
    // not rejected as a whole.
    QTest::newRow("nulls") << R"({"fontSizeKey":null,"pageStyleType":null,"fontWeight":null})" << 0 << 0 << 400;
}

void ArticleScreenTest::readPreferenceIsReadLeniently()
{
    QFETCH(QString, stored);
    QFETCH(int, style);
    QFETCH(int, size);
    QFETCH(int, weight);
    ArticleEnv env;
    // For the first row nothing is saved, so the controller meets a missing key and not an empty
    // text.
    if (!stored.isEmpty())
        QVERIFY(testsupport::waitForSettled(core::LocalStorage::save(kArticleReadPreferenceKey, stored)));
    // Built without a view, so the test makes the lifecycle calls onInit() and onClose() itself.
    // The preference is read asynchronously; the values count only after preferenceLoaded() has
    // settled.
    ArticleReadTabController controller(42, std::nullopt, std::nullopt);
    controller.onInit();
    QVERIFY(testsupport::waitForSettled(controller.preferenceLoaded()));
    QCOMPARE(int(controller.pageStyle()), style);
    QCOMPARE(fontSizeValue(controller.readTabHandler()->fontSize), size);
    QCOMPARE(fontWeightValue(controller.readTabHandler()->fontWeight), weight);
    controller.onClose();
}

void ArticleScreenTest::changesSaveAllThreeAndEqualValuesSaveNothing()
{
    ArticleEnv env;
    ArticleReadTabController controller(42, std::nullopt, std::nullopt);
    int updates = 0;
    connect(&controller, &core::Controller::updated, &controller, [&updates]() { ++updates; });
    // Reads the storage anew on each call, which is what lets QTRY_COMPARE poll it until a save
    // has gone through. A missing value comes back as empty text.
    const auto stored = []() {
        auto text = core::LocalStorage::get(kArticleReadPreferenceKey);
        testsupport::waitForSettled(text);
        return text.result().value_or(QString());
    };
    // These four calls set what the controller already has. Each setter must notice that and
    // neither announce an update nor save.
    controller.readTabHandler()->updateFontSize(FontSizeEnum::Default);
    controller.readTabHandler()->updateFontWeight(FontWeightEnum::Bold);
    controller.updatePageStyle(PageStyleEnum::light);
    controller.setTabIndex(0);
    QTest::qWait(20);
    QCOMPARE(updates, 0);
    QCOMPARE(stored(), QString());

    // One change writes all three values, the two untouched ones included. The comparison is on
    // the text, so the order of the keys is part of what is checked.
    controller.readTabHandler()->updateFontSize(FontSizeEnum::SupLarge);
    QTRY_COMPARE(stored(), QStringLiteral(R"({"fontSizeKey":2,"pageStyleType":"light","fontWeight":500})"));
    // Two changes follow each other with no wait for the first save. The text left in the storage
    // must hold both, so an older save must not end up on top of the newer one.
    controller.updatePageStyle(PageStyleEnum::eyeProtection);
    controller.readTabHandler()->updateFontWeight(FontWeightEnum::Normal);
    QTRY_COMPARE(stored(), QStringLiteral(R"({"fontSizeKey":2,"pageStyleType":"eyeProtection","fontWeight":400})"));
    // One for the size, one for the style and one for the weight; the four calls at the start
    // added none.
    QCOMPARE(updates, 3);
    // The translation switch is not kept.
    controller.readTabHandler()->updateTranslation();
    QTest::qWait(20);
    QCOMPARE(stored(), QStringLiteral(R"({"fontSizeKey":2,"pageStyleType":"eyeProtection","fontWeight":400})"));
}

void ArticleScreenTest::pauseRegistryRunsInOrderAndSkipsFailures()
{
    ArticleEnv env;
    ArticleReadTabController controller(42, std::nullopt, std::nullopt);
    QStringList log;
    QObject a, b, c;
    controller.registerAudioPauseHandler(&a, PauseProbe{&log, QStringLiteral("a")});
    // This probe throws, while the handler of c returns a failed future. The pass must go on to d
    // after either.
    controller.registerAudioPauseHandler(&b, PauseProbe{&log, QStringLiteral("b"), true});
    controller.registerAudioPauseHandler(&c, [&log]() {
        log << QStringLiteral("c");
        return core::Future<void>::failed(core::Failure::of(QStringLiteral("stopped badly")));
    });
    QObject d;
    controller.registerAudioPauseHandler(&d, PauseProbe{&log, QStringLiteral("d")});
    QVERIFY(testsupport::waitForSettled(controller.pauseAllTabAudios()));
    QCOMPARE(log, (QStringList{"a", "b", "c", "d"}));

    // A gone owner's handler is skipped; an unregistered one is gone.
    log.clear();
    {
        // Dies at the end of the block without unregistering, so the registry still has an entry
        // whose owner no longer exists.
        QObject gone;
        controller.registerAudioPauseHandler(&gone, PauseProbe{&log, QStringLiteral("gone")});
    }
    controller.unregisterAudioPauseHandler(&b);
    controller.unregisterAudioPauseHandler(&b); // nothing registered: nothing happens
    QVERIFY(testsupport::waitForSettled(controller.pauseAllTabAudios()));
    QCOMPARE(log, (QStringList{"a", "c", "d"}));
}

void ArticleScreenTest::pauseRegistryReplacesInPlaceAndIgnoresLateOnes()
{
    ArticleEnv env;
    ArticleReadTabController controller(42, std::nullopt, std::nullopt);
    QStringList log;
    QObject a, b, late;
    std::optional<core::Promise<void>> held;
    // Replaced before any pass begins, so "a" must not show up in the log.
    controller.registerAudioPauseHandler(&a, PauseProbe{&log, QStringLiteral("a"), false, &held});
    controller.registerAudioPauseHandler(&b, PauseProbe{&log, QStringLiteral("b")});
    // The same owner again: the new handler takes over the old one's place in the order. Were it
    // appended instead, "b" would run before "a2".
    controller.registerAudioPauseHandler(&a, PauseProbe{&log, QStringLiteral("a2"), false, &held});
    auto pass = controller.pauseAllTabAudios();
    QTRY_COMPARE(log, QStringList{QStringLiteral("a2")});
    // Registered while the pass waits on a2. It counts as registered from now on, but the running
    // pass must not pick it up.
    controller.registerAudioPauseHandler(&late, PauseProbe{&log, QStringLiteral("late")});
    QTest::qWait(20);
    QVERIFY(!pass.isSettled());
    // The pass stands still until this call, and only then goes on to "b". That shows the handlers
    // run one after another, not all at once.
    held->resolve();
    QVERIFY(testsupport::waitForSettled(pass));
    QCOMPARE(log, (QStringList{"a2", "b"}));
    // The owners a, b and late. The replaced handler does not count twice.
    QCOMPARE(controller.audioPauseHandlerCount(), 3);
}

void ArticleScreenTest::heldPauseDelaysTheTabChange()
{
    ArticleEnv env;
    auto *view = env.open();
    QVERIFY(view);
    ArticleReadTabController *c = view->controller();
    QStringList log;
    QObject owner;
    std::optional<core::Promise<void>> held;
    c->registerAudioPauseHandler(&owner, PauseProbe{&log, QStringLiteral("listen"), false, &held});
    view->animateToTab(2);
    QTRY_COMPARE(log, QStringList{QStringLiteral("listen")});
    // The pager moves without waiting for the handlers; the controller's index, checked next,
    // stays at 0 until they have settled. Code that reads both can see 2 and 0 in between.
    QTRY_COMPARE(view->pager()->currentIndex(), 2);
    QTest::qWait(30);
    QCOMPARE(c->currentIndex(), 0);
    held->resolve();
    QTRY_COMPARE(c->currentIndex(), 2);
    // Practice is told once, when the index changes, and not a second time because the pager had
    // arrived there earlier.
    QCOMPARE(c->practiceTabHandler()->selectedCount(), 1);

    // The PDF button moves to the fifth tab.
    c->unregisterAudioPauseHandler(&owner);
    // The held handler is unregistered by now. Each run of it makes a new unresolved promise, so
    // it would have held up this change too.
    auto *pdf = view->findChild<core::AssetIconButton *>(QStringLiteral("articlePdfButton"));
    QVERIFY(pdf);
    QTest::mouseClick(pdf, Qt::LeftButton);
    QTRY_COMPARE(c->currentIndex(), 4);
}

void ArticleScreenTest::closingRunsHandlersWithoutWaiting()
{
    ArticleEnv env;
    auto *view = env.open();
    QVERIFY(view);
    // Turns null when the controller is destroyed, which is what the wait after pop() looks for; a
    // plain pointer would dangle there.
    QPointer<ArticleReadTabController> c = view->controller();
    QStringList log;
    QObject first, second;
    std::optional<core::Promise<void>> held;
    // This promise is never resolved. "second" can only appear in the log if closing starts the
    // handlers without waiting for one another.
    c->registerAudioPauseHandler(&first, PauseProbe{&log, QStringLiteral("first"), false, &held});
    c->registerAudioPauseHandler(&second, PauseProbe{&log, QStringLiteral("second")});
    {
        QObject gone;
        c->registerAudioPauseHandler(&gone, PauseProbe{&log, QStringLiteral("gone")});
    }
    env.navigator->pop();
    QTRY_VERIFY(c.isNull());
    // Both ran though the first never finished; the gone owner's did not.
    QCOMPARE(log, (QStringList{"first", "second"}));
}

void ArticleScreenTest::backgroundPerTabAndStyle_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("style");
    QTest::addColumn<double>("position");
    QTest::addColumn<QStringList>("colors"); // bottom to top
    const QStringList light{"#ffffff", "#f7f8fa", "#b9dbff"};
    // Differs from light in the two lower colours only; the top one is the same, so blending
    // between the two leaves it unchanged.
    const QStringList lavender{"#e7e7fb", "#e6e6fb", "#b9dbff"};
    QTest::newRow("read light") << 0 << 0 << 0.0 << light;
    QTest::newRow("read night") << 0 << 1 << 0.0 << QStringList{"#242424", "#4c4c4c", "#242424"};
    QTest::newRow("read eye") << 0 << 2 << 0.0 << QStringList{"#ffffff", "#f7f8fa", "#f5e5c1"};
    // Night is passed but the light colours come back: the style counts on the read tab only.
    QTest::newRow("listen ignores night") << 1 << 1 << 1.0 << light;
    QTest::newRow("practice") << 2 << 1 << 2.0 << light;
    QTest::newRow("accumulation") << 3 << 0 << 3.0 << lavender;
    QTest::newRow("pdf keeps lavender") << 4 << 0 << 4.0 << lavender;
    // Halfway between light and lavender, channel by channel: red of the bottom colour is (255 +
    // 231) / 2 = 243, or f3. The middle colour's red is 238.5 and comes out as ef, so halves round
    // up.
    QTest::newRow("halfway") << 2 << 0 << 2.5 << QStringList{"#f3f3fd", "#efeffb", "#b9dbff"};
}

void ArticleScreenTest::backgroundPerTabAndStyle()
{
    QFETCH(int, index);
    QFETCH(int, style);
    QFETCH(double, position);
    QFETCH(QStringList, colors);
    const BackgroundColors shown = backgroundColors(index, PageStyleEnum(style), position);
    QCOMPARE((QStringList{shown[0].name(), shown[1].name(), shown[2].name()}), colors);
}

void ArticleScreenTest::draggingFromPracticeToAccumulationBlends()
{
    ArticleEnv env;
    auto *view = env.open({{QStringLiteral("bookId"), 42}, {QStringLiteral("routeTabIndex"), 2}});
    QVERIFY(view);
    // Reads the last gradient stop. Its values match the first entry of the colour lists in
    // backgroundPerTabAndStyle: #ffffff on practice, #e7e7fb on accumulation.
    const auto topColor = [view]() { return view->pageDecoration().gradient.last().second.name(); };
    QCOMPARE(topColor(), QStringLiteral("#ffffff"));
    QList<QString> seen;
    // Red falls by 24 from one tab to the next: at 2.25 it is 255 - 6 = 249 (f9), at 2.5 it is f3
    // and at 2.75 it is 237 (ed). The colour is read right after dragTo(), so it has to follow
    // without an event loop turn.
    for (double p : {2.25, 2.5, 2.75}) {
        view->pager()->dragTo(p);
        seen << topColor();
    }
    QCOMPARE(seen, (QList<QString>{"#f9f9fe", "#f3f3fd", "#ededfc"}));
    // Let go at 2.75, the pager settles on the nearer tab 3 and the controller's index follows.
    view->pager()->endDrag();
    QTRY_COMPARE(view->controller()->currentIndex(), 3);
    QCOMPARE(topColor(), QStringLiteral("#e7e7fb"));
}

void ArticleScreenTest::headerFollowsNightStyleOnlyOnReadTab()
{
    ArticleEnv env;
    auto *view = env.open();
    QVERIFY(view);
    view->controller()->updatePageStyle(PageStyleEnum::night);
    QTest::qWait(5);
    // Looks the label up on each call, because the active index changes between the two
    // comparisons.
    const auto activeColor = [view]() {
        const auto labels = view->tabBar()->labels();
        return labels.at(view->tabBar()->activeIndex())->palette().color(QPalette::WindowText).name();
    };
    QCOMPARE(activeColor(), QStringLiteral("#ececec"));
    view->animateToTab(1);
    QTRY_COMPARE(view->controller()->currentIndex(), 1);
    // Night is still the chosen style here; the dark text comes from leaving the read tab, not
    // from a change of style.
    QCOMPARE(activeColor(), QStringLiteral("#191d31"));
}

void ArticleScreenTest::screenshots_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("layout");
    QTest::newRow("landscape") << QSize(834, 556) << QStringLiteral("landscape");
    QTest::newRow("portrait") << QSize(375, 812) << QStringLiteral("portrait");
}

void ArticleScreenTest::screenshots()
{
    QFETCH(QSize, size);
    QFETCH(QString, layout);
    {
        // Each state gets an environment of its own, closed at the end of its block, so routes and
        // held answers do not carry over to the next.
        ArticleEnv env;
        // Not released in this block, so the page is still loading when the picture is taken.
        env.server.route(kDetailPath, FakeReply::envelope(articleDetail()).held());
        auto *view = env.open({{QStringLiteral("bookId"), 42}}, size, false);
        QVERIFY(view);
        QTest::qWait(50);
        QVERIFY(!testsupport::snapshotAndCheck(env.window.get(), QStringLiteral("article_loading_") + layout).isEmpty());
    }
    {
        ArticleEnv env;
        env.server.route(kOtherPath, FakeReply::envelope(std::nullopt, 500, std::nullopt, QStringLiteral("服务繁忙")));
        auto *view = env.open({{QStringLiteral("bookId"), 42}}, size, false);
        QVERIFY(view);
        QTRY_COMPARE(view->controller()->loadState(), core::LoadState::error);
        QTest::qWait(30);
        // Only saves the picture. The layout check is done by hand below, because the entries
        // about the snackbar have to be taken out of the list before it is judged.
        QVERIFY(!testsupport::saveSnapshot(env.window.get(), QStringLiteral("article_error_") + layout).isEmpty());
        // The framework's failure snackbar floats over the page on purpose.
        QStringList problems = testsupport::layoutProblems(env.window.get());
        testsupport::takeProblems(problems, QStringLiteral("snackbar"));
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
    }
}

// Supplies main(). The moc file is included after it because the Q_OBJECT class is declared in
// this .cpp and not in a header.
QTEST_MAIN(ArticleScreenTest)
#include "tst_article_screen.moc"
