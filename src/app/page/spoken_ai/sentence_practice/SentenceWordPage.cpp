/*
 * Shows a scrollable list of words, each row with the word, its phonetic symbol, its joined
 * translations and a study button. A row keeps no playing or selection state of its own: taps go
 * to the shared SentenceWordLogic with the row's index, and the logic's observables come back
 * through watches that refresh and repaint the row. The page watches the word list and recreates
 * its rows when that changes, which keeps the indices in step with the words. The logic has to
 * outlive the rows, since they hold it by plain pointer, while the page holds it through a
 * QPointer and accepts null.
 */
#include "page/spoken_ai/sentence_practice/SentenceWordPage.h"

#include "core/base_theme/AssetPath.h"
#include "core/extension/SizeExtension.h"
#include "core/widgets/ClearScrollBackground.h"
#include "core/widgets/ElidedLabel.h"
#include "page/spoken_ai/widget/ChatWidgets.h"
#include "widget/AssetIconView.h"
#include "widget/CustomButtonWidget.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

namespace spoken {

using core::SizeExtension;

namespace {

const QString kSoundAsset = QStringLiteral("assets/svg/book/sound.svg");
const QString kPlayingAsset = QStringLiteral("assets/svg/wordDetail/other/playing.gif");

// Plain text format makes Qt show markup characters in a word literally instead of guessing rich
// text. The size is truncated to whole pixels and held at 1 or more, because QFont does not accept
// a pixel size of zero.
QLabel *textLabel(const QString &text, double size, const QColor &colour, QWidget *parent, bool bold = false)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    QFont font;
    font.setPixelSize(qMax(1, int(SizeExtension::fs(size))));
    font.setBold(bold);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    label->setForegroundRole(QPalette::WindowText);
    return label;
}

} // namespace

// Needs a non-null logic, which it dereferences at once. An index without a word still gives a
// complete row with blank texts, because each field falls back to an empty string.
SentenceWordRow::SentenceWordRow(SentenceWordLogic *logic, int index, QWidget *parent)
    : QWidget(parent), m_logic(logic), m_index(index)
{
    setObjectName(QStringLiteral("sentenceWordRow"));
    setCursor(Qt::PointingHandCursor);
    const auto word = logic->wordAt(index);
    auto *row = new QHBoxLayout(this);
    const int pad = int(SizeExtension::w(14));
    row->setContentsMargins(pad, int(SizeExtension::h(10)), pad, int(SizeExtension::h(10)));
    auto *column = new QVBoxLayout;
    column->setSpacing(int(SizeExtension::h(4)));
    column->addWidget(textLabel(word ? word->wordName.value_or(QString()) : QString(), 18, QColor(0x15, 0x32, 0x5E), this, true));
    auto *pill = new TapBox(QStringLiteral("wordPill"), this);
    const int pillHeight = int(SizeExtension::h(22));
    pill->setFixedHeight(pillHeight);
    pill->setBox(QColor(0xF6, 0xF6, 0xF6), pillHeight / 2);
    auto *pillRow = new QHBoxLayout(pill);
    pillRow->setContentsMargins(int(SizeExtension::w(8)), 0, int(SizeExtension::w(8)), 0);
    pillRow->setSpacing(int(SizeExtension::w(4)));
    // A missing symbol still gets its slashes, so the pill then reads "//".
    pillRow->addWidget(textLabel(QStringLiteral("/") + (word ? word->wordSymbolEn.value_or(QString()) : QString()) + QStringLiteral("/"),
                                 12, QColor(0x9B, 0x9B, 0x9B), pill));
    const int side = int(SizeExtension::r(16));
    m_sound = new core::AssetIconView(kSoundAsset, QSizeF(side, side), pill);
    pillRow->addWidget(m_sound);
    connect(pill, &TapBox::clicked, this, [this]() { m_logic->tapPill(m_index); });
    m_pill = pill;
    column->addWidget(pill, 0, Qt::AlignLeft);
    // Missing translations become an empty list, which joins to an empty line; two entries are
    // shown as one line with a full-width comma between them.
    QStringList meanings = word && word->wordTranslateList ? *word->wordTranslateList : QStringList();
    QFont meaningFont;
    meaningFont.setPixelSize(qMax(1, int(SizeExtension::fs(12))));
    auto *meaning = new core::ElidedLabel(meanings.join(QStringLiteral("，")), meaningFont, QColor(0x33, 0x33, 0x33), this);
    column->addWidget(meaning);
    row->addLayout(column, 1);
    core::CustomButtonWidget::Options studyOptions;
    studyOptions.fontSize = 12;
    auto *study = new core::CustomButtonWidget(QStringLiteral("去学习"), QSize(int(SizeExtension::w(60)), int(SizeExtension::h(24))),
                                               [this]() { m_logic->study(m_index, this); }, studyOptions, this);
    study->setObjectName(QStringLiteral("studyButton"));
    m_study = study;
    row->addWidget(study, 0, Qt::AlignVCenter);
    // The three watches share one handler, since a row depends on all three values: losing the
    // selection or the voice to another row matters as much as gaining it. The direct call after
    // them sets the first state.
    logic->selectedIndex.watch(this, [this]() { refresh(); });
    logic->playingIndex.watch(this, [this]() { refresh(); });
    logic->isAnimating.watch(this, [this]() { refresh(); });
    refresh();
}

bool SentenceWordRow::showsAnimation() const { return m_sound->movingPicture() != nullptr; }

bool SentenceWordRow::showsSoundIcon() const { return m_sound->assetPath() == kSoundAsset; }

void SentenceWordRow::refresh()
{
    // The row's sound icon stays until the player reports that the voice plays; only then does
    // the moving picture take its place, so the icon is never blank while the voice loads.
    const bool animating = m_logic->playingIndex() == m_index && m_logic->isAnimating();
    m_sound->setAssetPath(animating ? kPlayingAsset : kSoundAsset);
    // Selection is read in paintEvent and not stored, so a repaint must be requested even when the
    // icon stays the same.
    update();
}

void SentenceWordRow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool selected = m_logic->selectedIndex() == m_index;
    // The pen is centred on the path, so the path is moved inwards by half the border. With a
    // border of 1.5 that is 0.75 on each side, which keeps the whole stroke inside the widget
    // instead of clipping its outer half.
    const double border = selected ? SizeExtension::r(1.5) : 0;
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()).adjusted(border / 2, border / 2, -border / 2, -border / 2), SizeExtension::r(10),
                        SizeExtension::r(10));
    painter.fillPath(path, selected ? QColor(0xE5, 0xF2, 0xFF) : QColor(Qt::white));
    if (selected) {
        painter.setPen(QPen(QColor(0x1B, 0x88, 0xEE), border));
        painter.drawPath(path);
    }
}

void SentenceWordRow::mouseReleaseEvent(QMouseEvent *event)
{
    // A release outside the row, after the pointer was dragged off, does not count as a tap and
    // goes on to the base class.
    if (rect().contains(event->position().toPoint())) {
        event->accept();
        m_logic->tapRow(m_index);
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

SentenceWordPage::SentenceWordPage(SentenceWordLogic *logic, QWidget *parent) : QWidget(parent), m_logic(logic)
{
    setObjectName(QStringLiteral("sentenceWordPage"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    core::clearScrollBackground(scroll);
    auto *body = new QWidget;
    body->setObjectName(QStringLiteral("wordListBody"));
    m_column = new QVBoxLayout(body);
    const int side = int(SizeExtension::w(12));
    m_column->setContentsMargins(side, side, side, side);
    m_column->setSpacing(int(SizeExtension::h(10)));
    scroll->setWidget(body);
    outer->addWidget(scroll);
    if (logic)
        logic->words.watch(this, [this]() { rebuild(); });
    rebuild();
}

// Discards the rows and builds one for each word, row i with index i. With no logic the list
// simply ends up empty.
void SentenceWordPage::rebuild()
{
    // The rows are deleted once control returns to the event loop, but leave m_rows right away, so
    // rows() does not hand out widgets that are about to go.
    for (SentenceWordRow *row : m_rows)
        row->deleteLater();
    m_rows.clear();
    // Deleting a layout item does not delete its widget, hence the separate pass above. This loop
    // also removes the stretch of the previous build, which would otherwise pile up between
    // rebuilds.
    while (QLayoutItem *item = m_column->takeAt(0))
        delete item;
    if (!m_logic)
        return;
    for (int i = 0; i < m_logic->wordCount(); ++i) {
        auto *row = new SentenceWordRow(m_logic, i);
        m_column->addWidget(row);
        m_rows << row;
    }
    // Takes the spare height, so a short list stays at the top.
    m_column->addStretch();
}

} // namespace spoken
