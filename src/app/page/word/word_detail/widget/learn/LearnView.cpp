/*
 * Lays out the learn step for the current word and lets the learner put that word into a notebook.
 * The constructor makes the card, phonics panel, sentences and phonetic row once; build() sets
 * them into a fresh body for the window's orientation, so they outlive a turn while the buttons,
 * meanings and picture around them are made anew. refresh() copies the current word into m_bean
 * and hands it to the parts, then showWord() fills what build() has made, so build() has to come
 * first. The notebook sheet answers through callbacks, which may arrive after the view has gone or
 * has moved to another word.
 */
#include "page/word/word_detail/widget/learn/LearnView.h"

#include "core/device/ScreenAdaptation.h"
#include "core/extension/SizeExtension.h"
#include "core/utils/AppEvents.h"
#include "core/utils/EventBusHelper.h"
#include "widget/dialog/PlatformDialog.h"
#include "page/word/word_detail/WordDetailController.h"
#include "page/word/word_detail/WriteController.h"
#include "page/word/word_detail/widget/an_other/CardBgDecoration.h"
#include "page/word/word_detail/widget/an_other/PhoneticView.h"
#include "page/word/word_detail/widget/an_other/StepWidgets.h"
#include "page/word/word_detail/widget/an_other/WordStudyStyle.h"
#include "page/word/word_detail/widget/learn/LearnPhoneticView.h"
#include "page/word/word_detail/widget/learn/LearnSenView.h"
#include "page/word/word_detail/widget/learn/LearnTopWordView.h"
#include "widget/AssetIconView.h"
#include "widget/CustomNetworkImage.h"
#include "widget/dialog/word/AddWordToNoteDialog.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace wordstudy {

using core::SizeExtension;

namespace {

const QString kAddIcon = QStringLiteral("assets/svg/article/add_new_word_icon.svg");
const QString kCancelIcon = QStringLiteral("assets/svg/article/cancel_new_word_icon.svg");
const QColor kMeaning(0x33, 0x33, 0x33);
const QColor kHeading(0x11, 0x11, 0x11);

// One opener for the whole process, kept in a function static so that it exists at its first use.
// It starts empty, which sends openNotebookSheet() to the dialog.
LearnView::NotebookSheetOpener &notebookOpener()
{
    static LearnView::NotebookSheetOpener opener;
    return opener;
}

// An installed opener takes over completely and both callbacks are moved into it. Otherwise the
// dialog is shown and its destruction stands for the closing. That connection is tied to
// `context`, so `onClosed` does not run once that widget is gone.
void openNotebookSheet(QWidget *context, qint64 wordId, const QString &wordName, std::function<void(bool)> onResult,
                       std::function<void()> onClosed)
{
    if (notebookOpener()) {
        notebookOpener()(context, wordId, wordName, std::move(onResult), std::move(onClosed));
        return;
    }
    interaction::AddWordToNoteDialog *sheet = interaction::AddWordToNoteDialog::show(context, wordId, wordName, onResult);
    // Without a dialog there is no destruction to wait for, so the closing is reported at once and
    // the caller's clean-up still runs.
    if (!sheet) {
        onClosed();
        return;
    }
    QObject::connect(sheet, &QObject::destroyed, context, [onClosed]() { onClosed(); });
}

// The bar in front of the sentence heading.
class HeadingBar : public QWidget {
public:
    HeadingBar()
    {
        core::followScreen(this, [this]() { setFixedSize(px(SizeExtension::w(5)), px(SizeExtension::h(16))); });
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        // The gradient spans the present height, so it is made at each paint and still fits after
        // a change of scale.
        QLinearGradient gradient(0, 0, 0, height());
        gradient.setColorAt(0, style::kGradientStart);
        gradient.setColorAt(1, style::kGradientEnd);
        painter.fillRect(rect(), gradient);
    }
};

} // namespace

// Applies to every LearnView, open ones included, from the next tap on; an empty function brings
// the dialog back.
void LearnView::setNotebookSheetOpener(NotebookSheetOpener opener)
{
    notebookOpener() = std::move(opener);
}

// The order matters: build() reads m_landscape and places the four parts, and refresh() needs the
// labels and the icon that build() makes.
LearnView::LearnView(qint64 firstWordsBasicId, const WordDetailParam &param, QWidget *parent)
    : QWidget(parent), m_firstWordsBasicId(firstWordsBasicId), m_param(param)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_card = new LearnTopWordView;
    m_panel = new LearnPhoneticView;
    m_sentences = new LearnSenView;
    m_phonetic = new PhoneticView(firstWordsBasicId, StepType::learn);
    m_landscape = SizeExtension::isLandscapeWindow();
    build();
    refresh();
    if (WordDetailController *details = WordDetailController::to())
        details->detailState.watch(this, [this]() { refresh(); });
    // A turn to the other layout arranges the step anew around the same parts (the card, the
    // sentence the learner paged to); every other change of scale is taken in place by the
    // arrangement and the parts themselves.
    connect(&core::ScreenAdaptation::instance(), &core::ScreenAdaptation::changed, this, [this]() {
        const bool landscape = SizeExtension::isLandscapeWindow();
        if (landscape != m_landscape) {
            m_landscape = landscape;
            build();
            showWord();
        }
    });
}

// Without a current word the card, panel and sentences keep what they had, while showWord() finds
// m_bean empty and hides the meanings and the picture.
void LearnView::refresh()
{
    m_bean = currentWordBean();
    if (m_bean) {
        m_card->setBean(*m_bean);
        m_panel->setBean(*m_bean);
        m_sentences->setBean(*m_bean);
    }
    showWord();
}

// Only a status of 1 gives the cancel icon. No word, no status or another number gives the add
// icon.
QString LearnView::notebookIcon() const
{
    return m_bean && m_bean->newWordStatus && m_bean->newWordStatus->toInt() == 1 ? kCancelIcon : kAddIcon;
}

// isHidden() asks about the picture's own state, so a picture inside a window that is not on
// screen yet still counts; isVisible() would deny it.
QWidget *LearnView::picture() const
{
    return m_picture && !m_picture->isHidden() ? m_picture.data() : nullptr;
}

// The labels of the former body go away with it, so the list is emptied here before it could point
// at deleted ones. The stretch stays last because showMeanings() inserts labels in front of it.
// The scale handler walks the list as it is when it runs, and so reaches labels added later.
QWidget *LearnView::buildMeanings()
{
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->addStretch();
    m_meaningsContent = content;
    m_meaningLabels.clear();
    auto *scroll = makeVerticalScroll(content);
    core::followScreen(scroll, [this, scroll, column]() {
        column->setSpacing(px(SizeExtension::dh(2, 2)));
        scroll->setFixedHeight(px(SizeExtension::dh(55, 55)));
        for (QLabel *label : std::as_const(m_meaningLabels))
            label->setFont(style::englishFont(SizeExtension::dr(14, 15)));
    });
    m_meanings = scroll;
    return scroll;
}

// Labels are kept and reused from word to word. After a word with four meanings, one with two sets
// the text of labels 0 and 1 and hides labels 2 and 3; a later word with five shows those four
// again and makes one more.
void LearnView::showMeanings()
{
    if (!m_meaningsContent)
        return;
    auto *column = static_cast<QVBoxLayout *>(m_meaningsContent->layout());
    const QStringList meanings = m_bean ? m_bean->wordBookTranslateList : QStringList{};
    int shown = 0;
    for (const QString &meaning : meanings) {
        if (shown == m_meaningLabels.size()) {
            // A long meaning wraps inside the box, which scrolls; one line would widen the
            // whole card past its edge.
            QLabel *label = makeLabel(meaning, style::englishFont(SizeExtension::dr(14, 15)), kMeaning, Qt::AlignCenter, true);
            column->insertWidget(shown, label);
            m_meaningLabels << label;
        } else {
            m_meaningLabels[shown]->setText(meaning);
            m_meaningLabels[shown]->show();
        }
        ++shown;
    }
    for (int i = shown; i < m_meaningLabels.size(); ++i)
        m_meaningLabels[i]->hide();
    // Back to the top, or a new word would open where the last one had been scrolled to.
    if (auto *scroll = qobject_cast<QScrollArea *>(m_meanings.data()))
        scroll->verticalScrollBar()->setValue(0);
}

// build() sets m_pictureColumn in landscape only, so portrait shows no picture. A missing, empty
// or non-web address counts as no picture, and an existing view is then hidden and kept for the
// next word that has one.
void LearnView::showPicture()
{
    const bool wanted = m_pictureColumn && m_bean && m_bean->wordsImage && !m_bean->wordsImage->isEmpty()
                        && LearnUtil::isWebUrl(m_bean->wordsImage);
    if (!wanted) {
        if (m_picture)
            m_picture->hide();
        return;
    }
    // Within one body the same view takes the next address. build() clears m_picture, so after a
    // turn the code goes on to make a new view, placed at index 0 above the heading.
    if (auto *picture = qobject_cast<core::CustomNetworkImage *>(m_picture.data())) {
        picture->setUrl(*m_bean->wordsImage);
        picture->show();
        return;
    }
    core::CustomNetworkImage::Options options;
    options.height = px(SizeExtension::h(160));
    options.fit = core::BoxFit::contain;
    auto *picture = new core::CustomNetworkImage(*m_bean->wordsImage, options);
    // The picture is fitted whole, so on a low window it gives up height before the
    // sentences below it are squeezed into one another.
    picture->setMinimumHeight(0);
    core::followScreen(picture, [picture]() { picture->setMaximumHeight(px(SizeExtension::h(160))); });
    m_pictureColumn->insertWidget(0, picture);
    m_picture = picture;
}

// Fills the present body from m_bean, both for a new word and after a turn. The sentences and the
// blank are shown in opposition, so exactly one of them takes up the room in the column.
void LearnView::showWord()
{
    showMeanings();
    if (m_notebookIcon)
        m_notebookIcon->setAssetPath(notebookIcon());
    const bool hasSentences = m_sentences->pageCount() > 0;
    m_sentences->setVisible(hasSentences);
    if (m_noSentences)
        m_noSentences->setVisible(!hasSentences);
    showPicture();
}

// Makes the tappable button, or with `visible` false an empty widget of the same size. Both are
// built by the same code, so a change to the icon, text or spacing keeps the two sides equal.
QWidget *LearnView::buildNotebookButton(bool visible)
{
    auto *button = new QWidget;
    auto *column = new QVBoxLayout(button);
    column->setContentsMargins(0, 0, 0, 0);
    const double side = SizeExtension::dr(22, 18);
    auto *icon = new core::AssetIconView(notebookIcon(), QSizeF(side, side));
    column->addWidget(icon, 0, Qt::AlignHCenter);
    QLabel *label = makeLabel(kNewWordButtonText, style::font(SizeExtension::dr(12, 12)), Qt::black);
    column->addWidget(label, 0, Qt::AlignHCenter);
    core::followScreen(button, [column, icon, label]() {
        column->setSpacing(px(SizeExtension::dh(2, 2)));
        const double side = SizeExtension::dr(22, 18);
        icon->setIconSize(QSizeF(side, side));
        label->setFont(style::font(SizeExtension::dr(12, 12)));
    });
    if (!visible) {
        // The invisible twin on the left keeps the phonetic row centred: it takes the size of
        // a button measured in the window it is in.
        auto *effect = new QWidget;
        button->setParent(effect);
        button->hide();
        core::followScreen(effect, [effect, button]() { effect->setFixedSize(button->sizeHint()); });
        return effect;
    }
    // Reached for the real button only: the twin has returned above, so it gets no tap handler and
    // never replaces the icon that showWord() updates.
    m_notebookIcon = icon;
    onTap(button, [this]() { tapNotebook(); });
    m_notebookButton = button;
    return button;
}

// Swaps the arrangement while keeping the long-lived parts. Adding them to the new layouts moves
// them out of the old body, and only afterwards is that body given up. The pointers to things made
// per body are cleared first, so a layout that lacks one, such as the picture column in portrait,
// leaves it null.
void LearnView::build()
{
    QPointer<QWidget> old = m_body;
    m_notebookButton = nullptr;
    m_notebookIcon = nullptr;
    m_picture = nullptr;
    m_pictureColumn = nullptr;
    m_heading = nullptr;
    // The old body lives on until the event loop deletes it. A portrait handler still connected in
    // that time could fix the height of m_sentences again after it has moved to the landscape
    // column.
    if (old) // its sizes are no longer the step's concern
        QObject::disconnect(&core::ScreenAdaptation::instance(), nullptr, old, nullptr);
    auto *body = new QWidget;
    if (!m_landscape) {
        auto *column = new QVBoxLayout(body);
        column->setSpacing(0);
        column->addWidget(m_card);
        addScaledSpacing(column, body, []() { return SizeExtension::dh(10, 15); });
        auto *row = new QHBoxLayout;
        row->addWidget(buildNotebookButton(false));
        row->addStretch();
        row->addWidget(m_phonetic);
        row->addStretch();
        row->addWidget(buildNotebookButton(true));
        column->addLayout(row);
        addScaledSpacing(column, body, []() { return SizeExtension::h(8); });
        column->addWidget(buildMeanings());
        column->addWidget(m_panel);
        column->addWidget(m_sentences);
        // Stands in for the sentences of a word that has none.
        auto *blank = new QWidget;
        column->addWidget(blank);
        m_noSentences = blank;
        column->addStretch();
        core::followScreen(body, [this, column, blank]() {
            column->setContentsMargins(px(SizeExtension::w(8)), px(SizeExtension::h(4)), px(SizeExtension::w(8)), 0);
            m_sentences->setFixedHeight(px(SizeExtension::dh(85, 100) + SizeExtension::dh(80, 76)));
            blank->setFixedHeight(px(SizeExtension::dh(55, 55)));
        });
    } else {
        auto *row = new QHBoxLayout(body);
        auto *leftContent = new QWidget;
        auto *left = new QVBoxLayout(leftContent);
        left->setContentsMargins(0, 0, 0, 0);
        left->setSpacing(0);
        left->addWidget(m_card);
        addScaledSpacing(left, body, []() { return SizeExtension::h(12); });
        left->addWidget(m_phonetic, 0, Qt::AlignHCenter);
        addScaledSpacing(left, body, []() { return SizeExtension::h(8); });
        left->addWidget(buildMeanings());
        left->addWidget(m_panel);
        left->addStretch();
        // The margins are empty here because the scale handler below sets them on the card's own
        // layout, which lets them follow the window.
        auto *leftCard = CardBgDecoration::addCardBgDecoration(makeVerticalScroll(leftContent), QMargins(), QMargins());
        // The two cards share the width 5 to 3: 800 pixels left after margins and spacing become
        // 500 and 300, as far as their minimum widths allow.
        row->addWidget(leftCard, 5);

        auto *rightContent = new QWidget;
        auto *right = new QVBoxLayout(rightContent);
        right->setContentsMargins(0, 0, 0, 0);
        // The word's picture, when it has one, goes first.
        m_pictureColumn = right;
        auto *heading = new QHBoxLayout;
        heading->addWidget(new HeadingBar);
        m_heading = makeLabel(kSentenceHeading, style::font(SizeExtension::r(16), QFont::Bold), kHeading,
                              Qt::AlignLeft | Qt::AlignVCenter);
        heading->addWidget(m_heading);
        heading->addStretch();
        right->addLayout(heading);
        // Lifts the fixed height that the portrait handler left on m_sentences. The view is the
        // same one after a turn, and without this it could not stretch here.
        m_sentences->setMinimumHeight(0);
        m_sentences->setMaximumHeight(QWIDGETSIZE_MAX);
        right->addWidget(m_sentences, 1);
        // Takes the sentences' room when the word has none.
        auto *blank = new QWidget;
        blank->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
        right->addWidget(blank, 1);
        m_noSentences = blank;
        addScaledSpacing(right, body, []() { return SizeExtension::h(24); });
        auto *rightCard = CardBgDecoration::addCardBgDecoration(rightContent, QMargins(), QMargins());
        row->addWidget(rightCard, 3);
        // The handler keeps its own guarded pointer, since m_heading is cleared by the next
        // build().
        QPointer<QLabel> title = m_heading;
        core::followScreen(body, [row, right, heading, title, leftCard, rightCard]() {
            row->setContentsMargins(px(SizeExtension::w(24)), px(SizeExtension::h(12)), px(SizeExtension::w(24)),
                                    px(SizeExtension::h(12)));
            row->setSpacing(px(SizeExtension::w(24)));
            const QMargins padding(px(SizeExtension::w(16)), px(SizeExtension::h(16)), px(SizeExtension::w(16)),
                                   px(SizeExtension::h(16)));
            leftCard->layout()->setContentsMargins(padding);
            rightCard->layout()->setContentsMargins(padding);
            right->setSpacing(px(SizeExtension::h(10)));
            heading->setContentsMargins(px(SizeExtension::w(20)), 0, 0, 0);
            heading->setSpacing(px(SizeExtension::w(5)));
            if (title)
                title->setFont(style::font(SizeExtension::r(16), QFont::Bold));
        });
    }
    m_body = body;
    layout()->addWidget(body);
    // By now the card, panel, sentences and phonetic row are children of the new body, so deleting
    // the old one takes only its own widgets. The deletion is put off because a build can run
    // inside the `changed` signal.
    if (old) {
        old->hide();
        old->deleteLater();
    }
}

// Takes the focus from whichever widget of the application holds it, not just from one in this
// step. The flag is raised first and is not lowered again by this view.
void LearnView::clearWriteKeyboardFocus()
{
    if (WriteController *write = WriteController::to())
        write->writeFocusSuppressed.set(true);
    if (QWidget *focused = QApplication::focusWidget())
        focused->clearFocus();
}

// Does nothing for a word without an id or when the login check fails. The id is copied before the
// sheet opens, because m_bean may hold another word by the time an answer comes.
void LearnView::tapNotebook()
{
    if (!m_bean || !m_bean->autoId)
        return;
    if (!core::PlatformDialog::checkLogin(this))
        return;
    clearWriteKeyboardFocus();
    const qint64 wordId = *m_bean->autoId;
    QPointer<LearnView> self(this);
    openNotebookSheet(
        this, wordId, m_bean->wordName.value_or(QString()),
        [self, wordId](bool collected) {
            // An answer for a word that is no longer shown is dropped: with the sheet opened for
            // id 12 and id 15 now in m_bean, nothing is changed or announced.
            if (!self || !self->m_bean || self->m_bean->autoId.value_or(-1) != wordId)
                return;
            const int status = collected ? 1 : 0;
            // notebookIcon() reads m_bean, so the status is stored before the icon is set below.
            // The controller and the event listeners get the same number, 1 for collected and 0
            // for not.
            self->m_bean->newWordStatus = model::JsonNumber(status);
            if (WordDetailController *details = WordDetailController::to())
                details->recordNewWordStatus(wordId, status);
            core::ChangeNewWordStatusEvent event;
            event.wordsBasicId = int(wordId);
            event.newWordStatus = status;
            core::EventBusHelper::eventBus().fire(event);
            if (self->m_notebookIcon)
                self->m_notebookIcon->setAssetPath(self->notebookIcon());
        },
        [self]() {
            if (!self || !self->isVisible())
                return;
            self->clearWriteKeyboardFocus();
            // Clears once more after the waiting events have run, for a widget that gains the
            // focus while the sheet is going away. The view is checked again, as it may be hidden
            // or deleted by then.
            QTimer::singleShot(0, self, [self]() {
                if (self && self->isVisible())
                    self->clearWriteKeyboardFocus();
            });
        });
}

} // namespace wordstudy
