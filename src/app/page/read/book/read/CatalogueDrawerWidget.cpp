/*
 * Lays out a title bar over the chapter list and hands the list a callback, so that buildLine()
 * makes the row for an index when the list asks for it. A tap on a row runs select(), which tells
 * the caller the index and then closes the sheet. The first time the drawer is shown it schedules
 * a single jump to the chapter the shared player is on.
 */
#include "CatalogueDrawerWidget.h"

#include "common/audio/TxVodPlayerGetController.h"
#include "core/extension/SizeExtension.h"
#include "page/read/book/widget/BookSheet.h"
#include "page/read/book/widget/BookUi.h"
#include "widget/AssetIconView.h"
#include "widget/PositionedList.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

namespace reader {

using core::SizeExtension;

QString catalogueLineText(const model::book_detail_data::CatalogueDtoList &chapter)
{
    // A chapter without an id counts as id 0 and reads "01. ".
    return QStringLiteral("%1. ").arg(chapter.catalogueId.value_or(0) + 1, 2, 10, QLatin1Char('0')) +
           chapter.catalogueName.value_or(QString());
}

CatalogueDrawerWidget::CatalogueDrawerWidget(QString title, Chapters catalogues, std::optional<qint64> currentCatalogueId,
                                             std::function<void(int)> onSelect, QWidget *parent)
    : QWidget(parent), m_catalogues(std::move(catalogues)), m_currentCatalogueId(currentCatalogueId),
      m_onSelect(std::move(onSelect)), m_list(new core::PositionedList)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *header = new QHBoxLayout;
    header->setContentsMargins(int(SizeExtension::w(20)), int(SizeExtension::h(18)), int(SizeExtension::w(8)),
                               int(SizeExtension::h(8)));
    auto *name = ui::label(title, 18, QColor(0x11, 0x11, 0x11), 700);
    // With its minimum at 1 the title can be squeezed, so a long name does not push the close icon
    // out of the header.
    name->setMinimumWidth(1);
    header->addWidget(name, 1);
    auto *close = new core::AssetIconButton(QStringLiteral("assets/svg/book/close.svg"), QSizeF(48, 48));
    connect(close, &core::AssetIconButton::clicked, this, [this] { closeSheet(this); });
    header->addWidget(close);
    column->addLayout(header);
    column->addWidget(m_list, 1);
    m_list->setItems(int(m_catalogues.size()), [this](int i) { return buildLine(i); },
                     int(SizeExtension::dh(50, 30)));
}

QWidget *CatalogueDrawerWidget::buildLine(int index)
{
    const auto &chapter = m_catalogues[size_t(index)];
    // The first test matters when no current id was given: two empty optionals compare equal, and
    // chapters without an id would then be highlighted.
    const bool current = m_currentCatalogueId && chapter.catalogueId == m_currentCatalogueId;
    auto *line = new ui::TapArea([this, index] { select(index); });
    auto *row = new QHBoxLayout(line);
    const int vertical = int(SizeExtension::dh(14, 5));
    row->setContentsMargins(int(SizeExtension::dw(15, 10)), vertical, int(SizeExtension::w(10)), vertical);
    auto *text = ui::label(catalogueLineText(chapter), current ? 16 : 15, current ? ui::kTabBlue : ui::kGrey666,
                           current ? 600 : 400);
    text->setWordWrap(true);
    row->addWidget(text, 1);
    return line;
}

void CatalogueDrawerWidget::select(int index)
{
    // The caller hears the index before the sheet starts to close.
    const auto onSelect = m_onSelect;
    if (onSelect)
        onSelect(index);
    closeSheet(this);
}

void CatalogueDrawerWidget::revealPlayingChapter(int playingIndex)
{
    // An index outside the list, such as -1, is ignored, and a row already in full view stays put.
    if (playingIndex < 0 || playingIndex >= m_list->itemCount() || m_list->isFullyVisible(playingIndex))
        return;
    m_list->jumpTo(playingIndex);
}

void CatalogueDrawerWidget::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_revealed)
        return;
    // Set at once, because a widget gets a show event whenever it is shown again, and a second
    // jump would undo the user's own scrolling. The timer's `this` context drops the call if the
    // drawer is destroyed first.
    m_revealed = true;
    // After the first frame, when the list knows its rows' places.
    QTimer::singleShot(0, this, [this] {
        if (auto *player = media::TxVodPlayerGetController::to())
            revealPlayingChapter(player->currentIndex());
    });
}

void CatalogueDrawerWidget::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), Qt::white);
}

} // namespace reader
