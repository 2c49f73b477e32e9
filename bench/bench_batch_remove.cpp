// Paint cost of the word notebook's batch removal page with 300 words: from the moment the
// list's answer is applied to the page (the words handed to its controller) to the end of the
// first window paint that shows word rows, and from a tap on "全选" to the end of the repaint
// that follows. The loopback request and the decoding of its answer come before the answer is
// applied; they are printed apart, not counted. Each figure is set against a plain QLabel list of
// the same words in a scroll area, measured in the same run. Run by hand:
//   QT_QPA_PLATFORM=offscreen bench_batch_remove [repeats]

#include "../tests/notebook/NotebookTestSupport.h"
#include "AppLook.h"
#include "BenchRow.h"
#include "BenchWait.h"

#include "page/word/words_batch_remove/WordsBatchRemoveRoute.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <functional>

using notetest::FakeReply;
using notetest::Json;

namespace {

constexpr int kWords = 300;
const QString kOwnList = QStringLiteral("/userSelfBook/getSelfBookWordsList");

int repeats = 5;

// Times the end of whole-window paint passes: the update request of a top-level window is
// handled here (paint events of all its dirty widgets and the flush), then the clock is read.
class PaintPassProbe : public QObject {
public:
    // Whether a widget painted in this pass counts (e.g. one of the word rows).
    std::function<bool(QWidget *)> counts;
    // Asked on posted layout events until it holds once; the clock is then read into readyNs.
    std::function<bool()> ready;
    qint64 readyNs = 0;
    // Set at the end of the first pass in which a counted widget painted; 0 while waiting.
    qint64 endedNs = 0;
    // Whether a queued call delivered to this object may be the one that hands the answer over
    // (asked before the call runs); the clock is read into appliedNs each time it holds, so the
    // last reading is the start of the call that did.
    std::function<bool(QObject *)> mayApply;
    qint64 appliedNs = 0;
    QElapsedTimer clock;

    void arm()
    {
        endedNs = 0;
        m_counted = false;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MetaCall && mayApply && mayApply(watched))
            appliedNs = clock.nsecsElapsed();
        if (!watched->isWidgetType())
            return false;
        auto *widget = static_cast<QWidget *>(watched);
        if (readyNs == 0 && ready && (event->type() == QEvent::LayoutRequest || event->type() == QEvent::ChildPolished) && ready())
            readyNs = clock.nsecsElapsed();
        if (event->type() == QEvent::Paint && !m_counted && counts && counts(widget))
            m_counted = true;
        if (event->type() == QEvent::UpdateRequest && widget->isWindow() && !m_inside) {
            m_inside = true;
            QCoreApplication::sendEvent(widget, event);
            m_inside = false;
            if (m_counted && endedNs == 0)
                endedNs = clock.nsecsElapsed();
            return true;
        }
        return false;
    }

private:
    bool m_inside = false;
    bool m_counted = false;
};

bool isInside(QWidget *widget, const QList<QWidget *> &rows)
{
    for (QWidget *w = widget; w; w = w->parentWidget())
        if (rows.contains(w))
            return true;
    return false;
}

// The word rows the page has built (only those near the viewport are).
QList<QWidget *> builtRows(const notebook::WordsBatchRemoveView *view)
{
    QList<QWidget *> rows;
    for (int row = 0; row < view->rowCount(); ++row)
        if (QWidget *built = view->builtRow(row))
            rows << built;
    return rows;
}

struct Figures {
    QList<double> values;
    void add(double ms) { values << ms; }
    double median() const
    {
        QList<double> sorted = values;
        std::sort(sorted.begin(), sorted.end());
        return sorted.isEmpty() ? -1 : sorted.at(sorted.size() / 2);
    }
    QString text() const
    {
        QList<double> sorted = values;
        std::sort(sorted.begin(), sorted.end());
        if (sorted.isEmpty())
            return QStringLiteral("no figure");
        return QStringLiteral("median %1 ms, min %2, max %3 (n=%4)")
            .arg(sorted.at(sorted.size() / 2), 0, 'f', 2)
            .arg(sorted.first(), 0, 'f', 2)
            .arg(sorted.last(), 0, 'f', 2)
            .arg(sorted.size());
    }
};

double waitForPass(PaintPassProbe &probe, qint64 startNs)
{
    if (!benchwait::spinUntil([&]() { return probe.endedNs != 0; }, 5000))
        return -1;
    return double(probe.endedNs - startNs) / 1e6;
}

} // namespace

// The words of the list's answer, as the page's rows and the reference's labels show them.
Json answerWords()
{
    return notetest::words(1, kWords);
}

// A word and its meanings on one line, the text of a reference row.
QString plainRowText(const Json &word)
{
    QStringList meanings;
    for (const auto &meaning : word.value("wordTranslateList", Json::array()))
        meanings << QString::fromStdString(meaning.get<std::string>()).trimmed();
    return QString::fromStdString(word.value("wordName", std::string())) + QStringLiteral("  ") + meanings.join(QStringLiteral("; "));
}

class BatchRemoveBench : public QObject {
    Q_OBJECT

private:
    Figures m_pageFirst, m_pageBuilt, m_asked, m_answered, m_applied, m_pageTotal, m_pageSelectAll, m_pageTapReturned,
        m_refFirst, m_refSelectAll;

private slots:
    void initTestCase()
    {
        const QStringList args = QCoreApplication::arguments();
        if (args.size() > 1 && args.at(1).toInt() > 0)
            repeats = args.at(1).toInt();
    }

    void page()
    {
        const Json answer = Json{{"wordsNum", kWords}, {"wordsListData", answerWords()}};
        for (int round = 0; round < repeats; ++round) {
            notetest::World world;
            PaintPassProbe probe;
            qint64 askedNs = 0;
            world.server->setHandler([&](const testsupport::RecordedRequest &request) -> FakeReply {
                if (request.path != kOwnList)
                    return FakeReply::withStatus(404);
                askedNs = probe.clock.nsecsElapsed();
                return FakeReply::envelope(answer);
            });
            QTest::qWait(50);

            // The manager reports a finished reply before the request's own handlers see it.
            qint64 answeredNs = 0;
            const auto answered = QObject::connect(net::DioInstance::instance().manager(), &QNetworkAccessManager::finished,
                                                   [&]() { answeredNs = probe.clock.nsecsElapsed(); });
            notebook::WordsBatchRemoveView *view = nullptr;
            probe.counts = [&view](QWidget *w) {
                if (!view)
                    view = notetest::findView<notebook::WordsBatchRemoveView>(w->window());
                return view && view->rowCount() == kWords && isInside(w, builtRows(view));
            };
            probe.ready = [&view]() { return view && view->rowCount() == kWords && view->builtRowCount() > 0; };
            // The controller takes the words in a call queued to it; the calls before it carry the
            // request's own steps.
            probe.mayApply = [](QObject *target) {
                auto *controller = qobject_cast<notebook::WordsBatchRemoveController *>(target);
                return controller && controller->words()().empty();
            };
            qApp->installEventFilter(&probe);
            probe.clock.start();
            probe.arm();
            world.lastResult = world.navigator->pushNamed(notebook::WordsBatchRemoveRoute::kName,
                                                          QVariantMap{{"notebookId", "12"}, {"type", 1}, {"title", QStringLiteral("旅行")}});
            const double total = waitForPass(probe, 0);
            QObject::disconnect(answered);
            QVERIFY2(total >= 0, "the word rows were never painted");
            QVERIFY2(askedNs > 0 && answeredNs >= askedNs && probe.appliedNs >= answeredNs, "the answer's steps came out of order");
            m_pageTotal.add(total);
            m_asked.add(double(askedNs) / 1e6);
            m_answered.add(double(answeredNs - askedNs) / 1e6);
            m_applied.add(double(probe.appliedNs - answeredNs) / 1e6);
            m_pageBuilt.add(double(probe.readyNs - probe.appliedNs) / 1e6);
            m_pageFirst.add(double(probe.endedNs - probe.appliedNs) / 1e6);
            QTest::qWait(100);

            QVERIFY(view);
            probe.arm();
            const qint64 tapped = probe.clock.nsecsElapsed();
            QTest::mouseClick(view->selectAllButton(), Qt::LeftButton);
            m_pageTapReturned.add(double(probe.clock.nsecsElapsed() - tapped) / 1e6);
            const double selectAll = waitForPass(probe, tapped);
            QVERIFY2(selectAll >= 0, "no repaint after select all");
            QCOMPARE(view->countLabel()->text(), QStringLiteral("已选 %1 词").arg(kWords));
            m_pageSelectAll.add(selectAll);
            qApp->removeEventFilter(&probe);
        }
    }

    void reference()
    {
        const Json words = answerWords();
        for (int round = 0; round < repeats; ++round) {
            // The window is up before the rows arrive, as it is when the page is pushed.
            QWidget window;
            window.resize(notetest::kLandscape);
            auto *outer = new QVBoxLayout(&window);
            auto *scroll = new QScrollArea;
            scroll->setWidgetResizable(true);
            outer->addWidget(scroll);
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            QTest::qWait(50);

            PaintPassProbe probe;
            QList<QWidget *> rows;
            probe.counts = [&rows](QWidget *w) { return rows.contains(w); };
            qApp->installEventFilter(&probe);
            probe.clock.start();
            probe.arm();
            auto *content = new QWidget;
            auto *column = new QVBoxLayout(content);
            for (const auto &word : words) {
                auto *label = new QLabel(plainRowText(word));
                column->addWidget(label);
                rows << label;
            }
            scroll->setWidget(content);
            const double first = waitForPass(probe, 0);
            QVERIFY(first >= 0);
            m_refFirst.add(first);
            QTest::qWait(100);

            probe.arm();
            const qint64 tapped = probe.clock.nsecsElapsed();
            for (QWidget *row : std::as_const(rows)) {
                auto *label = static_cast<QLabel *>(row);
                label->setText(QStringLiteral("✓ ") + label->text());
            }
            const double selectAll = waitForPass(probe, tapped);
            QVERIFY(selectAll >= 0);
            m_refSelectAll.add(selectAll);
            qApp->removeEventFilter(&probe);
        }
    }

    void cleanupTestCase()
    {
        std::printf("\n%d words, %d repeats each\n", kWords, repeats);
        std::printf("first paint  page, from the answer applied: %s   [target 100 ms]\n", qPrintable(m_pageFirst.text()));
        std::printf("  of which until the rows were built (next layout event): %s\n", qPrintable(m_pageBuilt.text()));
        std::printf("             plain QLabel list of the same words: %s\n", qPrintable(m_refFirst.text()));
        std::printf("  before it, not counted: route pushed until the request reached the server: %s\n", qPrintable(m_asked.text()));
        std::printf("                          server reached until the reply finished: %s\n", qPrintable(m_answered.text()));
        std::printf("                          reply finished until the answer was applied (decoding): %s\n", qPrintable(m_applied.text()));
        std::printf("  route pushed until the first paint, everything: %s\n", qPrintable(m_pageTotal.text()));
        std::printf("select all   page: %s   [target 16 ms]\n", qPrintable(m_pageSelectAll.text()));
        std::printf("  of which until the tap returned: %s\n", qPrintable(m_pageTapReturned.text()));
        std::printf("             plain QLabel list: %s\n", qPrintable(m_refSelectAll.text()));
        std::fflush(stdout);
        benchrow::print("batch_remove", "first paint after the answer, 300 words (median)", m_pageFirst.median(), "ms",
                        m_refFirst.median(), benchrow::atMostAndRatio(100, 2));
        benchrow::print("batch_remove", "select all repainted (median)", m_pageSelectAll.median(), "ms",
                        m_refSelectAll.median(), benchrow::atMost(16));
    }
};

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    benchrow::useAppLook();
    BatchRemoveBench bench;
    // The optional repeat count is ours, not a test function name.
    return QTest::qExec(&bench, QStringList{QString::fromLocal8Bit(argv[0])});
}

#include "bench_batch_remove.moc"
