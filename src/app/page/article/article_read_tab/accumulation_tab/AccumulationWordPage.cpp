#include "page/article/article_read_tab/accumulation_tab/AccumulationWordPage.h"
#include "widget/SeeThroughScroll.h"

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

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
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

AccumulationWordPage::WordStudyOpener g_studyOpener;
AccumulationWordPage::NoteSheetOpener g_sheetOpener;

int px(double value)
{
    return int(std::lround(value));
}

} // namespace

void AccumulationWordPage::setWordStudyOpener(WordStudyOpener opener)
{
    g_studyOpener = std::move(opener);
}

void AccumulationWordPage::setNoteSheetOpener(NoteSheetOpener opener)
{
    g_sheetOpener = std::move(opener);
}

AccumulationWordPage::AccumulationWordPage(ArticleReadTabController *controller, std::vector<WordList> *rows,
                                           QWidget *parent)
    : QWidget(parent), m_controller(controller), m_rows(rows), m_player(new media::DefaultVoiceUtils(this)),
      m_animation(core::makeLoopDriver(600, this))
{
    setObjectName(QStringLiteral("accumulationWordPage"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("keyWordList"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *content = new QWidget;
    m_column = new QVBoxLayout(content);
    const int side = px(SizeExtension::dw(16, 12));
    m_column->setContentsMargins(side, 0, side, px(SizeExtension::dh(16, 16)));
    m_column->setSpacing(px(SizeExtension::dh(10, 10)));
    scroll->setWidget(content);
    // On the tab's white panel.
    core::letContentShowThrough(scroll);
    layout->addWidget(scroll);

    if (m_controller)
        m_controller->registerAudioPauseHandler(this, [this]() { return pauseAudioIfPlaying(); });
    m_player->playerEventStream().listen(this, [this](const QVariantMap &event) {
        const int code = media::player_event::codeOf(event);
        if (code == media::player_event::kPlaying) {
            m_animation->start();
        } else if (code == media::player_event::kEnded) {
            m_animation->stop();
            if (m_playing != -1) {
                m_playing = -1;
                refreshRows();
            }
        }
    });
    core::EventBusHelper::eventBus().on<core::ChangeNewWordStatusEvent>(
        this, [this](const core::ChangeNewWordStatusEvent &event) {
            if (!m_rows)
                return;
            bool matched = false;
            for (WordList &row : *m_rows) {
                if (row.wordsBasicId && *row.wordsBasicId == event.wordsBasicId) {
                    row.newWordStatus = event.newWordStatus;
                    matched = true;
                }
            }
            if (matched)
                rebuildRows();
        });
    rebuildRows();
}

AccumulationWordPage::~AccumulationWordPage()
{
    if (m_controller)
        m_controller->unregisterAudioPauseHandler(this);
    m_animation->stop();
    m_player->disposeAllSources();
}

QList<QWidget *> AccumulationWordPage::rows() const
{
    return m_rowWidgets;
}

void AccumulationWordPage::rebuildRows()
{
    // Later: a row may be the one whose tap is being handled.
    for (QWidget *row : std::as_const(m_rowWidgets)) {
        row->hide();
        row->deleteLater();
    }
    m_rowWidgets.clear();
    while (QLayoutItem *item = m_column->takeAt(0))
        delete item;
    const int count = m_rows ? int(m_rows->size()) : 0;
    for (int i = 0; i < count; ++i) {
        QWidget *row = buildRow(i);
        m_column->addWidget(row);
        m_rowWidgets << row;
    }
    m_column->addStretch(1);
}

void AccumulationWordPage::refreshRows()
{
    rebuildRows();
}

QWidget *AccumulationWordPage::buildRow(int index)
{
    const WordList &word = (*m_rows)[std::size_t(index)];
    const bool selected = index == m_selected;
    auto *row = new TapBox(BoxStyle{selected ? QColor(0xE5, 0xF2, 0xFF) : QColor(0xF5, 0xF5, 0xF7), {}, false,
                                    selected ? std::optional<QColor>(QColor(0x1B, 0x88, 0xEE)) : std::nullopt, 1.5,
                                    SizeExtension::dr(12, 12)});
    row->setObjectName(QStringLiteral("keyWordRow"));
    row->setProperty("selected", selected);
    row->setProperty("playing", index == m_playing);
    row->setTappable(true);
    connect(row, &TapBox::clicked, this, [this, index]() { tapRow(index); });
    auto *layout = new QHBoxLayout(row);
    const int pad = px(SizeExtension::dr(12, 12));
    layout->setContentsMargins(pad, pad, pad, pad);
    layout->setSpacing(px(SizeExtension::dr(10, 10)));

    auto *notebook = new TapBox(BoxStyle{}, row);
    notebook->setObjectName(QStringLiteral("keyWordNotebook"));
    notebook->setTappable(true);
    const double icon = SizeExtension::dr(24, 24);
    auto *notebookLayout = new QHBoxLayout(notebook);
    notebookLayout->setContentsMargins(0, 0, 0, 0);
    auto *notebookIcon = new core::AssetIconView(word.newWordStatus.value_or(0) == 1 ? kRemoveIcon : kAddIcon,
                                                 QSizeF(icon, icon), notebook);
    notebookIcon->setObjectName(QStringLiteral("keyWordNotebookIcon"));
    notebookIcon->setAttribute(Qt::WA_TransparentForMouseEvents);
    notebookLayout->addWidget(notebookIcon);
    notebook->setProperty("inNotebook", word.newWordStatus.value_or(0) == 1);
    connect(notebook, &TapBox::clicked, this, [this, index]() { tapNotebook(index); });
    layout->addWidget(notebook, 0, Qt::AlignVCenter);

    auto *block = new QWidget(row);
    auto *blockColumn = new QVBoxLayout(block);
    blockColumn->setContentsMargins(0, 0, 0, 0);
    blockColumn->setSpacing(px(SizeExtension::dr(4, 4)));
    auto *firstLine = new QWidget(block);
    auto *flow = new core::FlowLayout(px(SizeExtension::dr(8, 8)), px(SizeExtension::dr(4, 4)), firstLine);
    auto *name = plainLabel(word.wordName.value_or(QString()),
                            core::widgetFont(SizeExtension::dr(17, 18), QFont::Bold, true), kDark, firstLine);
    name->setObjectName(QStringLiteral("keyWordName"));
    name->setAttribute(Qt::WA_TransparentForMouseEvents);
    flow->addWidget(name);
    auto *pill = new TapBox(BoxStyle{Qt::white, {}, false, {}, 1, -1}, firstLine);
    pill->setObjectName(QStringLiteral("keyWordPhonetic"));
    pill->setTappable(true);
    auto *pillRow = new QHBoxLayout(pill);
    pillRow->setContentsMargins(px(SizeExtension::dr(8, 8)), px(SizeExtension::dr(2, 2)), px(SizeExtension::dr(8, 8)),
                                px(SizeExtension::dr(2, 2)));
    pillRow->setSpacing(px(SizeExtension::dr(4, 4)));
    auto *symbol = plainLabel(QStringLiteral("/") + word.wordSymbolEn.value_or(QString()) + QStringLiteral("/"),
                              core::widgetFont(SizeExtension::dr(13, 13), QFont::Normal, true), QColor(0x66, 0x66, 0x66),
                              pill);
    symbol->setAttribute(Qt::WA_TransparentForMouseEvents);
    pillRow->addWidget(symbol);
    const double speaker = SizeExtension::dr(16, 16);
    QWidget *speakerView = index == m_playing
                               ? static_cast<QWidget *>(new core::MovingPicture(kPlayingGif, QSizeF(speaker, speaker),
                                                                                 m_animation, pill))
                               : new core::AssetIconView(kSoundIcon, QSizeF(speaker, speaker), pill);
    speakerView->setAttribute(Qt::WA_TransparentForMouseEvents);
    pillRow->addWidget(speakerView);
    connect(pill, &TapBox::clicked, this, [this, index]() { tapPhonetic(index); });
    flow->addWidget(pill);
    blockColumn->addWidget(firstLine);
    auto *meaning = plainLabel(word.wordTranslate.value_or(QString()).replace(QLatin1Char('|'), QStringLiteral("；")),
                               core::widgetFont(SizeExtension::dr(13, 14)), QColor(0x66, 0x66, 0x66), block, true);
    meaning->setObjectName(QStringLiteral("keyWordMeaning"));
    meaning->setAttribute(Qt::WA_TransparentForMouseEvents);
    blockColumn->addWidget(meaning);
    layout->addWidget(block, 1);

    auto *study = new TapBox(
        BoxStyle{{}, std::make_pair(QColor(0x18, 0xBD, 0xFF), QColor(0x05, 0x9F, 0xFF)), false, {}, 1, -1}, row);
    study->setObjectName(QStringLiteral("keyWordStudy"));
    study->setTappable(true);
    auto *studyRow = new QHBoxLayout(study);
    studyRow->setContentsMargins(px(SizeExtension::dr(12, 12)), px(SizeExtension::dr(5, 5)), px(SizeExtension::dr(12, 12)),
                                 px(SizeExtension::dr(5, 5)));
    auto *studyText = plainLabel(kGoStudyText, core::widgetFont(SizeExtension::dr(13, 13), QFont::Medium), Qt::white, study);
    studyText->setAttribute(Qt::WA_TransparentForMouseEvents);
    studyRow->addWidget(studyText);
    connect(study, &TapBox::clicked, this, [this, index]() { tapGoStudy(index); });
    layout->addWidget(study, 0, Qt::AlignVCenter);
    return row;
}

void AccumulationWordPage::tapRow(int index)
{
    if (!m_rows || index < 0 || index >= int(m_rows->size()))
        return;
    m_selected = index;
    const QString url = (*m_rows)[std::size_t(index)].wordVoiceEn.value_or(QString());
    // A word without a voice is highlighted and plays nothing.
    m_playing = url.isEmpty() ? -1 : index;
    refreshRows();
    if (!url.isEmpty())
        m_player->playNetUrl(url, 1.0);
}

void AccumulationWordPage::tapPhonetic(int index)
{
    if (!m_rows || index < 0 || index >= int(m_rows->size()))
        return;
    const QString url = (*m_rows)[std::size_t(index)].wordVoiceEn.value_or(QString());
    if (url.isEmpty())
        return;
    playWord(url);
    m_playing = index;
    refreshRows();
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
    if (!word.wordsBasicId)
        return;
    const bool inNotebook = word.newWordStatus.value_or(0) == 1;
    // Adding needs a learner; removing is offered to whoever sees the mark.
    if (!inNotebook && !core::PlatformDialog::checkLogin(this))
        return;
    const qint64 id = *word.wordsBasicId;
    QPointer<AccumulationWordPage> self(this);
    auto onResult = [self, id](bool stillCollected) {
        if (!self || !self->m_rows)
            return;
        for (WordList &row : *self->m_rows)
            if (row.wordsBasicId && *row.wordsBasicId == id)
                row.newWordStatus = stillCollected ? 1 : 0;
        self->refreshRows();
    };
    const QString name = word.wordName.value_or(QString());
    if (g_sheetOpener)
        g_sheetOpener(this, id, name, onResult);
    else
        interaction::AddWordToNoteDialog::show(this, id, name, onResult);
}

Future<void> AccumulationWordPage::tapGoStudy(int index)
{
    if (!m_rows || index < 0 || index >= int(m_rows->size()))
        return Future<void>::resolved();
    const WordList &word = (*m_rows)[std::size_t(index)];
    if (!word.wordsBasicId || !core::PlatformDialog::checkLogin(this))
        return Future<void>::resolved();
    const qint64 id = *word.wordsBasicId;
    const QString name = word.wordName.value_or(QString());
    Future<QVariant> closed = g_studyOpener
                                  ? g_studyOpener(this, id, name)
                                  : wordstudy::WordDetailPage::push(
                                        this, wordstudy::WordDetailParam::bookPageOneWord(kWordStudyTitle, id, name));
    return closed.then(this, [this](const QVariant &) {
        m_selected = -1;
        m_playing = -1;
        refreshRows();
    });
}

Future<void> AccumulationWordPage::pauseAudioIfPlaying()
{
    return m_player->stopPlay().then(this, [this]() {
        m_animation->stop();
        if (m_playing != -1) {
            m_playing = -1;
            refreshRows();
        }
    });
}

} // namespace article
