/*
 * Lists the article's key words, each with its voice, its notebook mark and a way to its study
 * page. The page keeps the highlighted and the playing index, and the word data stays in the list
 * passed in. Rows are built on demand from this state, and later changes are patched into the rows
 * that exist at that moment. Notebook changes arrive from the note sheet or the event bus and are
 * written to the data first, then shown. Player events run the one animation that the rows share.
 */
#include "page/article/article_read_tab/accumulation_tab/AccumulationWordPage.h"

#include "core/extension/SizeExtension.h"
#include "core/utils/AppEvents.h"
#include "core/utils/EventBusHelper.h"
#include "page/article/article_read_tab/ArticleReadTabController.h"
#include "page/article/article_read_tab/ArticleWidgets.h"
#include "page/word/word_detail/WordDetailPage.h"
#include "page/word/word_detail/bean/WordDetailParam.h"
#include "widget/AssetIconView.h"
#include "widget/AssetPainter.h"
#include "widget/FlowLayout.h"
#include "widget/MovingPicture.h"
#include "widget/dialog/PlatformDialog.h"
#include "widget/dialog/word/AddWordToNoteDialog.h"
#include "widget/list_row/MeasuredRowList.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <cmath>

namespace article {

using core::Future;
using core::SizeExtension;

namespace {

const QString kAddIcon = QStringLiteral("assets/svg/article/add_new_word_icon.svg");
const QString kRemoveIcon = QStringLiteral("assets/svg/article/cancel_new_word_icon.svg");
const QString kSoundIcon = QStringLiteral("assets/svg/book/sound.svg");
const QString kPlayingGif = QStringLiteral("assets/svg/wordDetail/other/playing.gif");
const QColor kDark(0x19, 0x1D, 0x31);

// Stand in for the study page and the note sheet when set; while empty, the real ones open. They
// are shared by all instances of the page.
AccumulationWordPage::WordStudyOpener g_studyOpener;
AccumulationWordPage::NoteSheetOpener g_sheetOpener;

int px(double value)
{
    return int(std::lround(value));
}

// Selection changes both the fill and the border; an unselected row has no border at all.
BoxStyle rowStyle(bool selected)
{
    return BoxStyle{selected ? QColor(0xE5, 0xF2, 0xFF) : QColor(0xF5, 0xF5, 0xF7), {}, false,
                    selected ? std::optional<QColor>(QColor(0x1B, 0x88, 0xEE)) : std::nullopt, 1.5,
                    SizeExtension::dr(12, 12)};
}

// The icon shows what a tap offers, so a word already in the notebook gets the remove icon.
QString notebookIcon(bool inNotebook)
{
    return inNotebook ? kRemoveIcon : kAddIcon;
}

} // namespace

// One key word: a card (notebook button, word with its phonetic pill, meanings, "去学习") inset
// from the page's sides, above the gap to the next row. Highlight, playing picture and notebook
// mark change in place.
class AccumulationWordPage::Row : public QWidget {
public:
    // Copies what it shows out of `word` and keeps no reference to it. Later changes to the data
    // reach the row through its setters or by building it again.
    Row(const WordList &word, bool selected, bool playing, QVariantAnimation *animation) : m_animation(animation)
    {
        auto *outer = new QVBoxLayout(this);
        const int side = px(SizeExtension::dw(16, 12));
        outer->setContentsMargins(side, 0, side, px(SizeExtension::dh(10, 10)));
        m_card = new TapBox(rowStyle(selected));
        m_card->setObjectName(QStringLiteral("keyWordRow"));
        m_card->setProperty("selected", selected);
        m_card->setTappable(true);
        outer->addWidget(m_card);
        auto *layout = new QHBoxLayout(m_card);
        const int pad = px(SizeExtension::dr(12, 12));
        layout->setContentsMargins(pad, pad, pad, pad);
        layout->setSpacing(px(SizeExtension::dr(10, 10)));

        m_notebook = new TapBox(BoxStyle{}, m_card);
        m_notebook->setObjectName(QStringLiteral("keyWordNotebook"));
        m_notebook->setTappable(true);
        const double icon = SizeExtension::dr(24, 24);
        auto *notebookLayout = new QHBoxLayout(m_notebook);
        notebookLayout->setContentsMargins(0, 0, 0, 0);
        // Only 1 counts as being in the notebook; an absent status reads as 0.
        const bool inNotebook = word.newWordStatus.value_or(0) == 1;
        m_notebookIcon = new core::AssetIconView(notebookIcon(inNotebook), QSizeF(icon, icon), m_notebook);
        m_notebookIcon->setObjectName(QStringLiteral("keyWordNotebookIcon"));
        m_notebookIcon->setAttribute(Qt::WA_TransparentForMouseEvents);
        notebookLayout->addWidget(m_notebookIcon);
        m_notebook->setProperty("inNotebook", inNotebook);
        layout->addWidget(m_notebook, 0, Qt::AlignVCenter);

        auto *block = new QWidget(m_card);
        auto *blockColumn = new QVBoxLayout(block);
        blockColumn->setContentsMargins(0, 0, 0, 0);
        blockColumn->setSpacing(px(SizeExtension::dr(4, 4)));
        auto *firstLine = new QWidget(block);
        auto *flow = new core::FlowLayout(px(SizeExtension::dr(8, 8)), px(SizeExtension::dr(4, 4)), firstLine);
        auto *name = plainLabel(word.wordName.value_or(QString()),
                                core::widgetFont(SizeExtension::dr(17, 18), QFont::Bold, true), kDark, firstLine);
        name->setObjectName(QStringLiteral("keyWordName"));
        // The name, like the meaning below, lets clicks through, so a tap on the text counts as a
        // tap on the card. The notebook button, the pill and the study button are TapBoxes with
        // signals of their own.
        name->setAttribute(Qt::WA_TransparentForMouseEvents);
        flow->addWidget(name);
        m_pill = new TapBox(BoxStyle{Qt::white, {}, false, {}, 1, -1}, firstLine);
        m_pill->setObjectName(QStringLiteral("keyWordPhonetic"));
        m_pill->setTappable(true);
        m_pillRow = new QHBoxLayout(m_pill);
        m_pillRow->setContentsMargins(px(SizeExtension::dr(8, 8)), px(SizeExtension::dr(2, 2)),
                                      px(SizeExtension::dr(8, 8)), px(SizeExtension::dr(2, 2)));
        m_pillRow->setSpacing(px(SizeExtension::dr(4, 4)));
        auto *symbol = plainLabel(QStringLiteral("/") + word.wordSymbolEn.value_or(QString()) + QStringLiteral("/"),
                                  core::widgetFont(SizeExtension::dr(13, 13), QFont::Normal, true),
                                  QColor(0x66, 0x66, 0x66), m_pill);
        symbol->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_pillRow->addWidget(symbol);
        // Comes after the symbol was added, as the first call appends the speaker at the end of
        // the pill's row.
        setPlaying(playing);
        flow->addWidget(m_pill);
        blockColumn->addWidget(firstLine);
        // value_or returns a copy, so the replacement leaves the word's own text alone. Meanings
        // divided by a bar come out with a full-width semicolon: "a|b" shows as "a；b".
        auto *meaning = plainLabel(word.wordTranslate.value_or(QString()).replace(QLatin1Char('|'), QStringLiteral("；")),
                                   core::widgetFont(SizeExtension::dr(13, 14)), QColor(0x66, 0x66, 0x66), block, true);
        meaning->setObjectName(QStringLiteral("keyWordMeaning"));
        meaning->setAttribute(Qt::WA_TransparentForMouseEvents);
        blockColumn->addWidget(meaning);
        layout->addWidget(block, 1);

        m_study = new TapBox(
            BoxStyle{{}, std::make_pair(QColor(0x18, 0xBD, 0xFF), QColor(0x05, 0x9F, 0xFF)), false, {}, 1, -1}, m_card);
        m_study->setObjectName(QStringLiteral("keyWordStudy"));
        m_study->setTappable(true);
        auto *studyRow = new QHBoxLayout(m_study);
        studyRow->setContentsMargins(px(SizeExtension::dr(12, 12)), px(SizeExtension::dr(5, 5)),
                                     px(SizeExtension::dr(12, 12)), px(SizeExtension::dr(5, 5)));
        auto *studyText =
            plainLabel(kGoStudyText, core::widgetFont(SizeExtension::dr(13, 13), QFont::Medium), Qt::white, m_study);
        studyText->setAttribute(Qt::WA_TransparentForMouseEvents);
        studyRow->addWidget(studyText);
        layout->addWidget(m_study, 0, Qt::AlignVCenter);
    }

    TapBox *card() const { return m_card; }
    TapBox *notebook() const { return m_notebook; }
    TapBox *pill() const { return m_pill; }
    TapBox *study() const { return m_study; }

    // The card's "selected" property serves as the row's memory, so a repeated call with the same
    // value does not set the style again.
    void setSelected(bool selected)
    {
        if (m_card->property("selected").toBool() == selected)
            return;
        m_card->setProperty("selected", selected);
        m_card->setBoxStyle(rowStyle(selected));
    }

    // The playing word's speaker moves with the page's animation; the others rest.
    void setPlaying(bool playing)
    {
        // m_speaker is tested as well because on the first call the "playing" property is unset
        // and reads as false. A resting row would otherwise return here and never get its speaker
        // icon.
        if (m_speaker && m_card->property("playing").toBool() == playing)
            return;
        m_card->setProperty("playing", playing);
        const double side = SizeExtension::dr(16, 16);
        QWidget *speaker = playing ? static_cast<QWidget *>(new core::MovingPicture(kPlayingGif, QSizeF(side, side),
                                                                                     m_animation, m_pill))
                                   : new core::AssetIconView(kSoundIcon, QSizeF(side, side), m_pill);
        speaker->setAttribute(Qt::WA_TransparentForMouseEvents);
        if (m_speaker) {
            // The row hands back the item that held the old speaker; it is ours to delete.
            delete m_pillRow->replaceWidget(m_speaker, speaker);
            m_speaker->hide();
            m_speaker->deleteLater();
            // A widget added to a parent that is already on screen stays hidden until it is shown.
            // In the first call the row is not yet visible, and the speaker appears together with
            // it.
            speaker->show();
        } else {
            m_pillRow->addWidget(speaker);
        }
        m_speaker = speaker;
    }

    void setInNotebook(bool inNotebook)
    {
        m_notebook->setProperty("inNotebook", inNotebook);
        m_notebookIcon->setAssetPath(notebookIcon(inNotebook));
    }

private:
    // Owned by the page and shared by its rows, so a row must neither stop nor delete it.
    QVariantAnimation *m_animation;
    TapBox *m_card;
    TapBox *m_notebook;
    core::AssetIconView *m_notebookIcon;
    TapBox *m_pill;
    QHBoxLayout *m_pillRow;
    // Null until the constructor's setPlaying call; afterwards the sound icon or the moving
    // picture, whichever fits the "playing" property.
    QWidget *m_speaker = nullptr;
    TapBox *m_study;
};

// Applies to pages that exist already too, since the opener is looked up at the tap. An empty
// function brings the real study page back.
void AccumulationWordPage::setWordStudyOpener(WordStudyOpener opener)
{
    g_studyOpener = std::move(opener);
}

void AccumulationWordPage::setNoteSheetOpener(NoteSheetOpener opener)
{
    g_sheetOpener = std::move(opener);
}

// `rows` is used in place and not copied, so it has to outlive the page's use of it; it may be
// null, and the list is then empty. The page writes only `newWordStatus` in it.
AccumulationWordPage::AccumulationWordPage(ArticleReadTabController *controller, std::vector<WordList> *rows,
                                           QWidget *parent)
    : QWidget(parent), m_controller(controller), m_rows(rows), m_player(new media::DefaultVoiceUtils(this)),
      m_animation(core::makeLoopDriver(600, this))
{
    setObjectName(QStringLiteral("accumulationWordPage"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // An article may hold many key words: only the rows near the view are built. The list paints
    // no ground of its own: the rows lie on the tab's white panel.
    m_list = new browse::MeasuredRowList(this);
    m_list->setObjectName(QStringLiteral("keyWordList"));
    auto *end = new QWidget;
    m_list->setFooter(end);
    layout->addWidget(m_list);
    // The same list, at the same row, in the turned window's sizes: the rows are made again,
    // with the highlight and the playing word where they were.
    followScreen(this, [this, end]() {
        m_list->setEstimatedHeight(px(SizeExtension::dh(80, 80)));
        // The last row already ends with a gap of 10, so the footer adds just what is lacking to
        // 16: 6 before scaling. The lower bound keeps the height from going negative when the two
        // values scale or round differently.
        end->setFixedHeight(std::max(0, px(SizeExtension::dh(16, 16)) - px(SizeExtension::dh(10, 10))));
        m_list->rebuildRows();
    });

    if (m_controller)
        m_controller->registerAudioPauseHandler(this, [this]() { return pauseAudioIfPlaying(); });
    m_player->playerEventStream().listen(this, [this](const QVariantMap &event) {
        const int code = media::player_event::codeOf(event);
        // The picture is put into the row at the tap, but the animation starts only when the
        // player reports that sound is playing.
        if (code == media::player_event::kPlaying) {
            m_animation->start();
        } else if (code == media::player_event::kEnded) {
            // setPlaying only swaps the row's picture, so the animation has to be stopped
            // separately.
            m_animation->stop();
            setPlaying(-1);
        }
    });
    core::EventBusHelper::eventBus().on<core::ChangeNewWordStatusEvent>(
        this, [this](const core::ChangeNewWordStatusEvent &event) {
            if (!m_rows)
                return;
            // Goes through the whole list, since one word id may stand in more than one row. The
            // data is changed before the marks are shown because showNotebookMarks reads it.
            for (WordList &row : *m_rows)
                if (row.wordsBasicId && *row.wordsBasicId == event.wordsBasicId)
                    row.newWordStatus = event.newWordStatus;
            showNotebookMarks(event.wordsBasicId);
        });
    QList<browse::MeasuredRowList::Id> ids;
    // Ids are the positions plus one, so three words get 1, 2 and 3, while buildRow is called with
    // the index counted from 0. The loop also ends at once for a null list.
    for (int i = 0; m_rows && i < int(m_rows->size()); ++i)
        ids.append(browse::MeasuredRowList::Id(i + 1));
    m_list->setRows(ids, [this](int index) { return buildRow(index); });
}

AccumulationWordPage::~AccumulationWordPage()
{
    // The handler captures this page and must not be called after it is gone. The controller may
    // have been destroyed earlier, hence the check.
    if (m_controller)
        m_controller->unregisterAudioPauseHandler(this);
    m_animation->stop();
    m_player->disposeAllSources();
}

// Gives null for -1, the value for "no row", and for a row that is not built at the moment, so
// callers have to check. The cast holds because buildRow creates nothing but Row widgets.
AccumulationWordPage::Row *AccumulationWordPage::builtRow(int index) const
{
    return index < 0 ? nullptr : static_cast<Row *>(m_list->rowWidget(index));
}

// Takes highlight, playing state and notebook mark from the page and its data, so a row that is
// built again looks as it did before. The handlers capture the index and not the row, which makes
// them independent of the widget's lifetime.
QWidget *AccumulationWordPage::buildRow(int index)
{
    auto *row = new Row((*m_rows)[std::size_t(index)], index == m_selected, index == m_playing, m_animation);
    connect(row->card(), &TapBox::clicked, this, [this, index]() { tapRow(index); });
    connect(row->notebook(), &TapBox::clicked, this, [this, index]() { tapNotebook(index); });
    connect(row->pill(), &TapBox::clicked, this, [this, index]() { tapPhonetic(index); });
    connect(row->study(), &TapBox::clicked, this, [this, index]() { tapGoStudy(index); });
    return row;
}

// Moves the highlight, or removes it with -1. Going from 3 to 7 turns row 3 off and row 7 on. If
// one of them is not built, only m_selected changes for it, and buildRow applies that later.
void AccumulationWordPage::setSelected(int index)
{
    if (index == m_selected)
        return;
    if (Row *old = builtRow(m_selected))
        old->setSelected(false);
    m_selected = index;
    if (Row *row = builtRow(index))
        row->setSelected(true);
}

// Moves the playing picture in the same way as setSelected moves the highlight. It touches neither
// the player nor the animation; callers handle those.
void AccumulationWordPage::setPlaying(int index)
{
    if (index == m_playing)
        return;
    if (Row *old = builtRow(m_playing))
        old->setPlaying(false);
    m_playing = index;
    if (Row *row = builtRow(index))
        row->setPlaying(true);
}

// Copies the mark from the data into the built rows with this id. Callers must therefore write
// `newWordStatus` first, or the old mark is shown again.
void AccumulationWordPage::showNotebookMarks(qint64 id)
{
    for (int i = 0; m_rows && i < int(m_rows->size()); ++i) {
        const WordList &word = (*m_rows)[std::size_t(i)];
        if (word.wordsBasicId && *word.wordsBasicId == id)
            if (Row *row = builtRow(i))
                row->setInNotebook(word.newWordStatus.value_or(0) == 1);
    }
}

// Highlights the word and plays its voice. The highlight moves even for a word that has none.
void AccumulationWordPage::tapRow(int index)
{
    if (!m_rows || index < 0 || index >= int(m_rows->size()))
        return;
    setSelected(index);
    const QString url = (*m_rows)[std::size_t(index)].wordVoiceEn.value_or(QString());
    // A word without a voice is highlighted and plays nothing.
    setPlaying(url.isEmpty() ? -1 : index);
    if (!url.isEmpty())
        m_player->playNetUrl(url, 1.0);
}

void AccumulationWordPage::tapPhonetic(int index)
{
    if (!m_rows || index < 0 || index >= int(m_rows->size()))
        return;
    const QString url = (*m_rows)[std::size_t(index)].wordVoiceEn.value_or(QString());
    // Unlike a tap on the row, a tap on the pill never moves the highlight, and for a word without
    // a voice it changes nothing.
    if (url.isEmpty())
        return;
    playWord(url);
    setPlaying(index);
}

Future<void> AccumulationWordPage::playWord(const QString &url)
{
    return m_player->playNetUrl(url, 1.0);
}

void AccumulationWordPage::tapNotebook(int index)
{
    if (!m_rows || index < 0 || index >= int(m_rows->size()))
        return;
    const WordList &word = (*m_rows)[std::size_t(index)];
    // Without an id the word can be neither sent to the note sheet nor found again in the list
    // afterwards.
    if (!word.wordsBasicId)
        return;
    const bool inNotebook = word.newWordStatus.value_or(0) == 1;
    // Adding needs a learner; removing is offered to whoever sees the mark.
    if (!inNotebook && !core::PlatformDialog::checkLogin(this))
        return;
    const qint64 id = *word.wordsBasicId;
    // The sheet may report its result after the page has been deleted; the guarded pointer is then
    // null and the result is dropped.
    QPointer<AccumulationWordPage> self(this);
    // Finds the words by id and not by the tapped index, so that other rows with the same word get
    // the new mark as well.
    auto onResult = [self, id](bool stillCollected) {
        if (!self || !self->m_rows)
            return;
        for (WordList &row : *self->m_rows)
            if (row.wordsBasicId && *row.wordsBasicId == id)
                row.newWordStatus = stillCollected ? 1 : 0;
        self->showNotebookMarks(id);
    };
    const QString name = word.wordName.value_or(QString());
    if (g_sheetOpener)
        g_sheetOpener(this, id, name, onResult);
    else
        interaction::AddWordToNoteDialog::show(this, id, name, onResult);
}

// Opens the study page for one word. The future resolves after that page has closed and the row is
// reset, or at once when the index is out of range, the word has no id or the login check fails.
Future<void> AccumulationWordPage::tapGoStudy(int index)
{
    if (!m_rows || index < 0 || index >= int(m_rows->size()))
        return Future<void>::resolved();
    const WordList &word = (*m_rows)[std::size_t(index)];
    if (!word.wordsBasicId || !core::PlatformDialog::checkLogin(this))
        return Future<void>::resolved();
    // Id and name are copied out of the list, so nothing handed to the study page refers to the
    // page's data.
    const qint64 id = *word.wordsBasicId;
    const QString name = word.wordName.value_or(QString());
    Future<QVariant> closed = g_studyOpener
                                  ? g_studyOpener(this, id, name)
                                  : wordstudy::WordDetailPage::push(
                                        this, wordstudy::WordDetailParam::bookPageOneWord(kWordStudyTitle, id, name));
    // On return no row is highlighted or shown as playing, whichever one was before the visit.
    return closed.then(this, [this](const QVariant &) {
        setSelected(-1);
        setPlaying(-1);
    });
}

// Called by the controller when the tabs' audio has to pause. The player is asked to stop even if
// nothing is playing; the animation and the row's picture are reset once it has done so.
Future<void> AccumulationWordPage::pauseAudioIfPlaying()
{
    return m_player->stopPlay().then(this, [this]() {
        m_animation->stop();
        setPlaying(-1);
    });
}

} // namespace article
