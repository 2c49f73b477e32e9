#pragma once

// The card background behind the step panels of the landscape layout. Whether it is drawn
// follows the settings record held by WordDetailController ("showCard"; only true draws it),
// also when the record changes while the card is shown.

#include <QImage>
#include <QMargins>
#include <QWidget>

namespace wordstudy {

class CardBgDecoration : public QWidget {
    Q_OBJECT
public:
    // Puts `content` in a box with `margin` outside and `padding` inside, decorated as the card
    // when the settings ask for it.
    static CardBgDecoration *addCardBgDecoration(QWidget *content, const QMargins &margin, const QMargins &padding);

    bool isDecorated() const { return m_decorated; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    CardBgDecoration(QWidget *content, const QMargins &margin, const QMargins &padding);
    void followSettings();
    void paintCard(QPainter &painter) const;
    const QImage &cardImage(qreal devicePixelRatio);

    QMargins m_margin;
    bool m_decorated = false;
    // The shadow rings, card and border drawn once for the current size: a word change repaints
    // the whole page, and six large translucent fills per card cost several milliseconds a frame.
    QImage m_cardImage;
    double m_cardImageScale = 0; // the screen scale it was drawn at: sizes follow it

};

} // namespace wordstudy
