/*
 * Shows the article's paragraphs in a sheet at the bottom of the window, over the page. show()
 * wraps the sheet in a route widget, which dims the page, sets the sheet's height and decides when
 * to close. Inside the sheet a tapped word goes through a recogniser to handleWordTap(), which
 * highlights it and starts the look-up. The highlight is kept in the sheet, and each change to it
 * is followed by configure(), which hands the list its complete state again.
 */
#include "page/article/article_read_tab/practice/OriginalTextSheet.h"

#include "common/interaction/WordClick.h"
#include "common/navigation/Navigator.h"
#include "common/navigation/Route.h"
#include "core/extension/SizeExtension.h"
#include "core/widgets/ClearScrollBackground.h"
#include "page/article/article_read_tab/ArticleWidgets.h"
#include "page/article/article_read_tab/paragraph/ExtensiveParagraphList.h"
#include "widget/dialog/DialogRoute.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace article {

using core::SizeExtension;
using model::sw_book_read_detail::ExtensiveList;
using model::sw_book_read_detail::SpecialWords;

namespace {

int px(double value)
{
    return int(std::lround(value));
}

// The sheet: the article's paragraphs with their own highlight and look-up.
class OriginalTextSheetView : public TapBox {
public:
    // The tap callback is stored while members declared after the cache are not yet set; that is
    // fine because it runs only on a tap, never during construction.
    OriginalTextSheetView(std::vector<ExtensiveList> paragraphs, std::vector<SpecialWords> specialWords)
        : m_paragraphs(std::move(paragraphs)), m_specialWords(std::move(specialWords)),
          m_recognizers([this](const QString &word) { handleWordTap(word); })
    {
        setObjectName(QStringLiteral("originalTextSheet"));
        BoxStyle style;
        style.fill = QColor(0xF8, 0xFA, 0xFC);
        style.radius = SizeExtension::r(16);
        style.topCornersOnly = true;
        setBoxStyle(style);
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(0, px(SizeExtension::dh(8, 10)), 0, 0);
        column->setSpacing(px(SizeExtension::dh(8, 10)));
        BoxStyle handleStyle;
        handleStyle.fill = QColor(0xD0, 0xD3, 0xD9);
        handleStyle.radius = -1;
        auto *handle = new TapBox(handleStyle, this);
        handle->setFixedSize(px(SizeExtension::r(36)), px(SizeExtension::r(4)));
        column->addWidget(handle, 0, Qt::AlignHCenter);
        auto *scroll = new QScrollArea(this);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        core::clearScrollBackground(scroll);
        auto *content = new QWidget;
        auto *inner = new QVBoxLayout(content);
        const int pad = px(SizeExtension::dw(16, 16));
        inner->setContentsMargins(pad, 0, pad, pad);
        m_list = new ExtensiveParagraphListWidget(content);
        inner->addWidget(m_list);
        inner->addStretch();
        scroll->setWidget(content);
        column->addWidget(scroll, 1);
        configure();
    }
    // Stopping the recognisers clears their callbacks, which point at this view. They are released
    // with deleteLater() and so live a little longer than the sheet, but a tap on one then does
    // nothing.
    ~OriginalTextSheetView() override { m_recognizers.disposeAll(); }

    ExtensiveParagraphListWidget *list() const { return m_list; }
    QString highlight() const { return m_highlight; }

    // One look-up at a time: m_busy is set from an accepted tap until the look-up's future
    // finishes, and taps in between are dropped. The word is trimmed first, so " word " looks up
    // "word", and a blank one returns before m_busy is set.
    void handleWordTap(const QString &word)
    {
        if (m_busy)
            return;
        const QString trimmed = word.trimmed();
        if (trimmed.isEmpty())
            return;
        m_busy = true;
        m_highlight = trimmed;
        // Draws the highlight before the look-up starts.
        configure();
        QPointer<OriginalTextSheetView> self(this);
        interaction::WordTapOptions options;
        options.type = interaction::WordDialogType::article;
        // The highlight goes when the look-up reports its closing, separately from m_busy, which
        // waits for the future. The guarded pointer covers a sheet that is destroyed first.
        options.onClose = [self]() {
            if (!self)
                return;
            self->m_highlight.clear();
            self->configure();
        };
        interaction::WordClick::instance().handleWordTap(this, trimmed, options).finally(this, [this]() { m_busy = false; });
    }

private:
    // Can be called as often as needed: the recognisers come from the same cache each time, so an
    // occurrence with a known key keeps its recogniser across calls.
    void configure()
    {
        ExtensiveParagraphStyle style;
        style.primary = QColor(0x19, 0x1D, 0x31);
        style.secondary = QColor(0x99, 0x99, 0x99);
        // Black at an alpha of 31 out of 255, about 12 percent, so the text stays readable through
        // the highlight.
        style.highlight = QColor(0, 0, 0, 31);
        style.fontSizeValue = 0;
        style.fontWeight = 500;
        style.showChinese = false;
        style.paragraphSpace = SizeExtension::dh(16, 8);
        ExtensiveParagraphHost host;
        host.recognizers = m_recognizers.source();
        QPointer<OriginalTextSheetView> self(this);
        // The list can set and clear the highlight itself through these two callbacks. They take
        // the text as it comes, start no look-up and leave m_busy alone.
        host.onHighlight = [self](const QString &text) {
            if (!self)
                return;
            self->m_highlight = text;
            self->configure();
        };
        host.onHighlightClear = [self]() {
            if (!self)
                return;
            self->m_highlight.clear();
            self->configure();
        };
        m_list->setConfiguration(m_paragraphs, m_specialWords, style, m_highlight, host);
    }

    std::vector<ExtensiveList> m_paragraphs;
    std::vector<SpecialWords> m_specialWords;
    WordTapRecognizerCache m_recognizers;
    ExtensiveParagraphListWidget *m_list;
    QString m_highlight;
    bool m_busy = false;
};

// The sheet's route: dims the page, keeps the sheet at the bottom, closes on a press above
// it, and closes itself once the window is in the landscape layout.
class OriginalTextSheetRoute : public QWidget {
public:
    // The stretch above the sheet takes all the height that the sheet leaves, which keeps it at
    // the bottom.
    explicit OriginalTextSheetRoute(QWidget *sheet) : m_sheet(sheet)
    {
        setObjectName(QStringLiteral("originalTextSheetRoute"));
        // A sheet over the page, which shows around it.
        setProperty("layoutOverlay", true);
        setProperty("layoutSeeThrough", true);
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addStretch();
        layout->addWidget(sheet);
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        // The sheet's height is a share of the route's height and is therefore set anew on each
        // resize.
        m_sheet->setFixedHeight(px(height() * OriginalTextSheet::kHeightShare));
        scheduleLandscapeCheck();
    }
    void showEvent(QShowEvent *event) override
    {
        QWidget::showEvent(event);
        scheduleLandscapeCheck();
    }
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), core::kDialogBarrierColor); }
    void mousePressEvent(QMouseEvent *event) override
    {
        // Accepted in either case, so the press does not travel on to a parent widget. Presses
        // that the sheet's children ignore also arrive here, hence the test that the point lies
        // outside the sheet before closing.
        event->accept();
        if (!m_sheet->geometry().contains(event->position().toPoint()))
            core::closeDialog(this);
    }

private:
    // Called from resize and show events, so the closing is put off to the event loop instead of
    // happening in the middle of one. m_checkPending merges a show and a resize that come together
    // into one check.
    void scheduleLandscapeCheck()
    {
        if (!SizeExtension::isLandscapeWindow() || m_checkPending)
            return;
        m_checkPending = true;
        QTimer::singleShot(0, this, [this]() {
            m_checkPending = false;
            core::Route *route = core::Route::of(this);
            // Asked again because the window may have turned back since the check was queued, and
            // the route may be missing or no longer active.
            if (SizeExtension::isLandscapeWindow() && route && route->isActive())
                core::closeDialog(this);
        });
    }

    QWidget *m_sheet;
    bool m_checkPending = false;
};

} // namespace

core::Future<QVariant> OriginalTextSheet::show(QWidget *context, const std::vector<ExtensiveList> &paragraphs,
                                               const std::optional<std::vector<SpecialWords>> &specialWords)
{
    core::Navigator *navigator = core::Navigator::rootOf(context);
    // With no navigator to push on, the caller gets a finished future with an empty value and does
    // not wait forever.
    if (!navigator)
        return core::Future<QVariant>::resolved(QVariant());
    // The sheet keeps its own copies of both lists, so the caller's may change or go away while it
    // is open. Absent special words become an empty list.
    auto *sheet = new OriginalTextSheetView(paragraphs, specialWords.value_or(std::vector<SpecialWords>{}));
    // The widget is made here, once, and the route's builder returns this same one; the guard
    // makes it return null if the widget has been destroyed by then.
    QPointer<QWidget> view(new OriginalTextSheetRoute(sheet));
    return navigator->push(new core::Route(core::RouteType::modalBottomSheet, core::RouteSettings{},
                                           [view](core::Route *) -> QWidget * { return view; }));
}

} // namespace article
