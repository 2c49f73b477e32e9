#pragma once

// The reading tab "阅读". Filled in when the reading home page arrives; until then it shows its
// title and carries the home's textbook duties: one TextbookReadingEntryController for the
// page's whole life, the textbook versions loaded once at start, the home textbook loaded at
// creation (with a learner logged in) and again at every change of the logged-in user, and
// the chosen-textbook card while there is a home textbook (in the landscape layout under the
// title "课内阅读").

#include <QWidget>

class QLabel;

namespace textbook {
class TextbookReadingEntryController;
class TextbookReadingEntryWidget;
} // namespace textbook

namespace browse {

inline const QString kTextbookSectionTitle = QStringLiteral("课内阅读");

class ReadPage : public QWidget {
    Q_OBJECT
public:
    explicit ReadPage(QWidget *parent = nullptr);

    textbook::TextbookReadingEntryController *textbookController() const { return m_textbook; }
    textbook::TextbookReadingEntryWidget *textbookCard() const { return m_card; }
    QLabel *sectionTitle() const { return m_sectionTitle; }

private:
    void onUserChanged();
    void layOutTextbookSection();

    textbook::TextbookReadingEntryController *m_textbook;
    textbook::TextbookReadingEntryWidget *m_card;
    QLabel *m_sectionTitle;
};

} // namespace browse
