#include "page/read/textbook_reading/textbook_reading_page/widgets/TextbookWordsTab.h"

#include "common/audio/DefaultVoiceUtils.h"
#include "common/repository/api/ApiRequest.h"
#include "common/repository/api/ReadApi.h"
#include "core/base_theme/AssetPath.h"
#include "core/extension/SizeExtension.h"
#include "core/utils/Toast.h"
#include "page/read/textbook_reading/widget/TextbookWidgets.h"
#include "page/word/word_detail/WordDetailPage.h"
#include "page/word/word_detail/bean/WordDetailParam.h"
#include "widget/FlowLayout.h"
#include "widget/AssetPainter.h"
#include "widget/SmartRefreshWidget.h"
#include "widget/dialog/PlatformDialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QMovie>
#include <QPainter>
#include <QScrollArea>
#include <QVariantAnimation>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace textbook {

namespace {

using core::SizeExtension;

int px(double value)
{
    return qRound(value);
}

double d(double value)
{
    return SizeExtension::dr(value, value);
}

const QColor kChipOn(0x18, 0xBD, 0xFF);
const QColor kChipOff(0x7A, 0xB4, 0xE8, 51); // 20 %
const QColor kDark(0x33, 0x33, 0x33);
const QColor kWordColor(0x15, 0x32, 0x5E);
const QColor kPhonetic(0x8B, 0x6F, 0x5A);
const QColor kSelectedGround(0xE5, 0xF2, 0xFF);
const QColor kSelectedBorder(0x1B, 0x88, 0xEE);
const QString kSoundIcon = QStringLiteral("assets/svg/book/sound.svg");
const QString kPlayingPicture = QStringLiteral("assets/svg/wordDetail/other/playing.gif");
const QString kAddIcon = QStringLiteral("assets/svg/article/add_new_word_icon.svg");
const QString kCancelIcon = QStringLiteral("assets/svg/article/cancel_new_word_icon.svg");

TextbookWordsTab::StudyOpener g_studyOpener;

QString colorCss(const QColor &color)
{
    return color.name(QColor::HexArgb);
}

// A cover chip: filled blue with white bold text when current.
class CoverChip : public TapArea {
public:
    CoverChip(const QString &text) : m_text(text)
    {
        setObjectName(QStringLiteral("coverChip"));
        setFixedHeight(px(d(28)));
        setMinimumWidth(px(d(64)));
    }
    void setCurrent(bool current)
    {
        m_current = current;
        update();
    }
    QString text() const { return m_text; }
    QSize sizeHint() const override
    {
        const QFont font = core::widgetFont(d(13), QFont::Bold);
        return QSize(QFontMetrics(font).horizontalAdvance(m_text) + px(d(24)), px(d(28)));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        core::fillRoundedRect(painter, QRectF(rect()), m_current ? kChipOn : kChipOff, height() / 2.0);
        painter.setFont(core::widgetFont(d(13), m_current ? QFont::Bold : QFont::Normal));
        painter.setPen(m_current ? QColor(Qt::white) : kDark);
        painter.drawText(rect(), Qt::AlignCenter, m_text);
    }

private:
    QString m_text;
    bool m_current = false;
};

// The picture of the playing word: one frame of the playing animation, chosen by the tab's
// animation progress, so the marker moves only while the player reports playing.
class PlayingMarker : public QWidget {
public:
    explicit PlayingMarker(double size) : m_side(px(size))
    {
        setObjectName(QStringLiteral("playingPicture"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFixedSize(m_side, m_side);
        m_movie.setFileName(core::assetResourcePath(kPlayingPicture));
        m_movie.setCacheMode(QMovie::CacheAll);
        m_movie.jumpToFrame(0);
    }
    void setProgress(double progress)
    {
        const int frames = m_movie.frameCount();
        const int frame = frames > 0 ? std::clamp(int(progress * frames), 0, frames - 1) : 0;
        if (frame == m_movie.currentFrameNumber())
            return;
        m_movie.jumpToFrame(frame);
        update();
    }
    int frame() const { return m_movie.currentFrameNumber(); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        const QImage image = m_movie.currentImage();
        if (!image.isNull()) {
            core::paintImage(painter, image, QRectF(rect()), core::BoxFit::contain);
            return;
        }
        painter.setPen(kSelectedBorder);
        painter.setFont(core::widgetFont(m_side * 0.7, QFont::Medium));
        painter.drawText(rect(), Qt::AlignCenter, QStringLiteral("♫"));
    }

private:
    int m_side;
    QMovie m_movie;
};

constexpr int kPlayingPeriodMs = 600;

} // namespace

// --- pager ---------------------------------------------------------------------------------

TextbookWordsPager::TextbookWordsPager(qint64 bookId, qint64 courseId, QObject *parent)
    : QObject(parent), m_bookId(bookId), m_courseId(courseId)
{
}

qint64 TextbookWordsPager::wordsTotal() const
{
    return m_lastPage ? m_lastPage->wordsTotal.value_or(0) : 0;
}

core::Future<void> TextbookWordsPager::loadFirst()
{
    return load(false);
}

core::Future<void> TextbookWordsPager::loadMore()
{
    return load(true);
}

core::Future<void> TextbookWordsPager::load(bool next)
{
    if (m_loading) {
        // The footer asked while another page is on its way: that answer decides its state,
        // and a first page goes on to the next one, so the learner's pull is not lost.
        if (next)
            m_moreAsked = true;
        return core::Future<void>::resolved();
    }
    if (next && !m_words.empty())
        m_startWordId = m_words.back().autoId.value_or(0);
    m_loading = true;
    net::ApiRequest api;
    return api.getBookCourseWordsListByPage(m_bookId, m_courseId, m_startWordId)
        .then(this,
              [this, next](const BookCourseWords &page) {
                  // Free before the footer ends: a pull-up the footer's end lets start must
                  // not find this request still marked as running, or it would be dropped
                  // with the footer left at "加载中".
                  m_loading = false;
                  const bool moreAsked = std::exchange(m_moreAsked, false);
                  const auto words = page.bookCourseWordsListDtoList.value_or(std::vector<BookCourseWordsListDtoList>());
                  const bool last = int(words.size()) < kWordsPageSize;
                  m_lastPage = page;
                  if (next) {
                      m_words.insert(m_words.end(), words.begin(), words.end());
                      last ? m_loader.loadNoData() : m_loader.loadComplete();
                      if (words.empty() && !m_words.empty())
                          m_startWordId = m_words.back().autoId.value_or(0);
                  } else {
                      m_words = words;
                      m_loader.resetNoData();
                      if (moreAsked && !last) {
                          // The footer the learner pulled stays busy until the next page is in.
                          emit changed();
                          (void)load(true);
                          return;
                      }
                      last ? m_loader.loadNoData() : m_loader.loadComplete();
                  }
                  emit changed();
              })
        .recover(this,
                 [this, next](const core::Failure &) {
                     m_loading = false;
                     const bool moreAsked = std::exchange(m_moreAsked, false);
                     // The footer shows the failure; the cursor is unchanged, so the next pull
                     // asks for the same page once more.
                     next || moreAsked ? m_loader.loadFailed() : m_loader.refreshFailed();
                     emit changed();
                 });
}

// --- tab -----------------------------------------------------------------------------------

void TextbookWordsTab::setStudyOpener(StudyOpener opener)
{
    g_studyOpener = std::move(opener);
}

TextbookWordsTab::TextbookWordsTab(qint64 bookId, qint64 courseId, QString title, QWidget *parent)
    : TextbookTab(parent), m_pager(bookId, courseId), m_title(std::move(title)), m_bookId(bookId), m_courseId(courseId)
{
    setObjectName(QStringLiteral("textbookWordsTab"));
    m_player = new media::DefaultVoiceUtils(this);
    m_playingAnimation = new QVariantAnimation(this);
    m_playingAnimation->setStartValue(0.0);
    m_playingAnimation->setEndValue(1.0);
    m_playingAnimation->setDuration(kPlayingPeriodMs);
    m_playingAnimation->setLoopCount(-1);
    connect(m_playingAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        if (auto *marker = static_cast<PlayingMarker *>(m_playingMarker.data()))
            marker->setProgress(value.toDouble());
    });
    m_player->playerEventStream().listen(this, [this](const QVariantMap &event) {
        const int code = media::player_event::codeOf(event);
        if (code == media::player_event::kPlaying) {
            if (m_playingAnimation->state() != QAbstractAnimation::Running)
                m_playingAnimation->start();
        } else if (code == media::player_event::kEnded) {
            resetPlayingAnimation();
            if (m_playing >= 0) {
                m_playing = -1;
                rebuildRows();
            }
        }
    });

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(px(d(14)), px(d(10)), px(d(14)), px(d(10)));
    column->setSpacing(px(d(8)));

    auto *chips = new QHBoxLayout;
    chips->setSpacing(px(d(10)));
    const QStringList labels{QStringLiteral("无遮盖"), QStringLiteral("遮中文"), QStringLiteral("遮英文")};
    for (int mode = 0; mode < labels.size(); ++mode) {
        auto *chip = new CoverChip(labels[mode]);
        connect(chip, &TapArea::clicked, this, [this, mode]() { setCoverMode(mode); });
        chips->addWidget(chip);
        m_chips << chip;
    }
    chips->addStretch(1);
    column->addLayout(chips);

    auto *summaryRow = new QHBoxLayout;
    summaryRow->setSpacing(px(d(6)));
    auto *bar = new QWidget;
    bar->setFixedSize(px(d(3)), px(d(12)));
    bar->setStyleSheet(QStringLiteral("background: %1; border-radius: 1px;").arg(kSelectedBorder.name()));
    summaryRow->addWidget(bar);
    m_summary = new QLabel;
    m_summary->setObjectName(QStringLiteral("wordsSummary"));
    m_summary->setFont(core::widgetFont(d(13)));
    m_summary->setStyleSheet(QStringLiteral("color: %1;").arg(kDark.name()));
    summaryRow->addWidget(m_summary);
    summaryRow->addStretch(1);
    column->addLayout(summaryRow);

    m_scroll = new QScrollArea;
    m_scroll->setObjectName(QStringLiteral("wordsList"));
    m_scroll->setProperty("layoutScrolls", true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    fillBackground(m_scroll->viewport(), QColor(0xF5, 0xF7, 0xFA));
    m_rows = new QWidget;
    fillBackground(m_rows, QColor(0xF5, 0xF7, 0xFA));
    m_rowLayout = new QVBoxLayout(m_rows);
    m_rowLayout->setContentsMargins(0, 0, 0, 0);
    m_rowLayout->setSpacing(px(d(8)));
    m_scroll->setWidget(m_rows);
    core::SmartRefreshOptions options;
    options.pullDownEnabled = false;
    options.pullUpEnabled = true;
    options.onLoadMore = [this]() { m_pager.loadMore(); };
    column->addWidget(new core::SmartRefreshWidget(m_pager.loader(), m_scroll, options), 1);

    auto *study = new PillButton(kStartStudyText, d(15));
    study->setObjectName(QStringLiteral("startStudyButton"));
    study->setFixedHeight(px(d(40)));
    study->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(study, &TapArea::clicked, this, [this]() { startStudy(); });
    column->addWidget(study);

    connect(&m_pager, &TextbookWordsPager::changed, this, [this]() { rebuildRows(); });
    rebuildRows();
    m_pager.loadFirst();
}

TextbookWordsTab::~TextbookWordsTab()
{
    if (m_player)
        m_player->disposeAllSources();
}

core::Future<void> TextbookWordsTab::pausePlayback()
{
    return m_player->pause();
}

void TextbookWordsTab::setCoverMode(int mode)
{
    m_coverMode = mode;
    rebuildRows();
}

void TextbookWordsTab::tapRow(int index)
{
    if (index < 0 || index >= int(m_pager.words().size()))
        return;
    m_selected = index;
    tapPhonetic(index);
}

void TextbookWordsTab::tapPhonetic(int index)
{
    if (index < 0 || index >= int(m_pager.words().size()))
        return;
    // The previous word's animation ends with its sound; the new one starts when the player
    // reports playing.
    resetPlayingAnimation();
    m_player->playNetUrl(m_pager.words()[std::size_t(index)].wordVoiceEn.value_or(QString()));
    m_playing = index;
    rebuildRows();
}

void TextbookWordsTab::resetPlayingAnimation()
{
    m_playingAnimation->stop();
    m_playingAnimation->setCurrentTime(0);
    if (auto *marker = static_cast<PlayingMarker *>(m_playingMarker.data()))
        marker->setProgress(0);
}

bool TextbookWordsTab::playingAnimationRunning() const
{
    return m_playingAnimation->state() == QAbstractAnimation::Running;
}

int TextbookWordsTab::playingMarkerFrame() const
{
    const auto *marker = static_cast<const PlayingMarker *>(m_playingMarker.data());
    return marker ? marker->frame() : -1;
}

core::Future<void> TextbookWordsTab::toggleNewWord(int index)
{
    if (index < 0 || index >= int(m_pager.words().size()))
        return core::Future<void>::resolved();
    const auto &word = m_pager.words()[std::size_t(index)];
    const qint64 wordId = word.wordsBasicId.value_or(0);
    const bool inBook = word.newWordStatus.value_or(0) == 1;
    if (!inBook && !core::PlatformDialog::checkLogin(this))
        return core::Future<void>::resolved();
    auto request = inBook ? net::ReadApi::instance().cancelNewWord(wordId) : net::ReadApi::instance().addNewWord(wordId);
    // The mark changes only once the server has accepted the change; the row is found again by
    // its word, since the list may have grown meanwhile.
    return request
        .then(this,
              [this, wordId, inBook](bool) {
                  for (auto &entry : m_pager.words())
                      if (entry.wordsBasicId.value_or(0) == wordId)
                          entry.newWordStatus = inBook ? 0 : 1;
                  rebuildRows();
                  core::showToast(inBook ? kCancelNewWordSuccess : kAddNewWordSuccess);
              })
        .recover(this, [](const core::Failure &) {});
}

void TextbookWordsTab::startStudy()
{
    const auto &words = m_pager.words();
    if (words.empty())
        return;
    const auto &word = m_selected >= 0 && m_selected < int(words.size()) ? words[std::size_t(m_selected)] : words.front();
    net::BookCourseWordDetailParams params;
    params.bookId = m_bookId;
    params.courseId = m_courseId;
    params.wordsBasicId = word.wordsBasicId.value_or(0);
    params.wordsType = 0;
    const auto param = wordstudy::WordDetailParam::bookCourseWord(m_title, params);
    if (g_studyOpener)
        g_studyOpener(this, param);
    else
        wordstudy::WordDetailPage::push(this, param);
}

void TextbookWordsTab::rebuildRows()
{
    for (int i = 0; i < m_chips.size(); ++i)
        static_cast<CoverChip *>(m_chips[i])->setCurrent(i == m_coverMode);
    m_summary->setText(QStringLiteral("单词数：%1").arg(m_pager.wordsTotal()));
    m_playingMarker = nullptr; // the old rows go later; the playing row makes a new marker
    while (QLayoutItem *item = m_rowLayout->takeAt(0)) {
        if (QWidget *widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    for (int i = 0; i < int(m_pager.words().size()); ++i)
        m_rowLayout->addWidget(buildRow(i));
    m_rowLayout->addStretch(1);
}

QWidget *TextbookWordsTab::buildRow(int index)
{
    const auto &word = m_pager.words()[std::size_t(index)];
    const bool selected = index == m_selected;
    auto *row = new TapArea;
    row->setObjectName(QStringLiteral("wordRow"));
    row->setAttribute(Qt::WA_StyledBackground, true);
    row->setStyleSheet(selected ? QStringLiteral("#wordRow { background: %1; border: %2px solid %3; border-radius: %4px; }")
                                      .arg(kSelectedGround.name())
                                      .arg(d(1.5))
                                      .arg(kSelectedBorder.name())
                                      .arg(px(d(8)))
                                : QStringLiteral("#wordRow { background: white; border-radius: %1px; }").arg(px(d(8))));
    connect(row, &TapArea::clicked, this, [this, index]() { tapRow(index); });
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(px(d(10)), px(d(8)), px(d(10)), px(d(8)));
    layout->setSpacing(px(d(10)));

    const bool inBook = word.newWordStatus.value_or(0) == 1;
    auto *mark = new TabIcon(inBook ? kCancelIcon : kAddIcon, inBook ? QStringLiteral("−") : QStringLiteral("+"), d(22));
    mark->setObjectName(inBook ? QStringLiteral("cancelNewWord") : QStringLiteral("addNewWord"));
    connect(mark, &TabIcon::clicked, this, [this, index]() { toggleNewWord(index); });
    layout->addWidget(mark, 0, Qt::AlignVCenter);

    auto *texts = new QVBoxLayout;
    texts->setSpacing(px(d(4)));
    // The word and its phonetic chip share a line while they fit; a long word sends the chip
    // to the next line whole.
    auto *first = new core::FlowLayout(px(d(8)), px(d(4)));
    const QColor wordColor = m_coverMode == 2 ? QColor(Qt::transparent) : kWordColor;
    auto *name = new QLabel(word.wordName.value_or(QString()));
    name->setObjectName(QStringLiteral("wordName"));
    name->setTextFormat(Qt::PlainText);
    name->setFont(core::widgetFont(d(16), QFont::Bold, true));
    name->setStyleSheet(QStringLiteral("color: %1;").arg(colorCss(wordColor)));
    first->addWidget(name);

    auto *chip = new TapArea;
    chip->setObjectName(QStringLiteral("phoneticChip"));
    chip->setAttribute(Qt::WA_StyledBackground, true);
    chip->setStyleSheet(QStringLiteral("#phoneticChip { background: #F2F3F5; border-radius: %1px; }").arg(px(d(10))));
    auto *chipRow = new QHBoxLayout(chip);
    chipRow->setContentsMargins(px(d(8)), px(d(2)), px(d(6)), px(d(2)));
    chipRow->setSpacing(px(d(4)));
    auto *phonetic = new QLabel(QStringLiteral("/") + word.wordSymbolEn.value_or(QString()) + QStringLiteral("/"));
    phonetic->setObjectName(QStringLiteral("phonetic"));
    phonetic->setTextFormat(Qt::PlainText);
    phonetic->setFont(core::widgetFont(d(12), QFont::Normal, true));
    phonetic->setStyleSheet(QStringLiteral("color: %1;").arg(colorCss(m_coverMode == 2 ? QColor(Qt::transparent) : kPhonetic)));
    chipRow->addWidget(phonetic);
    if (index == m_playing) {
        auto *playing = new PlayingMarker(d(14));
        playing->setProgress(m_playingAnimation->currentValue().toDouble());
        m_playingMarker = playing;
        chipRow->addWidget(playing);
    } else {
        auto *sound = new TabIcon(kSoundIcon, QStringLiteral("♪"), d(14));
        sound->setAttribute(Qt::WA_TransparentForMouseEvents);
        chipRow->addWidget(sound);
    }
    connect(chip, &TapArea::clicked, this, [this, index]() { tapPhonetic(index); });
    first->addWidget(chip);
    texts->addLayout(first);

    QStringList meanings = word.wordTranslateList;
    auto *meaning = new QLabel(meanings.join(QLatin1Char(';')));
    meaning->setObjectName(QStringLiteral("wordMeaning"));
    meaning->setTextFormat(Qt::PlainText);
    meaning->setWordWrap(true);
    meaning->setFont(core::widgetFont(d(13)));
    meaning->setStyleSheet(QStringLiteral("color: %1;").arg(colorCss(m_coverMode == 1 ? QColor(Qt::transparent) : kDark)));
    texts->addWidget(meaning);
    layout->addLayout(texts, 1);
    return row;
}

} // namespace textbook
