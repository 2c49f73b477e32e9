/*
 * Shows the current word as a centred row of tappable pieces, each with its letters and sound
 * symbol, that scrolls sideways when too wide. setBean() turns the word into a flat list of pieces
 * through piecesOf(), and rebuild() makes a new row of widgets from that list. A tap goes to
 * tapPiece(), which plays the piece's sound, stores its key as the selection and rebuilds, so the
 * highlight and the video button come out of the same path as the first display. The list and the
 * selected key are the state that these steps share.
 */
#include "page/word/word_detail/widget/learn/LearnPhoneticView.h"

#include "core/extension/SizeExtension.h"
#include "core/utils/TextUtils.h"
#include "page/word/word_detail/WordDetailLeanController.h"
#include "page/word/word_detail/bean/audio/TxVoiceUtils.h"
#include "page/word/word_detail/widget/an_other/StepWidgets.h"
#include "page/word/word_detail/widget/an_other/WordStudyStyle.h"
#include "widget/AssetIconView.h"
#include "widget/dialog/word/WordDialogs.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace wordstudy {

using core::SizeExtension;
using model::word_detail_bean::LetterSplitDataList;
using model::word_detail_bean::PhonicsSplitDataList;

namespace {

const QString kVideoIcon = QStringLiteral("assets/svg/wordDetail/other/phonetic_video.svg");
const QColor kSelectedBlue(0x1B, 0x88, 0xEE);
const QColor kSymbolGrey(0x99, 0x99, 0x99);

// The symbol "k" becomes "/k/". A symbol of one space gives "//", the same as an empty one, so
// callers can recognise both by comparing with "//".
QString symbolTextOf(const QString &symbol)
{
    return symbol == QLatin1String(" ") ? QStringLiteral("//") : QLatin1Char('/') + symbol + QLatin1Char('/');
}

// Serves the part types of kinds 1 and 2, which carry the same fields. A part without a symbol
// gets grey letters whatever colour the data names.
template <typename P>
PhoneticPiece phonicsPiece(const P &part, int key, int group)
{
    PhoneticPiece piece;
    piece.key = key;
    piece.group = group;
    piece.letters = part.wordsLetter.value_or(QString());
    piece.symbol = part.letterSymbolShow.value_or(QString());
    piece.symbolText = symbolTextOf(piece.symbol);
    piece.lettersColour = piece.symbolText == QLatin1String("//") ? kSymbolGrey
                                                                  : LearnUtil::colorOf(part.wordsSymbolColor, style::kTextDark);
    piece.asset = LearnUtil::phonemeAsset(part.letterSymbolFile);
    piece.offersVideo = true;
    return piece;
}

} // namespace

LearnPhoneticView::LearnPhoneticView(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_scroll = new SideScrollArea;
    layout->addWidget(m_scroll);
}

// Brings the four split kinds into one list. Kinds 1, 2 and 4 take their sound from an asset and
// may offer a video; kind 3 has a web address for the sound and no video. Another kind, or a kind
// whose data is absent, gives an empty list, which collapses the view. Keys must be unique within
// a word, because the selection and the taps find a piece by its key.
QList<PhoneticPiece> LearnPhoneticView::piecesOf(const WordDetailBean &bean)
{
    QList<PhoneticPiece> pieces;
    const int kind = splitKindOf(bean);
    if (kind == 1 && bean.enSyllableSplitPhonicsData) {
        const auto syllables = bean.enSyllableSplitPhonicsData->letterSplitDataList.value_or(
            std::vector<LetterSplitDataList>{});
        for (int s = 0; s < int(syllables.size()); ++s) {
            const auto parts = syllables[s].phonicsSplitDataList.value_or(std::vector<PhonicsSplitDataList>{});
            // The key joins syllable and part: the second part of the third syllable gets 2 * 100
            // + 1 = 201. This stays unique as long as a syllable has no more than 100 parts. The
            // syllable index is also the group by which rebuild() puts parts into one box.
            for (int p = 0; p < int(parts.size()); ++p)
                pieces << phonicsPiece(parts[p], s * 100 + p, s);
        }
    } else if (kind == 2 && bean.phonicsSplitData) {
        const auto parts = bean.phonicsSplitData->letterSplitDataList.value_or(
            std::vector<model::word_detail_bean::PhonicsLetterSplitDataList>{});
        for (int p = 0; p < int(parts.size()); ++p)
            pieces << phonicsPiece(parts[p], p, 0);
    } else if (kind == 3 && bean.enSyllableSplitData) {
        const auto syllables = bean.enSyllableSplitData->letterSplitDataList.value_or(std::vector<LetterSplitDataList>{});
        for (int s = 0; s < int(syllables.size()); ++s) {
            PhoneticPiece piece;
            piece.key = s;
            piece.letters = syllables[s].wordsLetter.value_or(QString());
            piece.symbol = syllables[s].letterSymbol.value_or(QString());
            piece.symbolText = symbolTextOf(piece.symbol);
            piece.lettersColour = piece.symbolText == QLatin1String("//")
                                      ? kSymbolGrey
                                      : LearnUtil::colorOf(syllables[s].wordsSymbolColor, style::kTextDark);
            // Without a web address the piece has neither address nor asset, so a tap on it plays
            // nothing and does not select it.
            if (LearnUtil::isWebUrl(syllables[s].letterVoice))
                piece.url = syllables[s].letterVoice;
            pieces << piece;
        }
    } else if (kind == 4) {
        const auto symbols = bean.enIpaDataList.value_or(std::vector<model::word_detail_bean::EnIpaDataList>{});
        for (int i = 0; i < int(symbols.size()); ++i) {
            PhoneticPiece piece;
            piece.key = i;
            // These pieces have a symbol only, so buildPiece() leaves out the letter box.
            piece.hasLetters = false;
            piece.symbol = symbols[i].symbol.value_or(QString());
            piece.symbolText = symbolTextOf(piece.symbol);
            piece.asset = LearnUtil::phonemeAsset(symbols[i].symbolFile);
            piece.offersVideo = true;
            pieces << piece;
        }
    }
    return pieces;
}

void LearnPhoneticView::setBean(const WordDetailBean &bean)
{
    m_bean = bean;
    const qint64 id = bean.autoId.value_or(0);
    // The selection survives when the same word is set again with fresh data and is dropped for
    // another word, whose keys could match by chance. A missing id counts as 0.
    if (id != m_nowId) {
        m_nowId = id;
        m_selected = -1;
    }
    m_pieces = piecesOf(bean);
    rebuild();
}

QList<int> LearnPhoneticView::pieceKeys() const
{
    QList<int> keys;
    for (const PhoneticPiece &piece : m_pieces)
        keys << piece.key;
    return keys;
}

// The learn card's voice state is reset for each tap, even if no sound follows. An asset is
// preferred to a web address when a piece has both.
void LearnPhoneticView::tapPiece(int key)
{
    if (WordDetailLeanController *learn = WordDetailLeanController::to())
        learn->refreshLearnVoiceState(0);
    for (const PhoneticPiece &piece : std::as_const(m_pieces)) {
        if (piece.key != key)
            continue;
        if (piece.asset)
            TxVoiceUtils::instance().playAsset(WordVoiceType::other, *piece.asset);
        else if (piece.url)
            TxVoiceUtils::instance().playNetUrl(WordVoiceType::other, *piece.url);
        else
            return; // nothing to hear: not selected either
        m_selected = key;
        // Replaces the widgets, including the tapped one. The key is held by value and rebuild()
        // leaves the list unchanged, so nothing here refers to the old row.
        rebuild();
        return;
    }
}

// Makes the whole row anew and swaps it into the scroll area, since the highlight, the video
// button and the sizes are all fixed when a piece is built.
void LearnPhoneticView::rebuild()
{
    // The button belongs to the row about to be replaced, so the pointer must not outlast it.
    // buildPiece() sets both again if the selected piece has a video.
    m_videoButton = nullptr;
    m_videoUrl.clear();
    // A word without pieces after another one without: the empty, collapsed row stays.
    if (m_pieces.isEmpty() && m_row && m_rowEmpty) {
        setFixedHeight(0);
        return;
    }
    m_rowEmpty = m_pieces.isEmpty();
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addStretch();
    const int kind = m_bean ? splitKindOf(*m_bean) : 0;
    const bool exerciseSplit = m_bean && m_bean->exercisePhonicsSplitData
                               && !m_bean->exercisePhonicsSplitData->letterSplitDataList.value_or(
                                       std::vector<model::word_detail_bean::PhonicsLetterSplitDataList>{})
                                       .empty();
    if ((kind == 1 || kind == 2) && exerciseSplit && !m_pieces.isEmpty()) {
        auto *blank = new QWidget;
        blank->setFixedSize(px(SizeExtension::dr(45, 30)), px(SizeExtension::dr(54, 30)));
        layout->addWidget(blank, 0, Qt::AlignTop);
    }
    QHBoxLayout *group = nullptr;
    int groupIndex = -1;
    for (const PhoneticPiece &piece : std::as_const(m_pieces)) {
        // The index starts at -1, so the first piece opens a box and the group layout is set
        // before it is used. Parts of a syllable must stand next to each other in the list, as
        // piecesOf() puts them, or a syllable would be split over several boxes.
        if (kind == 1 && piece.group != groupIndex) {
            groupIndex = piece.group;
            auto *box = new QWidget;
            group = new QHBoxLayout(box);
            group->setContentsMargins(px(SizeExtension::w(10)), 0, px(SizeExtension::w(10)), px(SizeExtension::h(20)));
            group->setSpacing(px(SizeExtension::w(6)));
            layout->addWidget(box, 0, Qt::AlignTop);
        }
        QWidget *view = buildPiece(piece, kind);
        if (kind == 1)
            group->addWidget(view, 0, Qt::AlignTop);
        else
            layout->addWidget(view, 0, Qt::AlignTop);
    }
    if (kind == 1 && !m_pieces.isEmpty()) {
        auto *blank = new QWidget;
        blank->setFixedWidth(px(exerciseSplit ? SizeExtension::dw(30, 18) : SizeExtension::dw(30, 15)));
        layout->addWidget(blank);
    }
    layout->addStretch();
    // The old row is taken out first because setWidget() would delete it on the spot, while a tap
    // on one of its pieces may still be running. Once taken out it has no owner, hence the
    // deferred delete.
    if (QWidget *old = m_scroll->takeWidget()) {
        old->hide();
        old->deleteLater();
    }
    m_row = row;
    m_scroll->setWidget(row);
    row->setAutoFillBackground(false); // the scroll area turns it on
    const double height = kind == 2 ? SizeExtension::dh(135, 105) : kind == 4 ? SizeExtension::dh(117, 105)
                                                                              : SizeExtension::dh(135, 105);
    // Kind 1 needs the extra 20 units for the bottom margin of its syllable boxes. No pieces means
    // height 0, so the view takes no vertical space.
    setFixedHeight(m_pieces.isEmpty() ? 0 : px(height + (kind == 1 ? SizeExtension::h(20) : 0)));
}

// Stacks the letter box, the symbol box and a row for the video button. Both boxes get the same
// width, measured from the letters and the symbol together, so they line up. Kind 1 has no side
// margins here because its syllable box already spaces the parts.
QWidget *LearnPhoneticView::buildPiece(const PhoneticPiece &piece, int kind)
{
    const bool selected = piece.key == m_selected;
    auto *view = new QWidget;
    auto *column = new QVBoxLayout(view);
    column->setContentsMargins(px(SizeExtension::w(kind == 1 ? 0 : 10)), 0, px(SizeExtension::w(kind == 1 ? 0 : 10)), 0);
    column->setSpacing(0);
    const double boxHeight = SizeExtension::dh(32, 33);
    double width;
    if (piece.hasLetters) {
        width = core::TextUtils::calcWordsDetailMaxWidth(piece.letters, piece.symbolText) + SizeExtension::dw(0, 11);
    } else {
        width = core::TextUtils::calculateTextWidth(piece.symbolText, style::englishFont(SizeExtension::dr(30, 16)))
                + SizeExtension::dw(0, 11);
    }
    const BoxLook look = selected ? LearnUtil::showDecoration() : LearnUtil::defaultBoxDecoration();
    if (piece.hasLetters) {
        auto *letters = makeLabel(piece.letters, style::englishFont(SizeExtension::dr(20, 18), QFont::Bold),
                                  piece.lettersColour);
        auto *box = new LookBox(letters);
        box->setFixedSize(px(width), px(boxHeight));
        box->setLook(look);
        column->addWidget(box);
        column->addSpacing(px(SizeExtension::dh(11, 10)));
    }
    auto *symbol = makeLabel(piece.symbolText,
                             style::englishFont(kind == 4 ? SizeExtension::dr(20, 16) : SizeExtension::dr(20, 14)),
                             selected ? kSelectedBlue : kSymbolGrey);
    auto *symbolBox = new LookBox(symbol);
    symbolBox->setFixedSize(px(width), px(boxHeight));
    symbolBox->setLook(look);
    column->addWidget(symbolBox);
    // Looked up for the selected piece only, so the row has one video button at most. Without an
    // address for the symbol there is none.
    const std::optional<QString> video = selected && piece.offersVideo ? LearnUtil::videoUrl(piece.symbol) : std::nullopt;
    auto *videoRow = new QWidget;
    // The row keeps this height with or without a button, so selecting a piece does not change the
    // height of its column.
    videoRow->setFixedHeight(px(SizeExtension::dw(24, 24)) + px(SizeExtension::dh(8, 6)));
    if (video) {
        auto *rowLayout = new QHBoxLayout(videoRow);
        rowLayout->setContentsMargins(0, px(SizeExtension::dh(8, 6)), 0, 0);
        auto *button = new core::AssetIconButton(kVideoIcon, QSizeF(SizeExtension::dw(24, 24), SizeExtension::dw(24, 24)));
        const QString url = *video;
        connect(button, &core::AssetIconButton::clicked, this, [this, url]() {
            // The click opens the dialog only while this view is on screen.
            if (isVisible())
                interaction::CustomDialogVideo::show(this, url);
        });
        rowLayout->addWidget(button, 0, Qt::AlignHCenter);
        m_videoButton = button;
        m_videoUrl = url;
    }
    column->addWidget(videoRow);
    column->addStretch();
    // Copied because the piece is a reference into the list, which setBean() replaces, while the
    // callback stays with the widget.
    const int key = piece.key;
    onTap(view, [this, key]() { tapPiece(key); });
    return view;
}

} // namespace wordstudy
