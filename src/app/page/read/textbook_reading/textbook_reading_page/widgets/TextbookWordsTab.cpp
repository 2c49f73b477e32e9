/*
 * Lists a course's words page by page, plays their sound, hides one language for practice and
 * marks new words. The pager fetches pages and emits changed(); syncRows() then gives the list one
 * id per word, and the list calls buildRow() for the rows it needs. Since a word may have no
 * widget at the moment, the selected index, playing index and cover mode live in the tab: each
 * change is stored there, pushed to a row that is built, and read again when a row is built later.
 * Player events run one animation, whose progress picks the marker's frame.
 */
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
#include "widget/TintedLabel.h"
#include "widget/FlowLayout.h"
#include "widget/AssetPainter.h"
#include "widget/SmartRefreshWidget.h"
#include "widget/dialog/PlatformDialog.h"
#include "widget/list_row/MeasuredRowList.h"
#include "widget/WidgetColors.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QMovie>
#include <QPainter>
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

// The result stays fractional: fonts and the card border use it as it is, while sizes and margins
// go through px() to reach whole pixels.
double d(double value)
{
    return SizeExtension::dr(value, value);
}

// The chosen chip's ground under its white text: the brand blue in its readable shade.
const QColor kChipOn = core::widget_colors::kBrandBlueReadable;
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

// One opener for all tabs, as it is not tied to an instance. While it is empty, startStudy()
// pushes the word page itself.
TextbookWordsTab::StudyOpener g_studyOpener;

using core::TintedLabel;

// The phonetic chip: its text and speaker on a light grey pill it paints itself.
class PhoneticChip : public TapArea {
public:
    PhoneticChip() { setObjectName(QStringLiteral("phoneticChip")); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        core::fillRoundedRect(painter, QRectF(rect()), QColor(0xF2, 0xF3, 0xF5), px(d(10)));
    }
};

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
        // Measured in bold even when the chip is not current, so choosing a chip does not change
        // its width and shift its neighbours. The extra 24 units leave 12 on each side of the
        // centred text.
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
        // A tap on the marker falls through to the phonetic chip, so the word can be played again
        // while its marker is showing.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFixedSize(m_side, m_side);
        m_movie.setFileName(core::assetResourcePath(kPlayingPicture));
        // The movie is not started; its frames are reached by jumps. Progress falls back to 0
        // after each loop, so decoded frames are kept for the jump backwards.
        m_movie.setCacheMode(QMovie::CacheAll);
        m_movie.jumpToFrame(0);
    }
    // Maps a progress of 0 to 1 onto a frame number. With 12 frames, 0.5 gives frame 6, and 1.0
    // would give 12, which the clamp turns into 11, the last one. A picture that reports no frames
    // stays at frame 0.
    void setProgress(double progress)
    {
        const int frames = m_movie.frameCount();
        const int frame = frames > 0 ? std::clamp(int(progress * frames), 0, frames - 1) : 0;
        // Neighbouring progress values often fall on the same frame, and those cost no jump and no
        // repaint.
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
        // The image is null when the picture could not be loaded; a note sign is then drawn in its
        // place.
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

// The length of one animation loop, so a full pass through the frames takes 600 ms whatever frame
// delays the picture itself carries.
constexpr int kPlayingPeriodMs = 600;

// Covered text is painted transparent rather than hidden, so it keeps its place in the layout and
// the row does not jump when the mode changes. Mode 2 covers the word and its phonetic, mode 1 the
// meaning, and mode 0 nothing.
QColor wordTint(int coverMode)
{
    return coverMode == 2 ? QColor(Qt::transparent) : kWordColor;
}

QColor phoneticTint(int coverMode)
{
    return coverMode == 2 ? QColor(Qt::transparent) : kPhonetic;
}

QColor meaningTint(int coverMode)
{
    return coverMode == 1 ? QColor(Qt::transparent) : kDark;
}

} // namespace

// One word: its new-word mark, the word and its phonetic chip, the meanings, on a card it paints
// itself (white, or pale blue with a blue border while selected) above a gap to the next row.
// Selection, cover mode, mark and the playing marker change in place.
class TextbookWordsTab::Row : public TapArea {
public:
    Row(const BookCourseWordsListDtoList &word, int coverMode, bool selected) : m_selected(selected)
    {
        setObjectName(QStringLiteral("wordRow"));
        auto *layout = new QHBoxLayout(this);
        // The bottom margin includes the gap because paintEvent() ends the card that much above
        // the widget's lower edge. Both must use gap(), or the content would sit off centre on the
        // card.
        layout->setContentsMargins(px(d(10)), px(d(8)), px(d(10)), px(d(8)) + gap());
        layout->setSpacing(px(d(10)));

        // Only status 1 counts as being in the new-word list; a missing status is treated as not
        // in it.
        const bool inBook = word.newWordStatus.value_or(0) == 1;
        m_mark = new TabIcon(inBook ? kCancelIcon : kAddIcon, inBook ? QStringLiteral("−") : QStringLiteral("+"), d(22));
        m_mark->setObjectName(inBook ? QStringLiteral("cancelNewWord") : QStringLiteral("addNewWord"));
        layout->addWidget(m_mark, 0, Qt::AlignVCenter);

        auto *texts = new QVBoxLayout;
        texts->setSpacing(px(d(4)));
        // The word and its phonetic chip share a line while they fit; a long word sends the chip
        // to the next line whole.
        auto *first = new core::FlowLayout(px(d(8)), px(d(4)));
        m_name = new TintedLabel(word.wordName.value_or(QString()), core::widgetFont(d(16), QFont::Bold, true),
                                 wordTint(coverMode));
        m_name->setObjectName(QStringLiteral("wordName"));
        first->addWidget(m_name);

        m_chip = new PhoneticChip;
        auto *chipRow = new QHBoxLayout(m_chip);
        chipRow->setContentsMargins(px(d(8)), px(d(2)), px(d(6)), px(d(2)));
        chipRow->setSpacing(px(d(4)));
        m_phonetic = new TintedLabel(QStringLiteral("/") + word.wordSymbolEn.value_or(QString()) + QStringLiteral("/"),
                                     core::widgetFont(d(12), QFont::Normal, true), phoneticTint(coverMode));
        m_phonetic->setObjectName(QStringLiteral("phonetic"));
        chipRow->addWidget(m_phonetic);
        m_sound = new TabIcon(kSoundIcon, QStringLiteral("♪"), d(14));
        // TabIcon accepts mouse presses, so without this a tap right on the speaker would end
        // there and not reach the chip that plays the word.
        m_sound->setAttribute(Qt::WA_TransparentForMouseEvents);
        chipRow->addWidget(m_sound);
        first->addWidget(m_chip);
        texts->addLayout(first);

        m_meaning = new TintedLabel(word.wordTranslateList.join(QLatin1Char(';')), core::widgetFont(d(13)),
                                    meaningTint(coverMode), true);
        m_meaning->setObjectName(QStringLiteral("wordMeaning"));
        texts->addWidget(m_meaning);
        layout->addLayout(texts, 1);
    }

    TabIcon *mark() const { return m_mark; }
    TapArea *chip() const { return m_chip; }

    void setSelected(bool selected)
    {
        if (selected == m_selected)
            return;
        m_selected = selected;
        update();
    }

    void setCoverMode(int mode)
    {
        m_name->setTint(wordTint(mode));
        m_phonetic->setTint(phoneticTint(mode));
        m_meaning->setTint(meaningTint(mode));
    }

    // Sets the same icon, glyph and object name as the constructor does, so a row changed in place
    // looks and is named like one built afresh with that status.
    void setInBook(bool inBook)
    {
        m_mark->setAsset(inBook ? kCancelIcon : kAddIcon, inBook ? QStringLiteral("−") : QStringLiteral("+"));
        m_mark->setObjectName(inBook ? QStringLiteral("cancelNewWord") : QStringLiteral("addNewWord"));
    }

    // The playing marker in place of the speaker (returned), or the speaker again (nullptr).
    PlayingMarker *setPlaying(bool playing, double progress)
    {
        // Both branches also test m_marker, so repeated calls neither add a second marker nor
        // remove one twice.
        if (playing && !m_marker) {
            m_marker = new PlayingMarker(d(14));
            m_sound->hide();
            static_cast<QHBoxLayout *>(m_chip->layout())->addWidget(m_marker);
            m_marker->show();
        } else if (!playing && m_marker) {
            // deleteLater() waits for the event loop; hiding the marker first takes it out of view
            // and out of the layout at once, which leaves its place to the speaker.
            m_marker->hide();
            m_marker->deleteLater();
            m_marker = nullptr;
            m_sound->show();
        }
        if (m_marker)
            m_marker->setProgress(progress);
        return m_marker;
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        const QRectF card = QRectF(rect().adjusted(0, 0, 0, -gap()));
        const double radius = px(d(8));
        if (!m_selected) {
            core::fillRoundedRect(painter, card, Qt::white, radius);
            return;
        }
        const double border = d(1.5);
        // The border is a full blue card with a smaller pale one on top. The inner radius shrinks
        // by the border width, 8 − 1.5 = 6.5 before scaling, so the ring stays equally wide round
        // the corners; max() keeps it from going below zero.
        core::fillRoundedRect(painter, card, kSelectedBorder, radius);
        core::fillRoundedRect(painter, card.adjusted(border, border, -border, -border), kSelectedGround,
                              std::max(0.0, radius - border));
    }

private:
    static int gap() { return px(d(8)); }

    bool m_selected;
    TabIcon *m_mark;
    TintedLabel *m_name;
    PhoneticChip *m_chip;
    TintedLabel *m_phonetic;
    TabIcon *m_sound;
    TintedLabel *m_meaning;
    PlayingMarker *m_marker = nullptr;
};

// --- pager ---------------------------------------------------------------------------------

TextbookWordsPager::TextbookWordsPager(qint64 bookId, qint64 courseId, QObject *parent)
    : QObject(parent), m_bookId(bookId), m_courseId(courseId)
{
}

// The total reported with the latest page, not the number of words loaded so far; 0 until a page
// has arrived.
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

// Both entry points end here. With next set the page is appended, otherwise it replaces the list.
// One request runs at a time, and m_loading guards that; a call made meanwhile returns a finished
// future without waiting for the running request.
core::Future<void> TextbookWordsPager::load(bool next)
{
    if (m_loading) {
        // The footer asked while another page is on its way: that answer decides its state,
        // and a first page goes on to the next one, so the learner's pull is not lost.
        if (next)
            m_moreAsked = true;
        return core::Future<void>::resolved();
    }
    // The request continues from the last loaded word: if its autoId is 57, then 57 is sent. While
    // the list is still empty, as after a failed first page, the cursor is left alone and the pull
    // sends the same request as before.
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
                  // Read and cleared in one step, so a pull remembered during this request is
                  // answered once and does not carry over to a later one.
                  const bool moreAsked = std::exchange(m_moreAsked, false);
                  const auto words = page.bookCourseWordsListDtoList.value_or(std::vector<BookCourseWordsListDtoList>());
                  // A page that is not full is taken as the last. When the words fill their pages
                  // exactly, one more request is needed: it returns an empty page, and that ends
                  // the list.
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
                      // If the first page is also the last, the remembered pull needs no further
                      // request and the footer goes straight to its end state below.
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
                     // Cleared on failure too, or an old pull would make a later first page fetch
                     // a second one unasked.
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
    // Loops without end; the player's events decide when it starts and stops.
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
            // Rewinds the animation before the marker goes, so its value is back at 0 when the
            // next word's marker is created from it.
            resetPlayingAnimation();
            setPlaying(-1);
        }
    });

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(px(d(14)), px(d(10)), px(d(14)), px(d(10)));
    column->setSpacing(px(d(8)));

    auto *chips = new QHBoxLayout;
    chips->setSpacing(px(d(10)));
    const QStringList labels{QStringLiteral("无遮盖"), QStringLiteral("遮中文"), QStringLiteral("遮英文")};
    // The position of a label is its cover mode: 0 covers nothing, 1 the Chinese meaning, 2 the
    // English word with its phonetic. Reordering the labels would therefore change what the chips
    // do.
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

    // A unit may hold thousands of words: only the rows near the view are built.
    m_list = new browse::MeasuredRowList;
    m_list->setObjectName(QStringLiteral("wordsList"));
    m_list->setProperty("layoutScrolls", true);
    m_list->setEstimatedHeight(px(d(70)));
    fillBackground(m_list->viewport(), QColor(0xF5, 0xF7, 0xFA));
    core::SmartRefreshOptions options;
    // The constructor asks for the first page itself, so the list offers only the pull-up for
    // further pages.
    options.pullDownEnabled = false;
    options.pullUpEnabled = true;
    options.onLoadMore = [this]() { m_pager.loadMore(); };
    column->addWidget(new core::SmartRefreshWidget(m_pager.loader(), m_list, options), 1);

    auto *study = new PillButton(kStartStudyText, d(15));
    study->setObjectName(QStringLiteral("startStudyButton"));
    study->setFixedHeight(px(d(40)));
    study->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(study, &TapArea::clicked, this, [this]() { startStudy(); });
    column->addWidget(study);

    static_cast<CoverChip *>(m_chips[0])->setCurrent(true);
    // Connected before the first request so that its answer reaches syncRows(). The direct call
    // sets up the empty state, with a word count of 0, until then.
    connect(&m_pager, &TextbookWordsPager::changed, this, [this]() { syncRows(); });
    syncRows();
    m_pager.loadFirst();
}

TextbookWordsTab::~TextbookWordsTab()
{
    // The player is a child of the tab and is destroyed after this body has run, so its sources
    // are released while it still exists.
    if (m_player)
        m_player->disposeAllSources();
}

core::Future<void> TextbookWordsTab::pausePlayback()
{
    return m_player->pause();
}

void TextbookWordsTab::setCoverMode(int mode)
{
    if (mode == m_coverMode)
        return;
    // Stored for rows that are built later; the loop below updates those that already exist.
    m_coverMode = mode;
    for (int i = 0; i < m_chips.size(); ++i)
        static_cast<CoverChip *>(m_chips[i])->setCurrent(i == m_coverMode);
    // The cast holds because the widgets of this list come from buildRow(), which creates nothing
    // but Row.
    for (QWidget *row : m_list->builtWidgets())
        static_cast<Row *>(row)->setCoverMode(mode);
}

// Tapping a row selects it and plays its word. Tapping the selected row again leaves the selection
// as it is but plays the word once more.
void TextbookWordsTab::tapRow(int index)
{
    if (index < 0 || index >= int(m_pager.words().size()))
        return;
    if (Row *old = builtRow(m_selected))
        old->setSelected(false);
    m_selected = index;
    if (Row *row = builtRow(index))
        row->setSelected(true);
    tapPhonetic(index);
}

// Plays a word without touching the selection, so after a tap on another row's chip startStudy()
// still opens the selected word.
void TextbookWordsTab::tapPhonetic(int index)
{
    if (index < 0 || index >= int(m_pager.words().size()))
        return;
    // The previous word's animation ends with its sound; the new one starts when the player
    // reports playing.
    resetPlayingAnimation();
    m_player->playNetUrl(m_pager.words()[std::size_t(index)].wordVoiceEn.value_or(QString()));
    // The marker appears at once but rests on its first frame until the player reports playing.
    setPlaying(index);
}

// Moves the marker to the word at index, or removes it for -1. Going from 3 to 5 gives row 3 its
// speaker back and row 5 a marker. If row 5 is not built, m_playingMarker stays null and
// buildRow() adds the marker later.
void TextbookWordsTab::setPlaying(int index)
{
    // Replaying the same word keeps its marker, which resetPlayingAnimation() has already put back
    // on the first frame.
    if (index == m_playing)
        return;
    if (Row *old = builtRow(m_playing))
        old->setPlaying(false, 0);
    m_playing = index;
    m_playingMarker = nullptr;
    if (Row *row = builtRow(index))
        m_playingMarker = row->setPlaying(true, m_playingAnimation->currentValue().toDouble());
}

void TextbookWordsTab::resetPlayingAnimation()
{
    m_playingAnimation->stop();
    // stop() alone would leave the value where the animation ended, and setPlaying() and
    // buildRow() read that value for a new marker's first frame.
    m_playingAnimation->setCurrentTime(0);
    if (auto *marker = static_cast<PlayingMarker *>(m_playingMarker.data()))
        marker->setProgress(0);
}

bool TextbookWordsTab::playingAnimationRunning() const
{
    return m_playingAnimation->state() == QAbstractAnimation::Running;
}

// Returns -1 while there is no marker: either no word is playing or its row is not built.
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
    // The id and status are copied out because the answer arrives later, when an appended page may
    // have moved the vector's storage and left the reference dangling.
    const qint64 wordId = word.wordsBasicId.value_or(0);
    const bool inBook = word.newWordStatus.value_or(0) == 1;
    // Only adding a word asks for a login here; removing one goes straight to the request.
    if (!inBook && !core::PlatformDialog::checkLogin(this))
        return core::Future<void>::resolved();
    auto request = inBook ? net::ReadApi::instance().cancelNewWord(wordId) : net::ReadApi::instance().addNewWord(wordId);
    // The mark changes only once the server has accepted the change; the row is found again by
    // its word, since the list may have grown meanwhile.
    return request
        .then(this,
              [this, wordId, inBook](bool) {
                  auto &words = m_pager.words();
                  // The loop does not stop at the first match, so a word that occurs several times
                  // in the list gets its new mark everywhere. The status is stored even for rows
                  // that are not built, since buildRow() reads it.
                  for (int i = 0; i < int(words.size()); ++i) {
                      if (words[std::size_t(i)].wordsBasicId.value_or(0) != wordId)
                          continue;
                      words[std::size_t(i)].newWordStatus = inBook ? 0 : 1;
                      if (Row *row = builtRow(i))
                          row->setInBook(!inBook);
                  }
                  core::showToast(inBook ? kCancelNewWordSuccess : kAddNewWordSuccess);
              })
        .recover(this, [](const core::Failure &) {});
}

void TextbookWordsTab::startStudy()
{
    const auto &words = m_pager.words();
    if (words.empty())
        return;
    // Without a selection, study begins at the first loaded word.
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

// Brings the list in line with the pager after each change. Rows are compared by position: when 20
// words grow to 40, rows 0 to 19 keep their ids and 20 to 39 get new ones, while a word inserted
// at the front would give new ids to the rows it shifts.
void TextbookWordsTab::syncRows()
{
    m_summary->setText(QStringLiteral("单词数：%1").arg(m_pager.wordsTotal()));
    const auto &words = m_pager.words();
    const int count = int(words.size());
    QList<quintptr> ids;
    ids.reserve(count);
    std::vector<qint64> shown;
    shown.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i) {
        // A row keeps its id, and so its widget, while the same word stays in its place (a page
        // appended); a list loaded anew gets rows of its own.
        const qint64 word = words[std::size_t(i)].autoId.value_or(0);
        const bool same = i < int(m_rowWords.size()) && m_rowWords[std::size_t(i)] == word;
        ids.append(same ? m_rowIds.at(i) : m_nextRowId++);
        shown.push_back(word);
    }
    // Indexes beyond a shorter list are dropped before setRows(), because buildRow() compares them
    // with the rows it builds.
    if (m_selected >= count)
        m_selected = -1;
    if (m_playing >= count) {
        m_playing = -1;
        m_playingMarker = nullptr;
    }
    // Both lists are replaced together and keep the same length; the check above tests the index
    // against m_rowWords and then reads m_rowIds with it.
    m_rowIds = ids;
    m_rowWords = std::move(shown);
    m_list->setRows(ids, [this](int index) { return buildRow(index); });
}

// Null for -1 and for a row that has no widget now. Callers then skip the visual update, as
// buildRow() will apply the stored state.
TextbookWordsTab::Row *TextbookWordsTab::builtRow(int index) const
{
    return index < 0 ? nullptr : static_cast<Row *>(m_list->rowWidget(index));
}

// Creates a row from the tab's current state, so one that is built again shows the right
// selection, cover mode and mark. The handlers may hold the index because a row keeps its id only
// while its word stays in the same place; a word that moves gets a new row with new handlers.
QWidget *TextbookWordsTab::buildRow(int index)
{
    auto *row = new Row(m_pager.words()[std::size_t(index)], m_coverMode, index == m_selected);
    connect(row, &TapArea::clicked, this, [this, index]() { tapRow(index); });
    connect(row->mark(), &TabIcon::clicked, this, [this, index]() { toggleNewWord(index); });
    connect(row->chip(), &TapArea::clicked, this, [this, index]() { tapPhonetic(index); });
    // The playing word came back into view: its new marker starts from the current progress and so
    // joins the running animation in mid-loop.
    if (index == m_playing)
        m_playingMarker = row->setPlaying(true, m_playingAnimation->currentValue().toDouble());
    return row;
}

} // namespace textbook
