// The whole application as a new user first meets it, with no settings at all: every tab that
// would load says that the server is not configured, in the one text the server client has for
// it, and offers no retry that could never work. Each tab is saved as a screenshot
// (unconfigured_tab_<n>.png). Run offscreen by ctest and by hand under Xvfb.

#include "AsyncTestSupport.h"
#include "LayoutCheck.h"
#include "WidgetSnapshot.h"
#include "WholeProgramSupport.h"

#include "MainWindow.h"
#include "common/config/AppSettings.h"
#include "common/http/NetFailure.h"
#include "core/channel/ServiceRegistry.h"
#include "page/tab_page/NavigationBarWidget.h"
#include "page/tab_page/TabPage.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTest>

namespace {

// Whether `root` shows `text` in a label now.
bool showsText(QWidget *root, const QString &text)
{
    for (QLabel *label : root->findChildren<QLabel *>())
        if (label->isVisible() && label->text() == text)
            return true;
    return false;
}

// The retry buttons the failure views offer, shown now.
int shownRetries(QWidget *root)
{
    int count = 0;
    for (QAbstractButton *button : root->findChildren<QAbstractButton *>())
        if (button->isVisible()
            && (button->objectName() == QLatin1String("retryButton") || button->text() == QStringLiteral("重试")
                || button->text() == QStringLiteral("重新加载")))
            ++count;
    return count;
}

// The bar item labelled `text`: the learner taps it.
QWidget *barItem(core::NavigationBarWidget *bar, const QString &text)
{
    for (QLabel *label : bar->findChildren<QLabel *>())
        if (label->text() == text)
            return label->parentWidget();
    return nullptr;
}

} // namespace

class UnconfiguredAppTest : public QObject {
    Q_OBJECT
private slots:
    void everyTabSaysTheServerIsNotConfigured();
};

void UnconfiguredAppTest::everyTabSaysTheServerIsNotConfigured()
{
    core::AppSettings::instance().clearOverrides();
    core::channel::ServiceRegistry::instance().reset();
    host::MainWindow window;
    window.resize(1000, 667);
    window.awakeFromNib();
    window.show();
    core::TabPage *tabs = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((tabs = window.findChild<core::TabPage *>()) != nullptr, 15000);
    core::NavigationBarWidget *bar = tabs->navigationBar();
    QVERIFY(bar);
    // The tabs whose page loads from the server; the bookshelf and the user tab show their
    // login views to a new user and load nothing of their own.
    const QStringList loading{QStringLiteral("阅读"), QStringLiteral("时文"), QStringLiteral("口语")};
    const QStringList labels{QStringLiteral("阅读"), QStringLiteral("时文"), QStringLiteral("口语"),
                             QStringLiteral("书架"), QStringLiteral("我的")};
    for (int index = 0; index < labels.size(); ++index) {
        QWidget *item = barItem(bar, labels.at(index));
        QVERIFY2(item, qPrintable(labels.at(index)));
        testsupport::tapCentre(item);
        QTRY_COMPARE(bar->currentIndex(), index);
        QWidget *page = bar->page(index);
        QVERIFY(page);
        const QString shot = QStringLiteral("unconfigured_tab_%1").arg(index);
        if (loading.contains(labels.at(index))) {
            QTRY_VERIFY2_WITH_TIMEOUT(showsText(page, net::kServerNotConfiguredText), qPrintable(labels.at(index)), 10000);
            QCOMPARE(shownRetries(page), 0);
            QVERIFY(!testsupport::snapshotAndCheck(&window, shot).isEmpty());
        } else {
            // Their login views are the bookshelf's and the user tab's own tests' to check.
            QVERIFY(!testsupport::saveSnapshot(&window, shot).isEmpty());
        }
    }
}

QTEST_MAIN(UnconfiguredAppTest)
#include "tst_unconfigured_app.moc"
