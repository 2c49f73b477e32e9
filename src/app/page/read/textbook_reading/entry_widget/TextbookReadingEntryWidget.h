#pragma once

// The chosen-textbook card: cover, title, description and count tags, the "切换教材" badge in
// the top right corner and "开始学习" in the bottom right corner. It shows nothing and takes
// no space while the controller holds no home textbook, and reads the controller again each
// time the controller changes.
//
// The card also runs the choice sheets: "切换教材" opens the textbook sheet, whose header opens
// the version and grade sheets over it.

#include "core/async/Future.h"
#include "page/read/textbook_reading/entry_widget/TextbookReadingEntryController.h"

#include <QPointer>
#include <QWidget>

namespace core {
class TapArea;
}

namespace core {
class ElidedLabel;
} // namespace core

namespace textbook {

using core::TapArea;

class CountTag;
class PillButton;
class RoundedNetworkImage;

class TextbookReadingEntryWidget : public QWidget {
    Q_OBJECT
public:
    explicit TextbookReadingEntryWidget(TextbookReadingEntryController *controller, QWidget *parent = nullptr);

    TextbookReadingEntryController *controller() const { return m_controller; }

    // The card's parts, for tests.
    core::ElidedLabel *titleText() const { return m_title; }
    core::ElidedLabel *descriptionText() const { return m_description; }
    QList<CountTag *> tags() const;
    PillButton *startButton() const { return m_start; }
    TapArea *changeBadge() const { return m_change; }

    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void refresh();
    void openUnitList();
    void changeTextbook();

    // The sheets' routines; each settles when its sheet has closed and the reload its choice
    // started has ended (it never fails). An open sheet may outlive this card (logging in
    // rebuilds the reading home), so what its taps run needs only the controller.
    core::Future<void> showTextbookBottomSheet(QWidget *context);
    static core::Future<void> showBookTypeBottomSheet(TextbookReadingEntryController *controller, QWidget *context);
    static core::Future<void> showSelectGradeBottomSheet(TextbookReadingEntryController *controller,
                                                         QWidget *context);
    static void chooseTextbook(TextbookReadingEntryController *controller, QWidget *sheetContent,
                               const BookItem &book);

    QPointer<TextbookReadingEntryController> m_controller;
    RoundedNetworkImage *m_cover = nullptr;
    core::ElidedLabel *m_title = nullptr;
    core::ElidedLabel *m_description = nullptr;
    QWidget *m_tagRow = nullptr;
    TapArea *m_change = nullptr;
    PillButton *m_start = nullptr;
};

} // namespace textbook
