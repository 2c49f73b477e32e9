/*
 * Builds the reading tab: a picture block, a scrolling list of sentence cards, a row of playback
 * controls and a drawer for changing books. What is shown comes from SentencePracticeReadLogic:
 * taps call into it, and its watched values, its changed signal and the player's streams bring the
 * result back to the widgets. The playback position goes straight to the cards, while the tab's
 * own refresh() and updateControls() handle the title, picture, list and buttons. rebuildLayout()
 * has to create the list, picture and control row before refresh() runs, because refresh() uses
 * them after checking only m_content. Turning the window rebuilds that whole tree, so pointers to
 * its widgets must not be kept across a layout change.
 */
#include "page/spoken_ai/sentence_practice/SentencePracticeRead.h"

#include "core/widgets/ClearScrollBackground.h"
#include "common/audio/DefaultVoiceUtils.h"
#include "common/navigation/RouteUtils.h"
#include "core/base_theme/AssetPath.h"
#include "core/device/ScreenAdaptation.h"
#include "core/extension/SizeExtension.h"
#include "core/widgets/ElidedLabel.h"
#include "core/widgets/PageStateViews.h"
#include "page/read/book/widget/BookSheet.h"
#include "page/spoken_ai/widget/ChatWidgets.h"
#include "widget/AssetIconView.h"
#include "widget/CustomNetworkImage.h"
#include "widget/FlowLayout.h"
#include "widget/PositionedList.h"
#include "widget/dialog/PlatformDialog.h"
#include "widget/popup/PopupMenu.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

namespace spoken {

using core::SizeExtension;

namespace {

// The menus of this tab list their rows one under the other in every window shape.
interaction::PopupMenu *columnMenu(QWidget *trigger, const QList<QWidget *> &rows, QPointer<QWidget> *content, QWidget *parent)
{
    // The box starts without a parent and is handed to the menu as its content. The caller keeps
    // it through a QPointer, which turns null by itself if the box is destroyed; speedItems() and
    // coverItems() depend on that when they search it for rows.
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    const int side = int(SizeExtension::w(8));
    column->setContentsMargins(side, int(SizeExtension::h(6)), side, int(SizeExtension::h(6)));
    column->setSpacing(int(SizeExtension::h(6)));
    for (QWidget *row : rows)
        column->addWidget(row);
    *content = box;
    return new interaction::PopupMenu(trigger, box, {std::nullopt, std::nullopt, true, SizeExtension::h(2)}, parent);
}

// What the picture block shows while the book has no picture: the scene's own light backdrop
// with the teacher standing in it, so the block is never an empty hole.
class DefaultScenePicture : public QWidget {
public:
    explicit DefaultScenePicture(QWidget *parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("defaultScenePicture"));
        // Expanding both ways lets the backdrop fill the picture block when the network image
        // beside it in the layout is hidden.
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath card;
        const double radius = SizeExtension::r(12);
        card.addRoundedRect(QRectF(rect()), radius, radius);
        QLinearGradient backdrop(rect().topLeft(), rect().bottomLeft());
        backdrop.setColorAt(0, QColor(0xD6, 0xEC, 0xFF));
        backdrop.setColorAt(1, QColor(0xF4, 0xFA, 0xFF));
        painter.fillPath(card, backdrop);
        const QPixmap teacher(core::assetResourcePath(QStringLiteral("assets/images/ai/aiPerson.png")));
        // If the teacher picture cannot be loaded, the gradient card painted so far is still a
        // complete picture.
        if (teacher.isNull())
            return;
        // The teacher takes at most four fifths of the height, keeps its proportions and stands
        // centred on the bottom edge. In a block of 300 by 200 the limit is 300 by 160, so a
        // square picture becomes 160 by 160 and is drawn at x 70, y 40.
        const QSize fitted = teacher.size().scaled(QSize(width(), height() * 4 / 5), Qt::KeepAspectRatio);
        // The pixmap reaches the bottom edge, so without the clip a wide one would paint over the
        // rounded corners.
        painter.setClipPath(card);
        painter.drawPixmap(QRect(QPoint((width() - fitted.width()) / 2, height() - fitted.height()), fitted), teacher);
    }
};

// The blue serves both as the text colour on the current card and as the fill behind the word
// being spoken, where the text turns white to stay readable.
const QColor kCurrentColour(0x1B, 0x88, 0xEE);
const QColor kOtherColour(0x1D, 0x1D, 0x1F);

QLabel *textLabel(const QString &text, double size, const QColor &colour, int weight = QFont::Normal,
                  QWidget *parent = nullptr)
{
    auto *label = new QLabel(text, parent);
    // Book names and translations are data, so any markup characters in them are shown as typed
    // instead of being read as rich text.
    label->setTextFormat(Qt::PlainText);
    QFont font;
    // setPixelSize() rejects sizes of zero or less, so a very small scale factor is held at one
    // pixel.
    font.setPixelSize(qMax(1, int(SizeExtension::fs(size))));
    font.setWeight(QFont::Weight(weight));
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    // A label paints with the text role of the background role it inherits: Text inside a
    // list's viewport. The colour set here is its WindowText wherever it lies.
    label->setForegroundRole(QPalette::WindowText);
    return label;
}

// A grey disc with an icon in the middle.
QWidget *roundButton(const QString &icon, QWidget *parent, QWidget **iconOut = nullptr)
{
    // The disc is round because its corner radius is half its side. iconOut gives the caller the
    // inner view, which lets the icon be swapped later without building a new button.
    auto *button = new TapBox(QStringLiteral("readControl"), parent);
    const int side = int(SizeExtension::r(36));
    button->setFixedSize(side, side);
    button->setBox(QColor(0xEE, 0xEE, 0xEE), side / 2);
    button->setCursor(Qt::PointingHandCursor);
    auto *row = new QHBoxLayout(button);
    row->setContentsMargins(0, 0, 0, 0);
    const double size = SizeExtension::r(18);
    auto *view = new core::AssetIconView(icon, QSizeF(size, size), button);
    row->addWidget(view, 0, Qt::AlignCenter);
    if (iconOut)
        *iconOut = view;
    return button;
}

} // namespace

// ---- SentencePlayingWordWidget ----

SentencePlayingWordWidget::SentencePlayingWordWidget(QString word, QWidget *parent)
    : QWidget(parent), m_word(std::move(word)), m_textColor(kOtherColour)
{
    // The font is stored on the widget so that sizeHint() measures and paintEvent() draws with the
    // same one; setting it in only one of them would clip the word or leave a gap.
    QFont f;
    f.setPixelSize(qMax(1, int(SizeExtension::fs(16))));
    f.setWeight(QFont::Medium);
    setFont(f);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

// Every position update reaches each chip of the current card, so unchanged flags return early and
// only chips whose look differs are repainted. A repaint is enough, with no new layout, because
// the size depends on the word and font and not on these flags.
void SentencePlayingWordWidget::setFlags(bool covered, const QColor &textColor, bool playing, bool selected)
{
    if (covered == m_covered && textColor == m_textColor && playing == m_playing && selected == m_selected)
        return;
    m_covered = covered;
    m_textColor = textColor;
    m_playing = playing;
    m_selected = selected;
    update();
}

QSize SentencePlayingWordWidget::sizeHint() const
{
    const QFontMetrics metrics(font());
    const int pad = int(SizeExtension::w(3));
    // The padding leaves room for the rounded background at both ends of the word. A word 40
    // pixels wide with a padding of 3 asks for 46.
    return {metrics.horizontalAdvance(m_word) + 2 * pad, metrics.height() + 2};
}

void SentencePlayingWordWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor background = Qt::transparent;
    QColor text = m_textColor;
    // The order of the cases is the priority: covered wins over playing, and playing over
    // selected. A covered word therefore shows only its pale box, even while it is being spoken,
    // so the highlight does not give away which word it is.
    if (m_covered) {
        background = QColor(0, 0, 0, 13);
        text = Qt::transparent;
    } else if (m_playing) {
        background = kCurrentColour;
        text = Qt::white;
    } else if (m_selected) {
        background = QColor(0, 0, 0, 31);
    }
    if (background.alpha() > 0) {
        QPainterPath path;
        const double radius = SizeExtension::r(4);
        path.addRoundedRect(QRectF(rect()), radius, radius);
        painter.fillPath(path, background);
    }
    // Covered words have fully transparent text and skip the drawing, but the chip keeps its size,
    // so covering does not move the other words.
    if (text.alpha() > 0) {
        painter.setPen(text);
        painter.setFont(font());
        painter.drawText(rect(), Qt::AlignCenter, m_word);
    }
}

void SentencePlayingWordWidget::mouseReleaseEvent(QMouseEvent *event)
{
    // A release handled here must stop here: passed on, it would reach the card, whose own handler
    // would call tapSentence() as well. A release outside the chip, or on a chip with no onTap,
    // goes to the base class, which lets it travel up to the parent.
    if (rect().contains(event->position().toPoint()) && onTap) {
        event->accept();
        onTap();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

// ---- SentenceCard ----

SentenceCard::SentenceCard(SentencePracticeReadLogic *logic, int index, QWidget *parent)
    : QWidget(parent), m_logic(logic), m_index(index)
{
    setObjectName(QStringLiteral("sentenceCard"));
    // The sentence is read by index and cut into chips once. Later refreshes only recolour those
    // chips, so a changed sentence needs a new card, which rebuildList() provides. With no
    // sentence at this index the card has no words and an empty translation.
    const auto sentence = logic->sentenceAt(index);
    auto *column = new QVBoxLayout(this);
    const int pad = int(SizeExtension::w(12));
    column->setContentsMargins(pad, pad, pad, pad);
    column->setSpacing(int(SizeExtension::h(6)));
    auto *words = new QWidget(this);
    auto *flow = new core::FlowLayout(int(SizeExtension::w(2)), int(SizeExtension::h(4)), words);
    flow->setContentsMargins(0, 0, 0, 0);
    const QStringList pieces = sentence ? SentencePracticeReadLogic::wordsOf(*sentence) : QStringList();
    for (int k = 0; k < pieces.size(); ++k) {
        auto *chip = new SentencePlayingWordWidget(pieces[k], words);
        // A word on the current card is passed on as a word tap, while a word on another card acts
        // like a tap on that card. The chip is found through m_chips when the tap comes, so the
        // order of m_chips must match the order of the pieces.
        chip->onTap = [this, k]() {
            if (m_logic->currentIndex() == m_index)
                m_logic->tapWord(m_chips[k]->word(), this);
            else
                m_logic->tapSentence(m_index);
        };
        flow->addWidget(chip);
        m_chips << chip;
    }
    // The icon is added to the same flow as the words, after the last one, so it follows the end
    // of the sentence and wraps with it.
    m_ai = new TapBox(QStringLiteral("sentenceAi"), words);
    auto *aiRow = new QHBoxLayout(m_ai);
    aiRow->setContentsMargins(0, 0, 0, 0);
    aiRow->addWidget(new core::AssetIconView(QStringLiteral("assets/images/ai/ai.png"),
                                             QSizeF(SizeExtension::w(30), SizeExtension::w(13)), m_ai));
    m_ai->setCursor(Qt::PointingHandCursor);
    // The icon's place is kept while it is hidden: the card is measured once by the list, and
    // the icon of the sentence that becomes current must not wrap onto a line it has no room for.
    QSizePolicy aiPolicy = m_ai->sizePolicy();
    aiPolicy.setRetainSizeWhenHidden(true);
    m_ai->setSizePolicy(aiPolicy);
    connect(static_cast<TapBox *>(m_ai), &TapBox::clicked, this, [this]() { m_logic->tapAi(m_index); });
    flow->addWidget(m_ai);
    column->addWidget(words);
    m_chinese = textLabel(sentence ? sentence->sentenceCn.value_or(QString()) : QString(), 14, kOtherColour, QFont::Normal, this);
    m_chinese->setWordWrap(true);
    m_chinese->setAutoFillBackground(false);
    column->addWidget(m_chinese);

    // The position changes far more often than the other values, so it gets the light update that
    // touches only chips. The other three can change the text colour, the AI icon, the covered
    // translation or the border, and so need the full refresh().
    logic->positionMs.watch(this, [this]() { refreshPlaying(); });
    logic->currentIndex.watch(this, [this]() { refresh(); });
    logic->coverMode.watch(this, [this]() { refresh(); });
    logic->lookedUpWord.watch(this, [this]() { refresh(); });
    // A card may be built when its sentence is already current or a cover mode is already on, so
    // it takes its proper look now and does not wait for the next change.
    refresh();
}

void SentenceCard::refresh()
{
    const bool current = m_logic->currentIndex() == m_index;
    // The cover modes are 0 for nothing, 1 for the Chinese line, 2 for the words and 3 for both.
    // Mode 3 thus makes coverWords and coverChinese true, while mode 2 leaves the translation
    // readable.
    const int mode = m_logic->coverMode();
    const bool coverWords = mode == 2 || mode == 3;
    const bool coverChinese = mode == 1 || mode == 3;
    const QString looked = m_logic->lookedUpWord();
    const auto sentence = m_logic->sentenceAt(m_index);
    const qint64 position = m_logic->positionMs();
    for (int k = 0; k < m_chips.size(); ++k) {
        SentencePlayingWordWidget *chip = m_chips[k];
        const bool playing =
            current && sentence && SentencePracticeReadLogic::isPlayingWord(position, *sentence, chip->word(), k);
        // The looked-up word is marked on every card where it occurs, not just the current one,
        // and case is ignored, so looking up "The" also marks "the". The word being spoken keeps
        // its playing look instead.
        const bool selected = !playing && !looked.isEmpty() && chip->word().compare(looked, Qt::CaseInsensitive) == 0;
        chip->setFlags(coverWords, current ? kCurrentColour : kOtherColour, playing, selected);
    }
    m_ai->setVisible(current);
    m_chinese->setProperty("covered", coverChinese);
    // Covering makes the text transparent and does not hide the label, so the label keeps its
    // place and the translation does not collapse. Each branch sets both colour and background
    // because a new style sheet replaces the previous one entirely.
    m_chinese->setStyleSheet(coverChinese ? QStringLiteral("color: transparent; background: rgba(0,0,0,13); border-radius: 4px;")
                                          : QStringLiteral("color: %1; background: transparent;")
                                                .arg((current ? kCurrentColour : kOtherColour).name()));
    // The chips repaint themselves, but the border around the current card is drawn by this
    // widget's paintEvent(), which has to run again when the current sentence moves.
    update();
}

void SentenceCard::refreshPlaying()
{
    // Only the current sentence has a spoken word; the other cards do nothing.
    if (m_logic->currentIndex() != m_index)
        return;
    // Counts only the position updates that did work, since cards that are not current have
    // already returned.
    ++m_refreshCount;
    const auto sentence = m_logic->sentenceAt(m_index);
    const qint64 position = m_logic->positionMs();
    const bool coverWords = m_logic->coverMode() == 2 || m_logic->coverMode() == 3;
    const QString looked = m_logic->lookedUpWord();
    for (int k = 0; k < m_chips.size(); ++k) {
        SentencePlayingWordWidget *chip = m_chips[k];
        const bool playing = sentence && SentencePracticeReadLogic::isPlayingWord(position, *sentence, chip->word(), k);
        const bool selected = !playing && !looked.isEmpty() && chip->word().compare(looked, Qt::CaseInsensitive) == 0;
        // The current colour can be passed without a test because of the early return above. When
        // another sentence becomes current, the watch on currentIndex runs refresh(), and that
        // takes the highlight off this card.
        chip->setFlags(coverWords, kCurrentColour, playing, selected);
    }
}

void SentenceCard::mouseReleaseEvent(QMouseEvent *event)
{
    // Releases land here when no chip or AI box has taken them, for example on the translation or
    // the padding, so the whole card works as one tap target.
    if (rect().contains(event->position().toPoint())) {
        m_logic->tapSentence(m_index);
        event->accept();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void SentenceCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double radius = SizeExtension::r(12);
    const bool current = m_logic->currentIndex() == m_index;
    // A pen is centred on its path, so the path is moved in by half the border. With a border of 2
    // each side moves in by 1, and the outer edge of the stroke falls on the widget's edge and is
    // not cut off.
    const double border = current ? SizeExtension::r(2) : 0;
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()).adjusted(border / 2, border / 2, -border / 2, -border / 2), radius, radius);
    painter.fillPath(path, Qt::white);
    if (current) {
        painter.setPen(QPen(QColor(0x17, 0xBA, 0xFF), border));
        painter.drawPath(path);
    }
}

// ---- SentenceDrawerWidget ----

SentenceDrawerWidget::SentenceDrawerWidget(const SentencePracticeReadLogic::SceneBooks &books, int currentIndex,
                                           std::function<void(int)> onSelected, QWidget *parent)
    : QWidget(parent), m_onSelected(std::move(onSelected))
{
    setObjectName(QStringLiteral("sentenceDrawer"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(int(SizeExtension::w(16)), int(SizeExtension::h(8)), 0, 0);
    auto *head = new QHBoxLayout;
    auto *title = textLabel(kDrawerTitle, 18, QColor(0x19, 0x1D, 0x31), QFont::Bold, this);
    head->addWidget(title, 1);
    const double side = SizeExtension::r(48);
    auto *close = new core::AssetIconButton(QStringLiteral("assets/svg/book/close.svg"), QSizeF(side, side), this);
    close->setObjectName(QStringLiteral("drawerClose"));
    connect(close, &core::AssetIconButton::clicked, this, [this]() { reader::closeSheet(this); });
    head->addWidget(close);
    column->addLayout(head);
    // The rows take their colours from their palettes, so no style sheet lies above them: the
    // list's viewport is white by its own palette role.
    m_list = new core::PositionedList(this);
    column->addWidget(m_list, 1);
    // The labels are made before the list asks for them, one for each book in order, so a row's
    // index is also the book's index. They have no parent until the builder below puts them into a
    // tap box's layout.
    for (int i = 0; i < int(books.size()); ++i) {
        // The current book stands out by size, weight and colour. An index that matches no book,
        // such as -1, leaves all rows in the plain style.
        const bool current = i == currentIndex;
        auto *row = textLabel(SentencePracticeReadLogic::drawerLabel(i, books[size_t(i)].bookName.value_or(QString())),
                              current ? 16 : 15, current ? QColor(0x4B, 0xA0, 0xF0) : QColor(0x66, 0x66, 0x66),
                              current ? QFont::DemiBold : QFont::Normal);
        row->setObjectName(QStringLiteral("drawerRow"));
        // A long book name wraps inside the drawer instead of running past its edge.
        row->setWordWrap(true);
        row->setMinimumHeight(int(SizeExtension::h(44)));
        row->setCursor(Qt::PointingHandCursor);
        m_rows << row;
    }
    m_list->setItems(int(m_rows.size()), [this](int index) -> QWidget * {
        auto *tap = new TapBox(QStringLiteral("drawerTap"));
        auto *layout = new QHBoxLayout(tap);
        layout->setContentsMargins(0, 0, int(SizeExtension::w(16)), 0);
        layout->addWidget(m_rows[index]);
        connect(tap, &TapBox::clicked, this, [this, index]() { tapRow(index); });
        return tap;
    }, int(SizeExtension::h(44)));
    // The jump waits for the next turn of the event loop, once this constructor has finished and
    // the caller can place the drawer. Using the list as context drops the jump if the list is
    // destroyed first, and a negative index leaves the drawer at its top.
    QTimer::singleShot(0, m_list, [list = m_list, currentIndex]() {
        if (currentIndex >= 0)
            list->jumpTo(currentIndex, 0);
    });
}

void SentenceDrawerWidget::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), Qt::white);
}

void SentenceDrawerWidget::tapRow(int index)
{
    // The choice is reported before the sheet is told to close, while the drawer and its callback
    // are still there. Without a callback the tap just closes the drawer.
    if (m_onSelected)
        m_onSelected(index);
    reader::closeSheet(this);
}

// ---- SentencePracticeRead ----

SentencePracticeRead::SentencePracticeRead(SentencePracticeReadLogic *logic, QWidget *parent)
    : QWidget(parent), m_logic(logic)
{
    setObjectName(QStringLiteral("sentencePracticeRead"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // The orientation must be known before rebuildLayout(), which picks its arrangement from it.
    // The layout in turn comes before the connections, so their handlers find widgets to update.
    m_landscape = SizeExtension::isLandscapeWindow();
    rebuildLayout();
    connect(logic, &SentencePracticeReadLogic::changed, this, [this]() { refresh(); });
    connect(logic, &SentencePracticeReadLogic::scrollRequested, this, [this](int index) {
        // After the frame that shows the new current sentence.
        QTimer::singleShot(0, this, [this, index]() {
            // The list may have been rebuilt with fewer sentences between the request and this
            // delayed call, so the index is checked again here and a stale one is dropped.
            if (m_list && index >= 0 && index < m_list->itemCount())
                m_list->jumpTo(index, 0.2);
        });
    });
    logic->pictureUrl.watch(this, [this]() { refresh(); });
    // Player state, speed, cover mode and single cycle affect only the button row as far as this
    // widget is concerned, so they skip the full refresh(). The cards watch the cover mode on
    // their own.
    logic->player()->playerStateStream().listen(this, [this](const media::MediaPlayerState &) { updateControls(); });
    logic->player()->speedStream().listen(this, [this](const double &) { updateControls(); });
    logic->coverMode.watch(this, [this]() { updateControls(); });
    logic->singleCycle.watch(this, [this]() { updateControls(); });
    connect(&core::ScreenAdaptation::instance(), &core::ScreenAdaptation::changed, this, [this]() {
        // Only a switch between portrait and landscape needs another arrangement; for other screen
        // changes the existing widgets and the list stay in place.
        if (m_landscape != SizeExtension::isLandscapeWindow()) {
            m_landscape = SizeExtension::isLandscapeWindow();
            rebuildLayout();
        }
    });
}

SentenceCard *SentencePracticeRead::card(int index) const
{
    // Returns null before the list exists, and also when the list has no widget for the index or
    // the widget is not a sentence card, so callers have to check the result.
    return m_list ? qobject_cast<SentenceCard *>(m_list->itemWidget(index)) : nullptr;
}

void SentencePracticeRead::rebuildLayout()
{
    // The old tree is deleted once control is back in the event loop, not in the middle of a call
    // that may come from it. By then the members below point at the new widgets.
    if (m_content)
        m_content->deleteLater();
    m_content = new QWidget(this);
    layout()->addWidget(m_content);
    auto *column = new QVBoxLayout(m_content);
    const int side = int(SizeExtension::w(16));
    column->setContentsMargins(side, 0, side, 0);
    column->setSpacing(int(SizeExtension::h(8)));

    m_pictureBlock = new QWidget(m_content);
    m_pictureBlock->setObjectName(QStringLiteral("readPicture"));
    // The network image and the default scene share one block. Both stay in its layout, and
    // refresh() shows one or the other depending on whether the picture address is empty.
    core::CustomNetworkImage::Options options;
    m_pictureImage = new core::CustomNetworkImage(m_logic->pictureUrl(), options, m_pictureBlock);
    auto *pictureLayout = new QVBoxLayout(m_pictureBlock);
    pictureLayout->setContentsMargins(0, 0, 0, 0);
    pictureLayout->addWidget(m_pictureImage);
    m_pictureDefault = new DefaultScenePicture(m_pictureBlock);
    pictureLayout->addWidget(m_pictureDefault);
    const double closeSide = SizeExtension::r(30);
    auto *close = new core::AssetIconButton(QStringLiteral("assets/images/read/close.png"), QSizeF(closeSide, closeSide),
                                            m_pictureBlock);
    close->setObjectName(QStringLiteral("pictureClose"));
    close->setProperty("layoutOverlay", true);
    connect(close, &core::AssetIconButton::clicked, this, [this]() { m_logic->toggleCollapse(); });
    // The close button floats over the picture outside any layout, so this filter puts it back in
    // the top right corner on each resize. In a block 360 wide, a button 30 wide goes to x 324, y
    // 6. Raising it keeps it above the pictures, and returning false lets the block handle the
    // resize as usual. The block owns the filter, so both go together.
    class Corner : public QObject {
    public:
        Corner(QWidget *block, QWidget *button) : QObject(block), m_block(block), m_button(button) {}
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::Resize) {
                m_button->move(m_block->width() - m_button->width() - 6, 6);
                m_button->raise();
            }
            return false;
        }
        QWidget *m_block, *m_button;
    };
    m_pictureBlock->installEventFilter(new Corner(m_pictureBlock, close));
    // This is only a starting height: the refresh() at the end of this method sets it again from
    // the window.
    m_pictureBlock->setFixedHeight(int(SizeExtension::h(556) / 3 > 0 ? window()->height() / 3 : 100));

    auto *listColumn = new QWidget(m_content);
    auto *listLayout = new QVBoxLayout(listColumn);
    listLayout->setContentsMargins(0, 0, 0, 0);
    auto *titleRow = new QHBoxLayout;
    QFont titleFont;
    titleFont.setPixelSize(qMax(1, int(SizeExtension::fs(18))));
    titleFont.setWeight(QFont::Medium);
    // At most three lines; a longer book name ends its third with "…".
    auto *title = new core::ElidedLabel(m_logic->title(), titleFont, QColor(0x19, 0x1D, 0x31), listColumn);
    title->setMaximumLines(3);
    m_title = title;
    m_title->setObjectName(QStringLiteral("readTitle"));
    titleRow->addWidget(m_title, 1);
    const double menuSide = SizeExtension::r(24);
    auto *menu = new core::AssetIconButton(QStringLiteral("assets/svg/learn/all_icon.svg"), QSizeF(menuSide, menuSide), listColumn);
    menu->setObjectName(QStringLiteral("drawerMenu"));
    connect(menu, &core::AssetIconButton::clicked, this, [this]() { openDrawer(); });
    m_menu = menu;
    // Top alignment keeps the menu button level with the first line when a long title wraps.
    titleRow->addWidget(menu, 0, Qt::AlignTop);
    listLayout->addLayout(titleRow);
    m_list = new core::PositionedList(listColumn);
    m_list->setObjectName(QStringLiteral("sentenceList"));
    m_list->setFrameShape(QFrame::NoFrame);
    core::clearScrollBackground(m_list);
    listLayout->addWidget(m_list, 1);

    if (m_landscape) {
        auto *row = new QHBoxLayout;
        row->setSpacing(int(SizeExtension::w(12)));
        // Once the learner closes the picture its half goes too, and the list takes the width.
        m_pictureColumn = new QWidget(m_content);
        auto *pictureColumn = new QVBoxLayout(m_pictureColumn);
        pictureColumn->setContentsMargins(0, 0, 0, 0);
        pictureColumn->addWidget(m_pictureBlock);
        // The picture block has a fixed height, so the stretch takes up the rest of the column and
        // holds the picture at the top.
        pictureColumn->addStretch();
        row->addWidget(m_pictureColumn, 1);
        row->addWidget(listColumn, 1);
        column->addLayout(row, 1);
    } else {
        // In portrait the block is its own column. refresh() can then hide m_pictureColumn in
        // either arrangement without asking which one is in use.
        m_pictureColumn = m_pictureBlock;
        column->addWidget(m_pictureBlock);
        column->addWidget(listColumn, 1);
    }
    m_controls = buildControls();
    column->addWidget(m_controls);
    // The new list is still empty although the book may be the same as before. Forgetting the
    // sentences last shown makes the comparison in refresh() fail, so the list gets filled.
    m_shownSentences = nullptr;
    refresh();
}

void SentencePracticeRead::rebuildList()
{
    const int count = m_logic->sentenceCount();
    m_list->setSpacing(int(SizeExtension::h(12)));
    // Each card gets only its index and reads its sentence from the logic when it is built, so
    // setItems() has to run again whenever the sentences change.
    m_list->setItems(count, [this](int index) -> QWidget * {
        auto *wrap = new SentenceCard(m_logic, index);
        return wrap;
    }, int(SizeExtension::h(90)));
    // Room below the last sentence, so that it too can reach its reading place.
    m_list->widget()->setContentsMargins(0, 0, 0, int(SizeExtension::h(200)));
}

void SentencePracticeRead::refresh()
{
    if (!m_content)
        return;
    static_cast<core::ElidedLabel *>(m_title)->setFullText(m_logic->title());
    const QString url = m_logic->pictureUrl();
    static_cast<core::CustomNetworkImage *>(m_pictureImage)->setUrl(url);
    m_pictureImage->setVisible(!url.isEmpty());
    m_pictureDefault->setVisible(url.isEmpty());
    m_pictureColumn->setVisible(m_logic->pictureShown);
    // The block takes a third of the window's height, so a window 900 high gives 300, and never
    // less than one pixel. It is worked out on every refresh because window() is the tab itself
    // until the tab is placed inside a page.
    m_pictureBlock->setFixedHeight(qMax(1, (window() ? window()->height() : 600) / 3));
    // Rebuilding replaces every card, so it happens only when the sentences or their number differ
    // from what the list holds. A new title or picture alone leaves the cards standing.
    if (m_shownSentences != m_logic->sentences() || m_list->itemCount() != m_logic->sentenceCount()) {
        m_shownSentences = m_logic->sentences();
        rebuildList();
    }
    updateControls();
}

QWidget *SentencePracticeRead::buildControls()
{
    auto *panel = new QWidget(m_content);
    panel->setObjectName(QStringLiteral("readControls"));
    panel->setAttribute(Qt::WA_StyledBackground, true);
    const int radius = int(SizeExtension::r(20));
    // The selector names this panel, so the white background and rounded top corners do not pass
    // down to the buttons inside it.
    panel->setStyleSheet(QStringLiteral("#readControls { background: white; border-top-left-radius: %1px; border-top-right-radius: %1px; }")
                             .arg(radius));
    auto *row = new QHBoxLayout(panel);
    row->setContentsMargins(0, int(SizeExtension::h(8)), 0, int(SizeExtension::h(8)));

    // Speed.
    QWidget *speedIcon = nullptr;
    // The icon is just a starting value; updateControls() replaces it with the one for the
    // player's speed.
    auto *speedTrigger = roundButton(SentencePracticeReadLogic::speedIcon(1.0, false), nullptr, &speedIcon);
    QList<QWidget *> speedRows;
    for (double speed : SentencePracticeReadLogic::kSpeeds) {
        auto *item = new TapBox(QStringLiteral("speedItem"));
        item->setFixedWidth(int(SizeExtension::w(70)));
        auto *layout = new QHBoxLayout(item);
        layout->setContentsMargins(0, 4, 0, 4);
        const double side = SizeExtension::r(28);
        auto *icon = new core::AssetIconView(SentencePracticeReadLogic::speedIcon(speed, false), QSizeF(side, side), item);
        icon->setObjectName(QStringLiteral("speedItemIcon"));
        icon->setProperty("speed", speed);
        layout->addWidget(icon, 0, Qt::AlignCenter);
        connect(item, &TapBox::clicked, this, [this, speed, item]() {
            // A failed login check returns before the speed is set or the menu is closed. After a
            // valid choice the speed is set first and the menu popped second.
            if (!core::PlatformDialog::checkLogin(this))
                return;
            m_logic->chooseSpeed(speed, this);
            interaction::PopupMenu::pop(item);
        });
        speedRows << item;
    }
    auto *speedMenu = columnMenu(speedTrigger, speedRows, &m_speedRows, panel);
    speedMenu->setObjectName(QStringLiteral("speedMenu"));
    // The menu wraps the trigger, so the trigger's icon travels with it as a property.
    // updateControls() reads it back under the same name, and renaming it in one place only would
    // leave the icon unchanged without any error.
    speedMenu->setProperty("speedIcon", QVariant::fromValue<QObject *>(speedIcon));
    m_speed = speedMenu;

    // Cover.
    QWidget *coverIcon = nullptr;
    auto *coverTrigger = roundButton(SentencePracticeReadLogic::coverIcon(0, false), nullptr, &coverIcon);
    QList<QWidget *> coverRows;
    // Rows are added in mode order, and updateControls() takes row i to be mode i, so reordering
    // them would highlight the wrong mode.
    for (int mode = 0; mode < 4; ++mode) {
        auto *item = new TapBox(QStringLiteral("coverItem"));
        auto *layout = new QHBoxLayout(item);
        layout->setContentsMargins(6, 4, 6, 4);
        const double side = SizeExtension::r(18);
        auto *icon = new core::AssetIconView(SentencePracticeReadLogic::coverIcon(mode, false), QSizeF(side, side), item);
        icon->setObjectName(QStringLiteral("coverItemIcon"));
        layout->addWidget(icon);
        auto *text = textLabel(SentencePracticeReadLogic::kCoverLabels[mode], 12.5, QColor(0x66, 0x66, 0x66), QFont::Bold, item);
        text->setObjectName(QStringLiteral("coverItemText"));
        layout->addWidget(text);
        connect(item, &TapBox::clicked, this, [this, mode, item]() {
            if (!core::PlatformDialog::checkLogin(this))
                return;
            m_logic->chooseCoverMode(mode, this);
            interaction::PopupMenu::pop(item);
        });
        coverRows << item;
    }
    auto *coverMenu = columnMenu(coverTrigger, coverRows, &m_coverRows, panel);
    coverMenu->setProperty("coverIcon", QVariant::fromValue<QObject *>(coverIcon));
    m_cover = coverMenu;

    // Play.
    auto *play = new TapBox(QStringLiteral("readPlay"), panel);
    const int playSide = int(SizeExtension::r(44));
    play->setFixedSize(playSide, playSide);
    play->setAttribute(Qt::WA_StyledBackground, true);
    // border-image stretches the picture to the button's size, whereas a plain background image
    // would keep its own size.
    play->setStyleSheet(QStringLiteral("#readPlay { border-image: url(%1); }")
                            .arg(core::assetResourcePath(QStringLiteral("assets/images/playerBackground.png"))));
    auto *playLayout = new QHBoxLayout(play);
    playLayout->setContentsMargins(0, 0, 0, 0);
    auto *playIcon = new core::AssetIconView(QStringLiteral("assets/svg/book/media/stop.svg"),
                                             QSizeF(SizeExtension::r(24), SizeExtension::r(24)), play);
    playIcon->setObjectName(QStringLiteral("playIcon"));
    playLayout->addWidget(playIcon, 0, Qt::AlignCenter);
    connect(play, &TapBox::clicked, this, [this]() { m_logic->tapPlay(this); });
    play->setCursor(Qt::PointingHandCursor);
    m_play = play;

    // Loop and PDF.
    m_loop = roundButton(QStringLiteral("assets/svg/book/read/unselectSingleCycle.svg"), panel);
    connect(static_cast<TapBox *>(m_loop), &TapBox::clicked, this, [this]() { m_logic->toggleSingleCycle(this); });
    m_pdf = roundButton(QStringLiteral("assets/svg/book/read/pdf.svg"), panel);
    connect(static_cast<TapBox *>(m_pdf), &TapBox::clicked, this, [this]() { m_logic->exportPdf(this); });

    // Equal stretches before, between and after the buttons spread them evenly over any width.
    // Each of the five members must be set before this loop, since it adds them as they are.
    row->addStretch();
    for (QWidget *control : {m_speed, m_cover, m_play, m_loop, m_pdf}) {
        row->addWidget(control, 0, Qt::AlignCenter);
        row->addStretch();
    }
    return panel;
}

void SentencePracticeRead::updateControls()
{
    if (!m_controls)
        return;
    // Until the player has reported a speed the stream has no latest value, and normal speed is
    // shown.
    const double speed = m_logic->player()->speedStream().latest().value_or(1.0);
    if (auto *icon = qobject_cast<core::AssetIconView *>(m_speed->property("speedIcon").value<QObject *>()))
        icon->setAssetPath(SentencePracticeReadLogic::speedIcon(speed, false));
    for (QWidget *item : speedItems()) {
        if (auto *icon = item->findChild<core::AssetIconView *>(QStringLiteral("speedItemIcon"))) {
            const double own = icon->property("speed").toDouble();
            // The speeds are doubles that have passed through the player and a property, so they
            // are compared with a tolerance. If the player runs at a speed that is not in the
            // menu, no row is marked.
            icon->setAssetPath(SentencePracticeReadLogic::speedIcon(own, qFuzzyCompare(own, speed)));
        }
    }
    const int mode = m_logic->coverMode();
    if (auto *icon = qobject_cast<core::AssetIconView *>(m_cover->property("coverIcon").value<QObject *>()))
        icon->setAssetPath(SentencePracticeReadLogic::coverIcon(mode, false));
    const QList<QWidget *> rows = coverItems();
    // The row's index doubles as its mode: with mode 2 the third row gets the selected icon and
    // blue text, and the others return to grey.
    for (int i = 0; i < rows.size(); ++i) {
        if (auto *icon = rows[i]->findChild<core::AssetIconView *>(QStringLiteral("coverItemIcon")))
            icon->setAssetPath(SentencePracticeReadLogic::coverIcon(i, i == mode));
        if (auto *text = rows[i]->findChild<QLabel *>(QStringLiteral("coverItemText"))) {
            QPalette palette = text->palette();
            palette.setColor(QPalette::WindowText, i == mode ? kCurrentColour : QColor(0x66, 0x66, 0x66));
            text->setPalette(palette);
            text->setForegroundRole(QPalette::WindowText);
        }
    }
    if (auto *icon = m_play->findChild<core::AssetIconView *>(QStringLiteral("playIcon"))) {
        // The pause sign while playing; the play sign in every other state.
        icon->setAssetPath(m_logic->isPlaying() ? QStringLiteral("assets/svg/read/pause.svg") : QStringLiteral("assets/svg/book/media/stop.svg"));
    }
    // A round button holds a single icon view, so the search needs no object name.
    if (auto *icon = m_loop->findChild<core::AssetIconView *>())
        icon->setAssetPath(m_logic->singleCycle() ? QStringLiteral("assets/svg/book/read/selectSingleCycle.svg")
                                                  : QStringLiteral("assets/svg/book/read/unselectSingleCycle.svg"));
}

QList<QWidget *> SentencePracticeRead::speedItems()
{
    QList<QWidget *> items;
    // The rows are looked up afresh on each call and not cached, so after a layout rebuild the new
    // menu's rows are found, and with the content gone the list is simply empty.
    if (m_speedRows)
        for (QWidget *w : m_speedRows->findChildren<QWidget *>(QStringLiteral("speedItem")))
            items << w;
    return items;
}

QList<QWidget *> SentencePracticeRead::coverItems()
{
    QList<QWidget *> items;
    if (m_coverRows)
        for (QWidget *w : m_coverRows->findChildren<QWidget *>(QStringLiteral("coverItem")))
            items << w;
    return items;
}

// Returns null when the login check fails, so a caller has to test the result before using the
// drawer.
SentenceDrawerWidget *SentencePracticeRead::openDrawer()
{
    if (!core::PlatformDialog::checkLogin(this))
        return nullptr;
    // The callback holds a guarded pointer to the logic and does not capture this tab. A row
    // tapped after the logic is gone does nothing, and the callback does not depend on the tab
    // still being there.
    QPointer<SentencePracticeReadLogic> logic = m_logic;
    auto *drawer = new SentenceDrawerWidget(m_logic->sceneBooks(), m_logic->bookIndex(), [logic](int index) {
        if (logic)
            logic->pickBook(index);
    });
    reader::showSheet(this, drawer, reader::SheetSide::right);
    return drawer;
}

} // namespace spoken
