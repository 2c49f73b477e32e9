#pragma once

// The chapter list in the read page's drawer: the book's name with a close icon, and one
// line per chapter, the current one in blue. It opens with the playing chapter in view.

#include "common/repository/model/BookDetailData.h"

#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

namespace core {
class PositionedList;
}

namespace reader {

// "06. name" for catalogue id 5: the id plus one, at least two digits.
QString catalogueLineText(const model::book_detail_data::CatalogueDtoList &chapter);

class CatalogueDrawerWidget : public QWidget {
    Q_OBJECT
public:
    using Chapters = std::vector<model::book_detail_data::CatalogueDtoList>;

    CatalogueDrawerWidget(QString title, Chapters catalogues, std::optional<qint64> currentCatalogueId,
                          std::function<void(int index)> onSelect, QWidget *parent = nullptr);

    core::PositionedList *list() const { return m_list; }
    // Brings the shared player's current chapter into view unless it is wholly visible.
    void revealPlayingChapter(int playingIndex);
    void select(int index);

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QWidget *buildLine(int index);

    Chapters m_catalogues;
    std::optional<qint64> m_currentCatalogueId;
    std::function<void(int)> m_onSelect;
    core::PositionedList *m_list;
    bool m_revealed = false;
};

} // namespace reader
