#pragma once

// The card background behind the step panels of the landscape layout. Whether it is drawn
// follows the settings record held by WordDetailController ("showCard"; only true draws it),
// also when the record changes while the card is shown.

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

    QMargins m_margin;
    bool m_decorated = false;
};

} // namespace wordstudy
