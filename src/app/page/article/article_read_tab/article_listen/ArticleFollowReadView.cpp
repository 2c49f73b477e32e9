/*
 * Lets a reader go through an article sentence by sentence, record them, see the scores and turn
 * the recordings into a dubbing work. The page registers a follow-read controller and a dubbing
 * controller under a tag made from its article screen, and the cards read their state from the
 * first. Taps on a card go to that controller; its changed signal comes back to the built cards,
 * which rebuild themselves only if their state differs. Creating a work runs as a chain of
 * futures: recorder check, audio pause, generation with its dialog, then the detail page.
 */
#include "page/article/article_read_tab/article_listen/ArticleFollowReadView.h"

#include "core/base/ControllerRegistry.h"
#include "core/extension/SizeExtension.h"
#include "core/utils/Toast.h"
#include "page/article/article_read_tab/ArticleReadTabController.h"
#include "page/article/article_read_tab/ArticleWidgets.h"
#include "page/article/article_read_tab/article_listen/DubbingViews.h"
#include "page/article/study_record/dubbing_detail/DubbingDetailRoute.h"
#include "widget/AssetIconView.h"
#include "widget/AssetPainter.h"
#include "widget/MovingPicture.h"
#include "widget/list_row/MeasuredRowList.h"
#include "widget/WidgetColors.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace article {

using core::Future;
using core::SizeExtension;

namespace {

const QColor kCurrentText(0x19, 0x1D, 0x31);
// A sentence not yet read, greyed but readable on the card.
const QColor kOtherText = core::widget_colors::kLightGreyOnCardReadable;
// By 3 minus the colour class.
const std::array<QColor, 4> kWordColours{QColor(0xEF, 0x41, 0x48), QColor(0xF9, 0x84, 0x3A), QColor(0x22, 0xCC, 0x77),
                                         QColor(0x22, 0xCC, 0x77)};

// Rounds to the nearest whole pixel, halves away from zero, so 10.5 gives 11. Scaled sizes go
// through here because Qt's fixed sizes, margins and spacings are integers.
int px(double value)
{
    return int(std::lround(value));
}

// Class 3 gives index 0, red; class 2 gives index 1, orange; classes 1 and 0 give green. The clamp
// keeps other values inside the table: class 5 gives -2 and becomes red, class -1 gives 4 and
// becomes green.
QColor wordColour(std::int64_t colourClass)
{
    const std::int64_t index = 3 - colourClass;
    return kWordColours[std::size_t(std::clamp<std::int64_t>(index, 0, 3))];
}

// The lower right half of a square, below its diagonal.
class DeleteCorner : public TapBox {
public:
    // The corner is a child that the card positions by hand, so its size is fixed here and does
    // not come from a layout.
    explicit DeleteCorner(QWidget *parent) : TapBox(BoxStyle{}, parent)
    {
        setObjectName(QStringLiteral("followDeleteCorner"));
        setTappable(true);
        const int side = px(SizeExtension::dr(36, 36));
        setFixedSize(side, side);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath triangle;
        triangle.moveTo(0, height());
        triangle.lineTo(width(), height());
        triangle.lineTo(width(), 0);
        triangle.closeSubpath();
        painter.fillPath(triangle, QColor(0xEF, 0x41, 0x48));
        // With a width of 36 the icon is 14.4 wide and starts at 19.6 in both directions. Its top
        // left corner then has x + y = 39.2, more than 36, so the whole icon stays inside the red
        // triangle.
        const double icon = width() * 0.4;
        core::paintAsset(painter, QStringLiteral("assets/svg/read/delete.svg"),
                         QRectF(width() - icon - 2, height() - icon - 2, icon, icon));
    }
};

// The returned widget is in fact a TapBox, which buildControls() relies on when it casts it back
// to connect clicked. The picture and the label let mouse events through, so a press on either of
// them reaches the button.
QWidget *controlButton(const QString &name, const QString &icon, const QString &label, bool gif, QWidget *parent)
{
    auto *button = new TapBox(BoxStyle{}, parent);
    button->setObjectName(name);
    button->setTappable(true);
    auto *column = new QVBoxLayout(button);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(px(SizeExtension::dr(4, 4)));
    const double side = SizeExtension::dr(36, 36);
    // The cast gives both branches of the conditional one pointer type, since the two picture
    // classes differ.
    QWidget *picture = gif ? static_cast<QWidget *>(new core::MovingPicture(icon, QSizeF(side, side), nullptr, button))
                           : new core::AssetIconView(icon, QSizeF(side, side), button);
    picture->setAttribute(Qt::WA_TransparentForMouseEvents);
    column->addWidget(picture, 0, Qt::AlignHCenter);
    auto *text = plainLabel(label, core::widgetFont(SizeExtension::dr(12, 12)), QColor(0x66, 0x66, 0x66), button);
    text->setObjectName(QStringLiteral("controlLabel"));
    text->setAttribute(Qt::WA_TransparentForMouseEvents);
    column->addWidget(text, 0, Qt::AlignHCenter);
    return button;
}

} // namespace

// One sentence: its (scored) text, and, when current, the Chinese, the scores and controls.
class ReadAndRecordCell : public TapBox {
public:
    // The cell starts without a parent and gets one when buildCard() adds it to the row's layout.
    // The refresh() here does the first build: the stored signature is still empty, while a
    // computed one has at least one character.
    ReadAndRecordCell(int index, ArticleListenFollowAndReadController *controller, QWidget *host)
        : TapBox(BoxStyle{}, nullptr), m_index(index), m_controller(controller), m_host(host)
    {
        setObjectName(QStringLiteral("readAndRecordCell"));
        setTappable(true);
        connect(this, &TapBox::clicked, this, [this]() {
            if (m_controller)
                m_controller->tapSentence(m_index, m_host);
        });
        refresh();
    }

    // Re-lays the card out when what it shows has changed.
    void refresh()
    {
        // The controller's changed signal does not say what changed, so the card compares a text
        // form of its state. Without this check a change to one sentence would rebuild the widgets
        // of the other built cards too.
        const QString signature = stateSignature();
        if (signature == m_signature)
            return;
        m_signature = signature;
        rebuild();
    }

private:
    // Holds what decides the look of the card. A current card without a score while recording
    // gives "c|010"; an idle one that is not current gives "-". The play and record flags count
    // only for the current card, as only that one shows controls. New state shown by rebuild() has
    // to be added here, or a change in it will not redraw the card.
    QString stateSignature() const
    {
        const auto &sentence = m_controller->sentences()[std::size_t(m_index)];
        const ScoreResultEntity *record = m_controller->recordOf(sentence.sentenceId.value_or(0));
        const bool current = m_controller->currentIndex() == m_index;
        QString s = current ? QStringLiteral("c") : QStringLiteral("-");
        if (record && record->result)
            s += record->result->toJsonText();
        if (current)
            s += QStringLiteral("|%1%2%3")
                     .arg(m_controller->isStandardPlaying())
                     .arg(m_controller->isRecording())
                     .arg(m_controller->isOwnVoicePlaying());
        return s;
    }

    void rebuild()
    {
        // A widget takes only one layout, so the old one must go before the new column is made.
        // Deleting a layout leaves its widgets alive, which is why the children are removed
        // separately below.
        delete layout();
        // Later: the control whose tap is being handled may be one of them.
        for (QWidget *child : findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
            // Deletion waits for the event loop, so the old controls are hidden at once and lose
            // their names; otherwise they would show through the new content and a lookup by name
            // could return a dying one.
            child->hide();
            child->setObjectName(QString());
            child->deleteLater();
        }
        const auto &sentence = m_controller->sentences()[std::size_t(m_index)];
        const ScoreResultEntity *record = m_controller->recordOf(sentence.sentenceId.value_or(0));
        const bool current = m_controller->currentIndex() == m_index;
        setProperty("current", current);
        setBoxStyle(BoxStyle{current ? QColor(0xE5, 0xF2, 0xFF) : QColor(0xF5, 0xF5, 0xF7), {}, false,
                             current ? std::optional<QColor>(QColor(0x1B, 0x88, 0xEE)) : std::nullopt, 1,
                             SizeExtension::dr(12, 12)});
        auto *column = new QVBoxLayout(this);
        const int pad = px(SizeExtension::dr(14, 14));
        // Keeps the text clear of the score badge. Taking the sizes at face value, the right
        // margin becomes 14 + 44 = 58, while the badge covers 8 to 48 from the right edge, which
        // leaves a gap of 10.
        const int badgeRoom = record && record->result ? px(SizeExtension::dr(44, 44)) : 0;
        column->setContentsMargins(pad, pad, pad + badgeRoom, pad);
        column->setSpacing(px(SizeExtension::dr(8, 8)));

        auto *english = new QLabel(this);
        english->setObjectName(QStringLiteral("followEnglish"));
        english->setWordWrap(true);
        english->setAttribute(Qt::WA_TransparentForMouseEvents);
        english->setFont(core::widgetFont(SizeExtension::dr(16, 17), QFont::Medium, true));
        // With word scores the line is put together from the scored words, one coloured span each,
        // and not from the sentence's own text. A result without word scores falls through to the
        // plain text.
        if (record && record->hasWordScores()) {
            // Built from escaped words only: the server's text is never markup.
            QString html;
            for (const auto &word : record->result->textScoreList)
                html += QStringLiteral("<span style=\"color:%1\">%2</span> ")
                            .arg(core::widget_colors::scoreTextColour(wordColour(word.wordsColorType)).name(), word.words.toHtmlEscaped());
            english->setTextFormat(Qt::RichText);
            // The loop adds a space after each span to separate the words; trimming drops the one
            // after the last word.
            english->setText(html.trimmed());
            english->setProperty("scored", true);
        } else {
            english->setTextFormat(Qt::PlainText);
            english->setText(sentence.sentenceEn.value_or(QString()));
            setLabelColor(english, current ? kCurrentText : kOtherText);
        }
        column->addWidget(english);

        if (record && record->result) {
            const QString score = record->result->score;
            auto *badge = new QLabel(this);
            badge->setObjectName(QStringLiteral("followScoreBadge"));
            badge->setProperty("asset", scoreBadgeAsset(score));
            badge->setProperty("score", score);
            const int side = px(SizeExtension::dr(40, 40));
            badge->setFixedSize(side, side);
            badge->setAlignment(Qt::AlignCenter);
            badge->setText(score);
            badge->setFont(core::widgetFont(SizeExtension::dr(14, 14), QFont::Bold, true));
            badge->setStyleSheet(QStringLiteral("color: white;"));
            const QImage image = core::renderAsset(scoreBadgeAsset(score), QSizeF(side, side), devicePixelRatioF());
            QPalette palette = badge->palette();
            badge->setAutoFillBackground(false);
            // Kept in the cell because the badge is a plain label: eventFilter() draws this image
            // when the label paints. It is rendered for the screen's pixel ratio so that it stays
            // sharp.
            m_badgeImage = image;
            badge->setProperty("layoutOverlay", true);
            badge->installEventFilter(this);
            // The badge is in no layout, and Qt does not show a child added to an already visible
            // parent by itself, so a rebuild on screen needs this call.
            badge->show();
            m_badge = badge;
        }

        if (current) {
            auto *chinese = plainLabel(sentence.sentenceCn.value_or(QString()), core::widgetFont(SizeExtension::dr(14, 14)),
                                       QColor(0x77, 0x77, 0x77), this, true);
            chinese->setObjectName(QStringLiteral("followChinese"));
            chinese->setAttribute(Qt::WA_TransparentForMouseEvents);
            column->addWidget(chinese);
            // The badge and the delete corner need only a result, but the three-part score card
            // also needs word scores.
            if (record && record->hasWordScores())
                column->addWidget(buildScoreCard(*record->result));
            column->addWidget(buildControls());
            if (record && record->result) {
                auto *corner = new DeleteCorner(this);
                corner->setProperty("layoutOverlay", true);
                // The id is copied into the handler, so the tap deletes the score of the sentence
                // this card was built for without looking it up again.
                const qint64 id = sentence.sentenceId.value_or(0);
                connect(corner, &TapBox::clicked, this, [this, id]() {
                    if (m_controller)
                        m_controller->deleteScoreResult(id);
                });
                corner->show();
                m_corner = corner;
            }
        }
        // On the first build the cell does not have its final width yet; resizeEvent() places the
        // overlays again once the layout has set it.
        placeOverlays();
    }

    // Lays out three equal columns, as the items have the same stretch. The values are strings and
    // are shown as they come with the unit added, so "85" reads "85分" and an empty value leaves
    // just the unit.
    QWidget *buildScoreCard(const VoiceDto &result)
    {
        auto *card = new QWidget(this);
        card->setObjectName(QStringLiteral("followScoreCard"));
        card->setAttribute(Qt::WA_TransparentForMouseEvents);
        auto *row = new QHBoxLayout(card);
        row->setContentsMargins(0, 0, 0, 0);
        const struct {
            QString label;
            QString value;
            QColor colour;
            QString icon;
        } metrics[] = {
            {QStringLiteral("完整度"), result.pronCompletion, QColor(0xF7, 0x90, 0x38), QStringLiteral("assets/svg/article/follow_completeness.svg")},
            {QStringLiteral("准确度"), result.pronAccuracy, QColor(0x20, 0xC4, 0x64), QStringLiteral("assets/svg/article/follow_accurate.svg")},
            {QStringLiteral("流利度"), result.pronFluency, QColor(0x25, 0xAE, 0xFF), QStringLiteral("assets/svg/article/follow_fluency.svg")},
        };
        for (const auto &metric : metrics) {
            auto *item = new QWidget(card);
            auto *column = new QVBoxLayout(item);
            column->setContentsMargins(0, 0, 0, 0);
            column->setSpacing(px(SizeExtension::dr(2, 2)));
            column->addWidget(plainLabel(metric.value + QStringLiteral("分"),
                                         core::widgetFont(SizeExtension::dr(16, 16), QFont::Bold), metric.colour, item),
                              0, Qt::AlignHCenter);
            auto *labelRow = new QHBoxLayout;
            labelRow->setSpacing(px(SizeExtension::dr(3, 3)));
            const double side = SizeExtension::dr(14, 14);
            labelRow->addWidget(new core::AssetIconView(metric.icon, QSizeF(side, side), item));
            labelRow->addWidget(plainLabel(metric.label, core::widgetFont(SizeExtension::dr(12, 12)),
                                           QColor(0x66, 0x66, 0x66), item));
            column->addLayout(labelRow);
            column->setAlignment(labelRow, Qt::AlignHCenter);
            row->addWidget(item, 1);
        }
        return card;
    }

    // Icons and labels are fixed at build time from the controller's flags. They stay right
    // because those flags are part of the signature, so a change in one builds a new row of
    // controls.
    QWidget *buildControls()
    {
        auto *row = new QWidget(this);
        row->setObjectName(QStringLiteral("followControls"));
        auto *layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, px(SizeExtension::dr(4, 4)), 0, 0);
        const bool standard = m_controller->isStandardPlaying();
        auto *model = controlButton(QStringLiteral("followStandard"),
                                    standard ? QStringLiteral("assets/svg/wordDetail/other/recording.gif")
                                             : QStringLiteral("assets/svg/read/standardPronunciation.svg"),
                                    QStringLiteral("标准发音"), standard, row);
        connect(static_cast<TapBox *>(model), &TapBox::clicked, this, [this]() {
            if (!m_controller)
                return;
            // The state is read again at the moment of the tap, not taken from the build, so the
            // tap stops or starts according to what is playing now.
            m_controller->isStandardPlaying() ? m_controller->stopStandardIfNeeded() : m_controller->playStandardVoice();
        });
        const bool recording = m_controller->isRecording();
        auto *record = controlButton(QStringLiteral("followRecord"),
                                     recording ? QStringLiteral("assets/svg/read/stopRecord.svg")
                                               : QStringLiteral("assets/svg/read/recording.svg"),
                                     recording ? QStringLiteral("点击停止") : QStringLiteral("点击录音"), false, row);
        connect(static_cast<TapBox *>(record), &TapBox::clicked, this, [this]() {
            if (m_controller)
                m_controller->handlePermissionToRecord(m_host);
        });
        const bool own = m_controller->isOwnVoicePlaying();
        auto *mine = controlButton(QStringLiteral("followOwn"),
                                   own ? QStringLiteral("assets/svg/read/myRecording.svg")
                                       : QStringLiteral("assets/svg/read/myPronunciation.svg"),
                                   QStringLiteral("我的发音"), false, row);
        connect(static_cast<TapBox *>(mine), &TapBox::clicked, this, [this]() {
            if (!m_controller)
                return;
            m_controller->isOwnVoicePlaying() ? m_controller->stopPlayerIfNeeded() : m_controller->playSound();
        });
        // The stretches 1, 2, 2, 2, 1 add up to 8, so a control gets about a quarter of the row:
        // roughly 80 of 320 pixels, with 40 left free at both ends.
        layout->addStretch(1);
        layout->addWidget(model, 2);
        layout->addWidget(record, 2);
        layout->addWidget(mine, 2);
        layout->addStretch(1);
        return row;
    }

    // With a width of 300, a 40 wide badge and a gap of 8, the badge sits at x = 252. The corner
    // goes flush into the bottom right. Both are raised because widgets created after them would
    // otherwise lie on top.
    void placeOverlays()
    {
        if (m_badge) {
            m_badge->move(width() - m_badge->width() - px(SizeExtension::dr(8, 8)), px(SizeExtension::dr(8, 8)));
            m_badge->raise();
        }
        if (m_corner) {
            m_corner->move(width() - m_corner->width(), height() - m_corner->height());
            m_corner->raise();
        }
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        TapBox::resizeEvent(event);
        placeOverlays();
    }

    // An event filter runs before the label's own painting, so the image lands beneath the score
    // text. The event is passed on afterwards, so the label still draws its number.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_badge && event->type() == QEvent::Paint) {
            QPainter painter(m_badge);
            painter.drawImage(QRectF(m_badge->rect()), m_badgeImage);
        }
        return TapBox::eventFilter(watched, event);
    }

private:
    int m_index;
    // Guarded, because the page's destructor removes the controller from the registry before Qt
    // deletes the page's child widgets, the cards among them.
    QPointer<ArticleListenFollowAndReadController> m_controller;
    QPointer<QWidget> m_host;
    // The state the card was last built for; empty only before the first build.
    QString m_signature;
    // The overlays are guarded pointers: after a rebuild that makes no new badge or corner they
    // still point to the old hidden one, and become null when its delayed deletion happens.
    QPointer<QLabel> m_badge;
    QPointer<QWidget> m_corner;
    QImage m_badgeImage;
};

// The address of the screen's controller tells screens apart, as two live objects cannot share
// one. A null controller gives "article_screen_0".
QString ArticleListenFollowAndRead::controllerTag(const ArticleReadTabController *controller)
{
    return QStringLiteral("article_screen_%1").arg(quintptr(controller));
}

ArticleListenFollowAndRead::ArticleListenFollowAndRead(const SwBookReadDetail &detail, ArticleReadTabController *controller,
                                                       QWidget *parent)
    : QWidget(parent), m_controller(controller), m_tag(controllerTag(controller))
{
    setObjectName(QStringLiteral("articleFollowRead"));
    // One pair of controllers per article screen: stacked screens never share them.
    auto &registry = core::ControllerRegistry::instance();
    m_followController = registry.put(new ArticleListenFollowAndReadController(detail), m_tag);
    // A dubbing controller already registered under this tag is reused; one is created only if
    // there is none.
    m_dubbing = registry.find<DubbingController>(m_tag);
    if (!m_dubbing)
        m_dubbing = registry.put(new DubbingController, m_tag);
    // Lets the tab controller pause this page's audio. The page itself is the key, and the
    // destructor uses it to unregister. If the follow-read controller is gone, there is nothing to
    // wait for and a finished future is returned.
    if (m_controller)
        m_controller->registerAudioPauseHandler(this, [this]() {
            return m_followController ? m_followController->pauseAudioOnTabChange() : Future<void>::resolved();
        });

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // An article may hold hundreds of sentences: only the cards near the view are built.
    m_list = new browse::MeasuredRowList(this);
    m_list->setObjectName(QStringLiteral("followReadList"));
    // Room for the last card above the floating button.
    auto *room = new QWidget;
    m_list->setFooter(room);
    layout->addWidget(m_list);

    // Floats over the bottom of the list.
    auto *button = new TapBox(
        BoxStyle{{}, std::make_pair(QColor(0x18, 0xBD, 0xFF), QColor(0x05, 0x9F, 0xFF)), false, {}, 1, -1}, this);
    button->setObjectName(QStringLiteral("createDubbingButton"));
    button->setProperty("layoutOverlay", true);
    button->setTappable(true);
    auto *buttonRow = new QHBoxLayout(button);
    auto *buttonText = plainLabel(kCreateDubbingText, QFont(), Qt::white, button);
    buttonText->setAlignment(Qt::AlignCenter);
    buttonText->setAttribute(Qt::WA_TransparentForMouseEvents);
    buttonRow->addWidget(buttonText);
    // Set before the screen callback below is handed over, since that callback sizes and places
    // the button through this member.
    m_createButton = button;
    // The same list, at the same card, in the turned window's sizes: the cards are made again.
    followScreen(this, [this, room, buttonText]() {
        // Guesses the height of a one-line card from what buildCard() and the cell use: 10 above,
        // 14 of padding twice and 1.5 times the font size of 16, so 10 + 28 + 24 = 62 at face
        // value. Changes to those margins belong here too.
        m_list->setEstimatedHeight(px(SizeExtension::dh(10, 10) + 2 * SizeExtension::dr(14, 14) +
                                      1.5 * SizeExtension::dr(16, 17)));
        // Button height, its gap to the bottom edge and 24 spare: 42 + 12 + 24 = 78 with the first
        // values. The button's top is 54 above the bottom, so the last card can scroll to 24 clear
        // of it.
        room->setFixedHeight(px(SizeExtension::dh(42, 46) + SizeExtension::dh(12, 16) + SizeExtension::dh(24, 24)));
        m_createButton->setFixedHeight(px(SizeExtension::dh(42, 46)));
        buttonText->setFont(core::widgetFont(SizeExtension::dr(16, 16), QFont::Medium));
        placeCreateButton();
        m_list->rebuildRows();
    });
    connect(button, &TapBox::clicked, this, [this]() { createDubbingWorks(); });
    m_createButton = button;

    connect(m_followController, &ArticleListenFollowAndReadController::changed, this, [this]() {
        // Only built cards need telling; a card built later reads the current state in its
        // constructor.
        for (QWidget *card : cards())
            static_cast<ReadAndRecordCell *>(card)->refresh();
    });
    connect(m_followController, &ArticleListenFollowAndReadController::jumpToTopRequested, this, [this]() {
        // The jump waits for the next turn of the event loop, so the work that asked for it
        // finishes first. With the page as context it is dropped if the page is deleted before
        // then.
        QTimer::singleShot(0, this, [this]() { m_list->jumpTo(0); });
    });
    rebuildCards();
}

void ArticleListenFollowAndRead::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeCreateButton();
}

// The button is in no layout, so it has to be placed after a resize of the page and after a change
// of its own height, which is read here. A page 375 wide with a side margin of 32 gives a button
// 311 wide.
void ArticleListenFollowAndRead::placeCreateButton()
{
    const int side = px(SizeExtension::dw(32, 24));
    const int bottom = px(SizeExtension::dh(12, 16));
    m_createButton->setGeometry(side, height() - bottom - m_createButton->height(), width() - 2 * side,
                                m_createButton->height());
    m_createButton->raise();
}

ArticleListenFollowAndRead::~ArticleListenFollowAndRead()
{
    // The dialog was given the dubbing controller, so it is closed before that controller is
    // removed. The pause handler goes next, so the tab controller keeps no callback into a page
    // that is being destroyed.
    closeGenerationDialog();
    if (m_controller)
        m_controller->unregisterAudioPauseHandler(this);
    if (m_followController) {
        m_followController->pauseAudioOnTabChange();
        core::ControllerRegistry::instance().remove<ArticleListenFollowAndReadController>(m_tag, true);
    }
    // The dubbing controller goes with the screen's route; a run still going ends at its next step.
    if (m_dubbing)
        core::ControllerRegistry::instance().remove<DubbingController>(m_tag, true);
}

void ArticleListenFollowAndRead::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // showEvent() comes again whenever the page is shown again, for example after a tab change;
    // the flag lets onReady() run for the first showing only. The timer lets that showing finish
    // beforehand.
    if (!m_readyStarted) {
        m_readyStarted = true;
        QTimer::singleShot(0, this, [this]() {
            if (m_followController)
                m_followController->onReady();
        });
    }
}

QList<QWidget *> ArticleListenFollowAndRead::cards() const
{
    QList<QWidget *> built;
    // The cell class has no Q_OBJECT of its own, so findChild() matches it as a TapBox. The cell
    // must therefore stay the only TapBox directly inside its row.
    for (QWidget *row : m_list->builtWidgets())
        if (auto *card = row->findChild<ReadAndRecordCell *>(QString(), Qt::FindDirectChildrenOnly))
            built << card;
    return built;
}

// A card in a row of the list's width, with the page's margins and the space above it.
QWidget *ArticleListenFollowAndRead::buildCard(int index)
{
    auto *row = new QWidget;
    auto *column = new QVBoxLayout(row);
    const int side = px(SizeExtension::dw(16, 12));
    // The space between cards belongs to the lower card's row, so the list needs no spacing of its
    // own; the first card gets a smaller one.
    const int above = index == 0 ? px(SizeExtension::dh(4, 4)) : px(SizeExtension::dh(10, 10));
    column->setContentsMargins(side, above, side, 0);
    column->addWidget(new ReadAndRecordCell(index, m_followController, this));
    return row;
}

void ArticleListenFollowAndRead::rebuildCards()
{
    QList<browse::MeasuredRowList::Id> ids;
    const int count = int(m_followController->sentences().size());
    // Ids start at 1 while the builder gets an index starting at 0: three sentences have the ids
    // 1, 2, 3 and are built as 0, 1, 2. An article without sentences gives an empty list.
    for (int i = 0; i < count; ++i)
        ids << browse::MeasuredRowList::Id(i + 1);
    m_list->setRows(ids, [this](int index) { return buildCard(index); });
}

void ArticleListenFollowAndRead::closeGenerationDialog()
{
    // close() is static and names no dialog, so the flag makes sure that this page closes one only
    // while its own is open. That also makes repeated calls harmless.
    if (!m_dialogShown)
        return;
    m_dialogShown = false;
    DubbingGenerationDialog::close();
}

// m_creating is held from the tap until the dialog has ended, so further taps meanwhile do
// nothing. The exits inside the chain have to clear it, or the button would stay dead.
Future<void> ArticleListenFollowAndRead::createDubbingWorks()
{
    if (m_creating || !m_followController || !m_dubbing)
        return Future<void>::resolved();
    m_creating = true;
    QPointer<ArticleListenFollowAndRead> self(this);
    // Taken at the moment of the tap, as the recorder's own answer arrives later. Either of the
    // two being true stops the creation.
    const bool recordingNow = m_followController->isRecording();
    return m_followController->recorderIsRecording()
        .then(this,
              [this, recordingNow](bool recording) -> Future<void> {
                  if (recording || recordingNow) {
                      core::showToast(kFinishRecordingFirstText);
                      m_creating = false;
                      return Future<void>::resolved();
                  }
                  // The dialog opens only when the dubbing controller calls back, so its future is
                  // not known yet and the steps share this holder. It starts with an empty result,
                  // which counts as false: if the dialog never opens, no detail page follows.
                  auto dialogResult = std::make_shared<Future<QVariant>>(Future<QVariant>::resolved(QVariant()));
                  return m_followController->pauseAudioOnTabChange()
                      .then(this,
                            [this, dialogResult]() {
                                const qint64 bookId = m_followController->detail().bookId.value_or(0);
                                const int count = int(m_followController->sentences().size());
                                return m_dubbing->createDubbingWorks(
                                    m_followController->records(), count,
                                    [this, dialogResult]() {
                                        m_dialogShown = true;
                                        *dialogResult = DubbingGenerationDialog::show(this, m_dubbing);
                                    },
                                    bookId);
                            })
                      .then(this,
                            [this, dialogResult](bool saved) -> Future<void> {
                                // Without a saved work the dialog's result is not waited for; the
                                // dialog is closed if open and the button is freed.
                                if (!saved) {
                                    closeGenerationDialog();
                                    m_creating = false;
                                    return Future<void>::resolved();
                                }
                                return dialogResult->then(this, [this](const QVariant &result) {
                                    // The dialog has ended by itself here, so the flag is only
                                    // cleared; a later closeGenerationDialog() must not close
                                    // anything.
                                    m_dialogShown = false;
                                    m_creating = false;
                                    if (result.toBool() && m_controller)
                                        browse::DubbingDetailRoute::toPage(
                                            {{QStringLiteral("bookId"), qint64(m_followController->detail().bookId.value_or(0))}});
                                });
                            })
                      .onFailed(this, [this](const core::Failure &) {
                          // Handles a failure of the pause, the generation or the dialog step in
                          // one place: the dialog goes before the message appears, and the button
                          // works again for another try.
                          closeGenerationDialog();
                          core::showToast(kDubbingFailedText);
                          m_creating = false;
                      });
              });
}

} // namespace article
