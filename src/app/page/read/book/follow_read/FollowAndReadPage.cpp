/*
 * Shows the follow-and-read page: title bar, counter with step buttons, swipeable sentence pages,
 * score card and three voice buttons. The controller holds the state; taps and swipes call it, and
 * its changed() signal leads back to refresh(), which rewrites the texts and rebuilds the score
 * card and buttons. Sentence moves from the pager, the step buttons and the drawer all pass
 * through selectSentence(), which may refuse them. Sentence text is rich text whose words are
 * links, so a tapped word comes back as a link address. The widgets refresh() touches must exist
 * before the controller starts.
 */
#include "FollowAndReadPage.h"

#include "common/interaction/WordClick.h"
#include "common/navigation/RouteUtils.h"
#include "core/device/ScreenAdaptation.h"
#include "core/extension/SizeExtension.h"
#include "core/widgets/ClearScrollBackground.h"
#include "core/widgets/ElidedLabel.h"
#include "page/read/book/exercise_page/ExercisePage.h"
#include "page/read/book/widget/BookSheet.h"
#include "widget/AssetIconView.h"
#include "widget/AssetPainter.h"
#include "widget/CoverToggleButton.h"
#include "widget/HorizontalPager.h"
#include "widget/SeeThroughScroll.h"
#include "widget/WidgetColors.h"

#include <QEasingCurve>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <cmath>

namespace reader {

using core::SizeExtension;
using media::voice_dto::VoiceDto;

namespace {

const QColor kTitle(0x19, 0x1D, 0x31);
const QColor kCover(0xEC, 0xEC, 0xEC);
const QString kRead = QStringLiteral("assets/svg/read/");

// Display-only progress: value of maximum.
class ProgressLine : public QWidget {
public:
    int value = 1;
    int maximum = 1;
    ProgressLine()
    {
        core::followScreen(this, [this]() { setFixedHeight(int(SizeExtension::r(14))); });
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const double y = height() / 2.0;
        // Share of the way from the first step to the last: 3 of 5 gives 2/4 = 0.5, and 1 of 5
        // gives 0. A single step counts as complete, which also avoids dividing by zero.
        const double f = maximum <= 1 ? 1.0 : double(value - 1) / (maximum - 1);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xEB, 0xEB, 0xEB));
        // The track is inset by 6 on both sides, the radius of the knob, so the knob stays whole
        // at either end. At a width of 312 the track is 300 long, and half way puts the knob at x
        // = 156.
        p.drawRoundedRect(QRectF(6, y - 1.5, width() - 12, 3), 1.5, 1.5);
        p.setBrush(QColor(0x0F, 0xAF, 0xFF));
        const double x = 6 + (width() - 12) * f;
        p.drawRoundedRect(QRectF(6, y - 1.5, x - 6, 3), 1.5, 1.5);
        p.drawEllipse(QPointF(x, y), 6, 6);
    }
};

// Five stars for score / 20: full, half or outline.
class Stars : public QWidget {
public:
    double value = 0;
    Stars()
    {
        core::followScreen(this, [this]() { setFixedSize(int(SizeExtension::r(110)), int(SizeExtension::r(22))); });
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Each star fills a square as high as the widget, so five of them take the 110 by 22 that
        // the constructor sets.
        const double s = height();
        for (int k = 1; k <= 5; ++k) {
            const QRectF box((k - 1) * s, 0, s, s);
            QPolygonF star;
            for (int i = 0; i < 10; ++i) {
                const double r = (i % 2 == 0) ? s / 2 : s / 4.5;
                // Ten points, 36 degrees apart and starting straight up, alternate between the
                // outer radius and the inner one; joined in order they make a five-pointed star.
                const double a = -M_PI / 2 + i * M_PI / 5;
                star << QPointF(box.center().x() + r * std::cos(a), box.center().y() + r * std::sin(a));
            }
            p.setPen(QPen(QColor(0xFF, 0xD0, 0x00), 1.2));
            p.setBrush(Qt::NoBrush);
            p.drawPolygon(star);
            // Any part of a star beyond the whole ones shows as a half: a value of 3.2 gives three
            // full stars, a half fourth and an outlined fifth.
            const double fill = value >= k ? 1.0 : (value > k - 1 ? 0.5 : 0.0);
            if (fill > 0) {
                p.save();
                // Clipping to the left part of the box cuts the filled star in two while the
                // outline drawn before stays complete. save() and restore() keep the clip and the
                // brush from reaching the next star.
                p.setClipRect(QRectF(box.left(), box.top(), box.width() * fill, box.height()));
                p.setBrush(QColor(0xFF, 0xD0, 0x00));
                p.drawPolygon(star);
                p.restore();
            }
        }
    }
};

// Returns a label without a parent; the layout it is added to gives it one. The font is set inside
// the screen callback, so it follows a change of scale, and the callback copies its values because
// it outlives this call.
QLabel *label(const QString &text, double size, const QColor &colour, int weight = QFont::Normal, bool english = false)
{
    auto *l = new QLabel(text);
    core::followScreen(l, [l, size, weight, english]() { l->setFont(core::widgetFont(SizeExtension::r(size), weight, english)); });
    l->setStyleSheet(QStringLiteral("color:%1").arg(colour.name()));
    return l;
}

} // namespace

// Builds the widgets from top to bottom, connects them to the controller and only then starts it.
FollowAndReadPage::FollowAndReadPage(CatalogueDetailData chapter, std::vector<SentenceDtoList> sentences,
                                     int startIndex, QWidget *parent)
    : QWidget(parent), m_controller(new FollowAndReadController(std::move(chapter), std::move(sentences), startIndex, this)),
      m_startIndex(startIndex)
{
    setObjectName(QStringLiteral("followAndReadPage"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xF5, 0xF7, 0xFA));
    setPalette(pal);
    auto *column = new QVBoxLayout(this);

    // Title bar.
    auto *bar = new QWidget;
    auto *barRow = new QHBoxLayout(bar);
    barRow->setContentsMargins(0, 0, 0, 0);
    auto *backIcon = new core::AssetIconButton(QStringLiteral("assets/svg/back.svg"), QSizeF(24, 24));
    connect(backIcon, &core::AssetIconButton::clicked, this, [this] { back(); });
    barRow->addWidget(backIcon);
    auto *title = new core::ElidedLabel(m_controller->chapter().catalogueName.value_or(QString()), font(), kTitle);
    title->setObjectName(QStringLiteral("chapterTitle"));
    title->setAlignment(Qt::AlignCenter);
    barRow->addWidget(title, 1);
    auto *menu = new core::AssetIconButton(QStringLiteral("assets/svg/book/menu.svg"), QSizeF(24, 24));
    menu->setObjectName(QStringLiteral("drawerIcon"));
    connect(menu, &core::AssetIconButton::clicked, this, [this] { openDrawer(); });
    barRow->addWidget(menu);
    column->addWidget(bar);

    // Counter and cover mode.
    auto *counterRow = new QHBoxLayout;
    m_counter = new QLabel;
    m_counter->setObjectName(QStringLiteral("counter"));
    m_counter->setTextFormat(Qt::RichText);
    counterRow->addWidget(m_counter);
    auto *counterGap = new QWidget;
    counterRow->addWidget(counterGap);
    counterRow->addWidget(buildStepButtons());
    counterRow->addStretch();
    // The mode lives in the controller, where wordContent() and tapWord() read it. refresh() then
    // rewrites the pages already made, so a neighbouring page has the new cover before it is
    // swiped in.
    m_cover = new core::CoverToggleButton(m_controller->coverMode, [this](int mode) {
        m_controller->coverMode = mode;
        m_cover->setMode(mode);
        refresh();
    });
    counterRow->addWidget(m_cover);
    column->addLayout(counterRow);
    auto *progress = new ProgressLine;
    m_progress = progress;
    column->addWidget(progress);

    // The sentence pages.
    // A sentence page is made when it first comes into sight and kept. A drag that starts
    // anywhere on a page (the text, its scroll area) swipes; the controller may refuse the move,
    // and then asks the pager back to the current sentence.
    m_pager = new core::HorizontalPager;
    for (int i = 0; i < m_controller->sentenceCount(); ++i)
        m_pager->addLazyPage([this, i] { return buildPage(i); });
    // Uses the controller's index, which has been brought into range, not the raw startIndex. It
    // comes before the settled connection, so placing the pager does not count as a move by the
    // learner.
    m_pager->jumpTo(m_controller->currentIndex());
    column->addWidget(m_pager, 1);
    // The sentences are what the page is about: Left and Right turn them from the start.
    m_pager->setFocus(Qt::OtherFocusReason);
    connect(m_controller, &FollowAndReadController::pageRequested, m_pager, &core::HorizontalPager::animateTo);
    // The comparison stops an echo: a move made by the controller also ends in a settled page, but
    // by then the index is already current. After a refused swipe the pager returns to the current
    // page, and nothing more happens.
    connect(m_pager, &core::HorizontalPager::settled, this, [this](int index) {
        if (index != m_controller->currentIndex())
            m_controller->selectSentence(index);
    });

    // Recording, legend, score card.
    auto *wave = new core::AssetIconView(QStringLiteral("assets/svg/wordDetail/other/recording.gif"), QSizeF(60, 40));
    wave->setObjectName(QStringLiteral("recordingAnimation"));
    m_recordingView = wave;
    column->addWidget(wave, 0, Qt::AlignHCenter);
    auto *legend = new QWidget;
    legend->setObjectName(QStringLiteral("legend"));
    auto *legendRow = new QHBoxLayout(legend);
    legendRow->setContentsMargins(0, 0, 0, 0);
    legendRow->addWidget(label(QStringLiteral("色彩释义:"), 12, kTitle));
    // Index 2 is labelled good, 1 fair and 0 to be corrected, so the squares run from best to
    // worst.
    for (const auto &[colour, name] : {std::pair{scoreColourAt(2), QStringLiteral("很好")},
                                       std::pair{scoreColourAt(1), QStringLiteral("一般")},
                                       std::pair{scoreColourAt(0), QStringLiteral("纠正")}}) {
        auto *square = new QWidget;
        core::followScreen(square, [square]() { square->setFixedSize(int(SizeExtension::r(10)), int(SizeExtension::r(10))); });
        square->setStyleSheet(QStringLiteral("background:%1").arg(colour.name()));
        legendRow->addWidget(square);
        legendRow->addWidget(label(name, 12, kTitle));
    }
    legendRow->addStretch();
    m_legend = legend;
    column->addWidget(legend);
    m_scoreCard = new QWidget;
    m_scoreCard->setObjectName(QStringLiteral("scoreCard"));
    // Left empty here; refresh() fills it when there is a score to show. The outer widget stays,
    // so the card keeps its place in the column.
    new QVBoxLayout(m_scoreCard);
    m_scoreCard->layout()->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_scoreCard);

    // The three buttons.
    m_buttons = new QWidget;
    new QHBoxLayout(m_buttons);
    column->addWidget(m_buttons);

    // One looping animation for the page; it is read into the opacity of whichever model-voice
    // button is on screen (the buttons are rebuilt as the state changes).
    m_pulse = new QVariantAnimation(this);
    // One loop covers fading up and fading down, hence twice kPulseMs. The loop count of -1
    // repeats it until refreshPulse() stops it.
    m_pulse->setDuration(2 * kPulseMs);
    m_pulse->setStartValue(0.0);
    m_pulse->setEndValue(1.0);
    m_pulse->setLoopCount(-1);
    connect(m_pulse, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        if (!m_pulseEffect)
            return;
        // Forth over the first half, back over the second, eased at both ends.
        const double t = value.toDouble();
        // Folds the linear run into a triangle: 0.25 gives 0.5, 0.5 gives 1, and 0.75 gives 0.5
        // again. Start and end of the loop are both 0, so the repeat shows no jump.
        const double phase = t < 0.5 ? 2 * t : 2 * (1 - t);
        m_pulseEffect->setOpacity(kPulseLowest + (1 - kPulseLowest) * QEasingCurve(QEasingCurve::InOutQuad).valueForProgress(phase));
    });

    // Connected before start(), which emits changed() while it selects the sentence. That runs
    // refresh(), so the pager, score card, button row and pulse have to exist by this point.
    connect(m_controller, &FollowAndReadController::changed, this, [this] { refresh(); });
    m_controller->start();
    // The page takes every size from the window's scale here: a turned window lays it out anew
    // in place, on the sentence, score and recording the learner is at.
    core::followScreen(this, [this, column, bar, backIcon, title, menu, counterGap, wave]() {
        column->setContentsMargins(int(SizeExtension::w(12)), 0, int(SizeExtension::w(12)), int(SizeExtension::h(10)));
        bar->setFixedHeight(int(SizeExtension::h(48)));
        const double icon = SizeExtension::r(24);
        backIcon->setIconSize(QSizeF(icon, icon));
        menu->setIconSize(QSizeF(icon, icon));
        title->setFont(core::widgetFont(SizeExtension::r(17), QFont::Bold));
        counterGap->setFixedWidth(int(SizeExtension::w(12)));
        wave->setIconSize(QSizeF(SizeExtension::r(60), SizeExtension::r(40)));
        m_buttons->layout()->setContentsMargins(0, int(SizeExtension::h(6)), 0, 0);
        // Pages not made yet are skipped here; buildPage() styles them with the scale in force
        // when they are made.
        for (int i = 0; i < m_controller->sentenceCount(); ++i)
            if (QWidget *page = m_pager->page(i))
                if (auto *text = page->findChild<QLabel *>(QStringLiteral("sentenceText")))
                    styleSentenceText(text);
        // The score card and the voice buttons take their sizes while they are built, and the
        // counter and the Chinese line carry pixel sizes in their markup, so a new scale needs all
        // of them made again.
        refresh();
    });
}

// Shared by buildPage() and the screen callback, so that a page made before a change of scale and
// one made after it look alike.
void FollowAndReadPage::styleSentenceText(QLabel *text)
{
    text->setFont(core::widgetFont(SizeExtension::r(24), QFont::Bold, true));
    text->setMargin(int(SizeExtension::r(8)));
}

// Makes the previous and next controls and keeps them in m_previous and m_next for
// refreshStepButtons(). Their clicks go through swipe(), so they are refused during a recording
// just as a drag is.
QWidget *FollowAndReadPage::buildStepButtons()
{
    auto *holder = new QWidget;
    auto *row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    const double s = 22;
    auto *previous = new core::AssetIconButton(QStringLiteral("assets/svg/book/media/previousIcon.svg"), QSizeF(s, s));
    previous->setObjectName(QStringLiteral("previousSentence"));
    connect(previous, &core::AssetIconButton::clicked, this, [this] { swipe(-1); });
    auto *next = new core::AssetIconButton(QStringLiteral("assets/svg/book/media/nextIcon.svg"), QSizeF(s, s));
    next->setObjectName(QStringLiteral("nextSentence"));
    connect(next, &core::AssetIconButton::clicked, this, [this] { swipe(1); });
    row->addWidget(previous);
    row->addWidget(next);
    core::followScreen(holder, [row, previous, next]() {
        row->setSpacing(int(SizeExtension::w(8)));
        const double side = SizeExtension::r(22);
        previous->setIconSize(QSizeF(side, side));
        next->setIconSize(QSizeF(side, side));
    });
    m_previous = previous;
    m_next = next;
    return holder;
}

void FollowAndReadPage::refreshStepButtons()
{
    // At either end the control stays in place, dimmed, and does nothing.
    const int index = m_controller->currentIndex();
    const bool hasPrevious = index > 0;
    const bool hasNext = index + 1 < m_controller->sentenceCount();
    // With 5 sentences, index 0 turns off only previous and index 4 only next; a chapter of one
    // sentence turns off both.
    for (auto [button, enabled] : {std::pair{m_previous, hasPrevious}, std::pair{m_next, hasNext}}) {
        button->setEnabled(enabled);
        // The effect is created on the first call and reused later, because this runs on each
        // refresh. The cast gives null while the button has no effect yet.
        auto *dim = qobject_cast<QGraphicsOpacityEffect *>(button->graphicsEffect());
        if (!dim) {
            dim = new QGraphicsOpacityEffect(button);
            button->setGraphicsEffect(dim);
        }
        dim->setOpacity(enabled ? 1.0 : 0.3);
    }
}

// Matches the pulse to the playback state. refresh() calls it after making a new model-voice
// button, so m_pulseEffect already belongs to the button on screen.
void FollowAndReadPage::refreshPulse()
{
    if (!m_controller->isStandardPlaying()) {
        m_pulse->stop();
        // Stopping leaves the opacity wherever the pulse was, so it is put back to full.
        if (m_pulseEffect)
            m_pulseEffect->setOpacity(1.0);
        return;
    }
    // A pulse that is already running carries on, so a refresh in the middle of playback does not
    // throw it back to its start.
    if (m_pulse->state() != QAbstractAnimation::Running)
        m_pulse->start();
}

// Closes the controller unless that has already been done. It still exists here, because a QObject
// deletes its children after this body has run.
FollowAndReadPage::~FollowAndReadPage()
{
    if (!m_controller->isClosed())
        m_controller->onClose();
}

// Rewinds the chapter player before leaving, while the page and its controller are certainly still
// there.
void FollowAndReadPage::back()
{
    m_controller->back();
    core::RouteUtils::pop(this);
}

// Builds the rich text of one page, English words above the Chinese line, from the score, the
// cover mode and the highlighted word. It changes nothing, so it can be called again for any page;
// an index out of range gives an empty string.
QString FollowAndReadPage::wordContent(int index) const
{
    const auto &sentences = m_controller->sentences();
    if (index < 0 || index >= int(sentences.size()))
        return {};
    const auto &sentence = sentences[index];
    const int cover = m_controller->coverMode;
    auto englishSpan = [&](const QString &word, const QColor &colour, bool tappable) {
        const bool covered = cover == 1 || cover == 3;
        // A covered word gets the same colour for text and background. It stays in the text, so
        // lines break as before and nothing shifts when the cover is lifted.
        const QColor fg = covered ? kCover : colour;
        QString style = QStringLiteral("color:%1;text-decoration:none;").arg(fg.name());
        if (covered)
            style += QStringLiteral("background-color:%1;").arg(kCover.name());
        else if (!m_highlighted.isEmpty() && word == m_highlighted)
            style += QStringLiteral("background-color:rgba(0,0,0,31);");
        const QString escaped = word.toHtmlEscaped();
        if (!tappable)
            return QStringLiteral("<span style='%1'>%2 </span>").arg(style, escaped);
        // Percent encoding keeps quotes and spaces from breaking the attribute: don't becomes
        // w:don%27t. The three values go into a single arg() call because chained calls would take
        // the %27 for a placeholder. The space stands after the link, so it is neither tappable
        // nor coloured.
        return QStringLiteral("<a href='w:%1' style='%2'>%3</a> ")
            .arg(QString::fromLatin1(word.toUtf8().toPercentEncoding()), style, escaped);
    };
    QString html;
    // A scored sentence takes its words from the scoring answer, since the colours belong to those
    // words. If the answer has no word list, the sentence's own English text is used in the plain
    // title colour.
    if (const VoiceDto *score = m_controller->scoreAt(index)) {
        if (!score->textScoreList.empty()) {
            for (const auto &word : score->textScoreList)
                html += englishSpan(word.words, core::widget_colors::scoreTextColour(wordScoreColour(word.wordsColorType)), true);
        } else {
            html += englishSpan(sentence.sentenceEn.value_or(QString()), kTitle, true);
        }
    } else if (sentence.textList) {
        for (const auto &word : *sentence.textList)
            html += englishSpan(word.words.value_or(QString()), kTitle, true);
    }
    const bool cnCovered = cover == 2 || cover == 3;
    html += QStringLiteral("<br><br><span style='font-size:%1px;font-weight:400;color:%2;%3'>%4</span>")
                .arg(int(SizeExtension::r(16)))
                .arg(cnCovered ? kCover.name() : QStringLiteral("#717980"))
                .arg(cnCovered ? QStringLiteral("background-color:#ECECEC;") : QString())
                .arg(sentence.sentenceCn.value_or(QString()).toHtmlEscaped());
    return html;
}

// Makes the scrollable page of one sentence. The label's object name matters: refresh() and the
// screen callback find it by that name to renew its text and font.
QWidget *FollowAndReadPage::buildPage(int index)
{
    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    // The sentence wraps in the page's width; it never scrolls sideways.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setProperty("layoutScrolls", true);
    core::clearScrollBackground(scroll);
    auto *text = new QLabel;
    text->setObjectName(QStringLiteral("sentenceText"));
    text->setProperty("sentenceIndex", index);
    text->setWordWrap(true);
    text->setTextFormat(Qt::RichText);
    text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    styleSentenceText(text);
    text->setText(wordContent(index));
    // Reverses the link made in wordContent(): skips the two characters w: and decodes the rest,
    // so w:don%27t comes back as don't.
    connect(text, &QLabel::linkActivated, this, [this](const QString &link) {
        tapWord(QString::fromUtf8(QByteArray::fromPercentEncoding(link.mid(2).toUtf8())));
    });
    scroll->setWidget(text);
    scroll->viewport()->setAutoFillBackground(false);
    // Has to follow setWidget(), which turns this property on for the widget it is given; set
    // earlier, it would be undone and the label would paint over the page background.
    text->setAutoFillBackground(false);
    return scroll;
}

// Marks the word while its lookup is open. The mark is compared by text, so each link with the
// same word lights up, on the other pages too.
void FollowAndReadPage::tapWord(const QString &word)
{
    if (m_controller->coverMode == 1)
        return;
    m_highlighted = word;
    refresh();
    QPointer<FollowAndReadPage> self = this;
    // The mark goes whether the lookup succeeds or fails. The guarded pointer covers a page closed
    // while the lookup was still open.
    interaction::WordClick::instance().handleWordTap(this, word).finally(this, [self]() {
        if (!self)
            return;
        self->m_highlighted.clear();
        self->refresh();
    });
}

// Needs no range check of its own: stepping back from index 0 asks for -1, which selectSentence()
// turns down.
void FollowAndReadPage::swipe(int direction) { m_controller->selectSentence(m_controller->currentIndex() + direction); }

// Handles taps on the drawer's rows, which are plain labels without a click signal. Rows are
// recognised by the drawerRow property, and other events go on to the base class.
bool FollowAndReadPage::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease && watched->property("drawerRow").toBool()) {
        // Read before the sheet is closed, because the row is part of that sheet.
        const int index = watched->property("sentenceIndex").toInt();
        closeSheet(static_cast<QWidget *>(watched));
        // Tapping the current sentence just closes the drawer; its audio is not started again.
        if (index != m_controller->currentIndex())
            m_controller->selectSentence(index);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Builds a new sheet on each call, so the rows and the blue mark on the current sentence match the
// state at opening and need no updates later.
void FollowAndReadPage::openDrawer()
{
    auto *drawer = new QWidget;
    drawer->setObjectName(QStringLiteral("sentenceDrawer"));
    // A white panel; its list lies on it without a fill of its own.
    QPalette white = drawer->palette();
    white.setColor(QPalette::Window, Qt::white);
    drawer->setPalette(white);
    drawer->setAutoFillBackground(true);
    auto *column = new QVBoxLayout(drawer);
    auto *head = new QHBoxLayout;
    auto *name = new core::ElidedLabel(m_controller->chapter().catalogueName.value_or(QString()), font(), kTitle);
    name->setObjectName(QStringLiteral("drawerChapterName"));
    head->addWidget(name, 1);
    auto *close = new core::AssetIconButton(QStringLiteral("assets/svg/book/close.svg"), QSizeF(20, 20));
    core::followScreen(drawer, [name, close]() {
        name->setFont(core::widgetFont(SizeExtension::r(16), QFont::Bold));
        close->setIconSize(QSizeF(SizeExtension::r(20), SizeExtension::r(20)));
    });
    connect(close, &core::AssetIconButton::clicked, drawer, [drawer] { closeSheet(drawer); });
    head->addWidget(close);
    column->addLayout(head);
    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setProperty("layoutScrolls", true);
    auto *list = new QWidget;
    auto *rows = new QVBoxLayout(list);
    const auto &sentences = m_controller->sentences();
    QWidget *currentRow = nullptr;
    for (int i = 0; i < int(sentences.size()); ++i) {
        const bool current = i == m_controller->currentIndex();
        auto *row = new QLabel(QStringLiteral("%1.%2").arg(i + 1).arg(sentences[i].sentenceEn.value_or(QString())));
        row->setWordWrap(true);
        core::followScreen(row, [row]() { row->setFont(core::widgetFont(SizeExtension::r(14), QFont::Normal, true)); });
        row->setStyleSheet(QStringLiteral("color:%1;padding:6px 0").arg(current ? QStringLiteral("#4BA0F0")
                                                                                : QStringLiteral("black")));
        row->setCursor(Qt::PointingHandCursor);
        // eventFilter() takes the target from this zero-based index, not from the text, whose
        // numbers start at 1.
        row->setProperty("sentenceIndex", i);
        // A tap selects the sentence and closes the drawer (see eventFilter).
        row->setProperty("drawerRow", true);
        row->installEventFilter(this);
        rows->addWidget(row);
        if (current)
            currentRow = row;
    }
    rows->addStretch();
    core::setSeeThroughContent(scroll, list);
    column->addWidget(scroll, 1);
    showSheet(this, drawer, SheetSide::right, kSentenceDrawerWidth);
    // Queued, so the scrolling runs after control returns to the event loop, with the sheet
    // already shown. With scroll as context, the call is dropped if the drawer goes away before
    // that.
    if (currentRow)
        QMetaObject::invokeMethod(
            scroll, [scroll, currentRow]() { scroll->ensureWidgetVisible(currentRow); }, Qt::QueuedConnection);
}

// Brings the whole page in line with the controller. It runs on each changed() signal and can be
// repeated freely, since it reads the state afresh and keeps nothing from the previous run but the
// widgets themselves.
void FollowAndReadPage::refresh()
{
    const int index = m_controller->currentIndex();
    const int count = m_controller->sentenceCount();
    // Chained arg() calls fill the lowest number first, so the values go in by number and not by
    // position: the colour stands first in the markup but is passed last. The third of 12
    // sentences reads 3/12.
    m_counter->setText(QStringLiteral("<span style='color:%5;font-size:%1px;font-weight:600'>%2</span>"
                                      "<span style='color:#191D31;font-size:%3px'>/%4</span>")
                           .arg(int(SizeExtension::r(24)))
                           .arg(index + 1)
                           .arg(int(SizeExtension::r(15)))
                           .arg(count)
                           .arg(core::widget_colors::kSkyBlueReadable.name()));
    auto *progress = static_cast<ProgressLine *>(m_progress);
    progress->value = index + 1;
    progress->maximum = count;
    progress->update();
    if (m_pager) {
        // Renews each page made so far, not just the visible one, because cover mode and word
        // highlight apply to all of them.
        for (int i = 0; i < count; ++i)
            if (QWidget *page = m_pager->page(i))
                if (auto *text = page->findChild<QLabel *>(QStringLiteral("sentenceText")))
                    text->setText(wordContent(i));
    }
    const VoiceDto *score = m_controller->scoreAt(index);
    const bool recording = m_controller->isRecording();
    m_recordingView->setVisible(recording);
    // The legend explains the word colours until a score exists; from then on the score card takes
    // over. During a new recording of a scored sentence neither is shown.
    m_legend->setVisible(!score);
    // The score card.
    auto *cardLayout = m_scoreCard->layout();
    // Taking an item out of a layout does not delete its widget, so both are deleted here;
    // otherwise the old card would stay on screen under the new one.
    while (auto *item = cardLayout->takeAt(0)) {
        delete item->widget();
        delete item->layout();
        delete item;
    }
    // An older score is hidden while the sentence is recorded again and returns if that recording
    // brings no new one.
    m_scoreCard->setVisible(score && !recording);
    if (score && !recording) {
        auto *card = new QWidget;
        auto *cardColumn = new QVBoxLayout(card);
        cardColumn->setContentsMargins(0, 0, 0, 0);
        auto *top = new QHBoxLayout;
        top->addWidget(label(QStringLiteral("评分结果"), 14, kTitle, QFont::Bold));
        auto *stars = new Stars;
        // Turns a score out of 100 into stars: 85 gives 4.25, drawn as four full stars and a half
        // one.
        stars->value = wholeScore(score->score) / 20.0;
        top->addWidget(stars);
        top->addStretch();
        auto *total = label(QString::number(wholeScore(score->score)) + QStringLiteral("分"), 18,
                            scoreColour(wholeScore(score->score)), QFont::Bold);
        total->setObjectName(QStringLiteral("totalScore"));
        top->addWidget(total);
        cardColumn->addLayout(top);
        auto *parts = new QHBoxLayout;
        // Completeness, accuracy and fluency share one layout, each with its value above its name
        // and coloured by its own value, not by the total.
        for (const auto &[name, value] : {std::pair{QStringLiteral("完整度"), score->pronCompletion},
                                          std::pair{QStringLiteral("准确度"), score->pronAccuracy},
                                          std::pair{QStringLiteral("流利度"), score->pronFluency}}) {
            auto *part = new QVBoxLayout;
            part->addWidget(label(QString::number(wholeScore(value)) + QStringLiteral("分"), 14,
                                  scoreColour(wholeScore(value)), QFont::Bold),
                            0, Qt::AlignHCenter);
            part->addWidget(label(name, 12, QColor(0x71, 0x79, 0x80)), 0, Qt::AlignHCenter);
            parts->addLayout(part);
        }
        cardColumn->addLayout(parts);
        cardLayout->addWidget(card);
    }
    // The bottom buttons.
    auto *row = m_buttons->layout();
    // The row is made anew because icons, captions and sizes depend on the state. The stretches
    // between the buttons are items without a widget, for which the first delete does nothing.
    while (auto *item = row->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const double small = SizeExtension::r(36);
    const double big = SizeExtension::r(48);
    // Makes one icon with a caption below it. The click is connected with the page as context, and
    // the object name lets a button be found again after a rebuild.
    auto button = [&](const QString &icon, const QString &text, double size, std::function<void()> onTap,
                      const QString &name) {
        auto *box = new QWidget;
        box->setObjectName(name);
        auto *column = new QVBoxLayout(box);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(2);
        auto *iconView = new core::AssetIconButton(icon, QSizeF(size, size));
        connect(iconView, &core::AssetIconButton::clicked, this, std::move(onTap));
        column->addWidget(iconView, 0, Qt::AlignHCenter);
        column->addWidget(label(text, 11, QColor(0x33, 0x33, 0x33)), 0, Qt::AlignHCenter);
        return box;
    };
    // The cast holds because the constructor gives m_buttons a QHBoxLayout; addStretch() is not
    // part of the plain QLayout type.
    auto *buttons = static_cast<QHBoxLayout *>(row);
    buttons->addStretch();
    auto *standard = button(m_controller->isStandardPlaying() ? kRead + QStringLiteral("standardInPronunciation.svg")
                                                              : kRead + QStringLiteral("standardPronunciation.svg"),
                            QStringLiteral("标准发音"), small, [this] { m_controller->toggleStandard(); },
                            QStringLiteral("standardButton"));
    // The button owns its effect, so both go together at the next rebuild and m_pulseEffect has to
    // be set anew here each time.
    m_pulseEffect = new QGraphicsOpacityEffect(standard);
    m_pulseEffect->setOpacity(1.0); // the running pulse takes it over at its next frame
    standard->setGraphicsEffect(m_pulseEffect);
    buttons->addWidget(standard);
    buttons->addStretch();
    // Icon and caption follow the recording state, but the action is the same in both:
    // recordButton() decides between starting and stopping.
    buttons->addWidget(button(recording ? kRead + QStringLiteral("stopRecord.svg") : kRead + QStringLiteral("recording.svg"),
                              recording ? QStringLiteral("点击停止") : QStringLiteral("点击录音"), big,
                              [this] { m_controller->recordButton(); }, QStringLiteral("recordButton")));
    buttons->addStretch();
    buttons->addWidget(button(m_controller->isOwnVoicePlaying() ? kRead + QStringLiteral("myRecording.svg")
                                                                : kRead + QStringLiteral("myPronunciation.svg"),
                              QStringLiteral("我的发音"), small, [this] { m_controller->play(); },
                              QStringLiteral("ownVoiceButton")));
    buttons->addStretch();
    refreshStepButtons();
    // Comes last, because it acts on the effect of the button made above.
    refreshPulse();
}

} // namespace reader
