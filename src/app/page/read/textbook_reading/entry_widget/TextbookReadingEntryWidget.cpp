/*
 * Draws the card of the learner's home textbook and runs the bottom sheets that change it. The
 * card hides itself while the controller holds no home textbook. Its badge opens the textbook
 * sheet, from which a grade sheet or a version sheet can open on top; a choice there loads a new
 * list into the controller, and changed() carries it back to the textbook sheet. Each run of a
 * sheet has its own session object, a child of the controller, which is deleted when that run
 * ends. Tapping a book records it, closes the sheet and, if the server accepts, reloads the card.
 */
#include "page/read/textbook_reading/entry_widget/TextbookReadingEntryWidget.h"

#include "core/extension/SizeExtension.h"
#include "page/read/textbook_reading/widget/SelectGradeDialog.h"
#include "page/read/textbook_reading/widget/SelectTextbookList.h"
#include "page/read/textbook_reading/widget/SelectTextbookVersionDialog.h"
#include "page/read/textbook_reading/widget/TextbookBottomSheet.h"
#include "page/read/textbook_reading/widget/TextbookSheetLayout.h"
#include "page/read/textbook_reading/widget/TextbookTapDebounce.h"
#include "page/read/textbook_reading/widget/TextbookWidgets.h"
#include "page/read/textbook_unit_list/TextbookUnitListPageRoute.h"
#include "widget/AssetPainter.h"
#include "widget/WholeItemsRow.h"
#include "widget/dialog/PlatformDialog.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

namespace textbook {

namespace {

using core::SizeExtension;

const QString kBadgeBackground = QStringLiteral("assets/svg/read/change_textbook_bg.svg");

int px(double value)
{
    return qRound(value);
}

double cardPadding()
{
    return SizeExtension::dr(12, 12);
}

QSizeF badgeSize()
{
    return {SizeExtension::dr(72, 72), SizeExtension::dr(24, 24)};
}

// The "切换教材" badge: its text over its picture.
class ChangeBadge : public TapArea {
public:
    ChangeBadge() : m_font(core::widgetFont(SizeExtension::dr(12, 12), QFont::Medium))
    {
        setObjectName(QStringLiteral("changeTextbookBadge"));
        setFixedSize(badgeSize().toSize());
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        core::paintAsset(painter, kBadgeBackground, QRectF(rect()), core::BoxFit::fill);
        painter.setFont(m_font);
        painter.setPen(Qt::white);
        painter.drawText(rect(), Qt::AlignCenter, kChangeTextbookText);
    }

private:
    QFont m_font;
};

// What one routine of the choice sheets keeps while it runs: its flags, its completion signal
// and, for the textbook sheet, how to show the flags again.
class SheetSession : public QObject {
public:
    using QObject::QObject;
    // A request of this run is under way; the textbook sheet shows its loading state from it.
    bool loading = false;
    // A grade or version sheet is open above the textbook sheet, or the list it asked for is still
    // loading.
    bool secondSheet = false;
    // A new grade or version was picked, so the end of the run has to wait for its list.
    bool changed = false;
    // Resolved when the request of the picked grade or version is over, whether it worked or not.
    core::Promise<void> completion;
    // Set by the textbook sheet alone; it hands the list widget a fresh set of inputs.
    std::function<void()> rebuild;

    void refresh()
    {
        // The flags may change before the list widget exists, and there is nothing to show again
        // until then.
        if (rebuild)
            rebuild();
    }
};

} // namespace

TextbookReadingEntryWidget::TextbookReadingEntryWidget(TextbookReadingEntryController *controller, QWidget *parent)
    : QWidget(parent), m_controller(controller)
{
    setObjectName(QStringLiteral("textbookReadingEntry"));
    // The height stays at the one sizeHint() gives, while the width follows the window.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    m_change = new ChangeBadge;
    m_change->setParent(this);
    connect(m_change, &TapArea::clicked, this, [this]() {
        debounceTap(kChangeTextbookTapKey, this, [this]() { changeTextbook(); });
    });
    m_start = new PillButton(kStartLearningText, SizeExtension::dr(13, 13), this);
    m_start->setObjectName(QStringLiteral("startLearningButton"));
    connect(m_start, &TapArea::clicked, this, &TextbookReadingEntryWidget::openUnitList);

    auto *row = new QHBoxLayout(this);
    const int pad = px(cardPadding());
    // The text column keeps its right part free for the badge and the button.
    const int reserved = std::max(m_change->width(), m_start->sizeHint().width() + pad);
    // The badge touches the right edge and the button stands one padding away from it, so the
    // wider of the two claims counts. With a padding of 12, a badge of 72 and a button of 90, the
    // larger is 102 and the right margin becomes 114.
    row->setContentsMargins(pad, pad, pad + reserved, pad);
    row->setSpacing(pad);

    const double coverHeight = SizeExtension::dr(88, 96);
    // Covers are three wide to four high: a height of 88 gives a width of 66.
    const double coverWidth = coverHeight * 3 / 4;
    m_cover = new RoundedNetworkImage({}, SizeExtension::dr(6, 6), {coverWidth, coverHeight});
    row->addWidget(m_cover, 0, Qt::AlignVCenter);

    auto *column = new QVBoxLayout;
    column->setSpacing(px(SizeExtension::dr(6, 6)));
    m_title = new core::ElidedLabel({}, core::widgetFont(SizeExtension::dr(16, 16), QFont::DemiBold), colors::kTitle);
    m_description = new core::ElidedLabel({}, core::widgetFont(SizeExtension::dr(13, 13)), colors::kBody);
    m_tagRow = new QWidget;
    // On a narrow window a tag that does not fit is left out whole rather than cut.
    new core::WholeItemsRow(px(SizeExtension::dr(6, 6)), m_tagRow);
    column->addStretch();
    column->addWidget(m_title);
    column->addWidget(m_description);
    column->addWidget(m_tagRow);
    column->addStretch();
    row->addLayout(column, 1);

    if (m_controller)
        connect(m_controller, &TextbookReadingEntryController::changed, this, &TextbookReadingEntryWidget::refresh);
    // The signal only tells of later changes, so the state the controller already has is read once
    // here.
    refresh();
}

QList<CountTag *> TextbookReadingEntryWidget::tags() const
{
    // Only direct children are tags of this row. The result is a list of its own, so refresh() can
    // delete the tags while it walks through it.
    return m_tagRow->findChildren<CountTag *>(Qt::FindDirectChildrenOnly);
}

QSize TextbookReadingEntryWidget::sizeHint() const
{
    // The height is that of the cover with the padding above and below: 88 + 2 * 12 gives 112.
    return {px(SizeExtension::dr(400, 340)), px(SizeExtension::dr(88, 96) + 2 * cardPadding())};
}

void TextbookReadingEntryWidget::refresh()
{
    // The card takes no room without a controller or a home textbook; its old texts can stay, as
    // they are replaced before it shows again.
    const bool shown = m_controller && m_controller->homeTextbook;
    setVisible(shown);
    if (!shown)
        return;
    const TextBookHomeData &home = *m_controller->homeTextbook;
    m_cover->setUrl(home.bookCover.value_or(QString()));
    // The title is the bookTypeName. The bookName is not drawn; the controller uses it only to
    // tell whether there is a textbook.
    m_title->setFullText(home.bookTypeName.value_or(QString()));
    m_description->setFullText(home.bookDesc.value_or(QString()));
    // The old tags go first, since an answer may bring other numbers or leave one out; a missing
    // text adds no tag.
    for (CountTag *tag : tags())
        delete tag;
    for (const auto &text : {unitTagText(home.unitNum), wordTagText(home.wordsNum)}) {
        if (text)
            m_tagRow->layout()->addWidget(new CountTag(*text, SizeExtension::dr(11, 11)));
    }
    // A sample tag gives the height, so the row is equally high with two tags, one or none and the
    // lines above it do not move.
    m_tagRow->setFixedHeight(CountTag(QStringLiteral("共"), SizeExtension::dr(11, 11)).sizeHint().height());
    update();
}

void TextbookReadingEntryWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The badge and the button belong to no layout, so they are placed by hand at each new size:
    // the badge in the top right corner, the button one padding from the right and bottom edges.
    // In a card of 343 by 112 with a padding of 12, a button of 90 by 30 lands at 241, 70.
    m_change->move(width() - m_change->width(), 0);
    const QSize start = m_start->sizeHint();
    const int pad = px(cardPadding());
    m_start->setGeometry(width() - pad - start.width(), height() - pad - start.height(), start.width(),
                         start.height());
}

void TextbookReadingEntryWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double radius = SizeExtension::dr(12, 12);
    painter.setPen(QPen(colors::kCardBorder, 1));
    painter.setBrush(colors::kCardBackground);
    // The half pixel on each side keeps the one-pixel border within the card.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
}

void TextbookReadingEntryWidget::openUnitList()
{
    if (!m_controller || !m_controller->homeTextbook)
        return;
    // A home textbook without its id has no unit list to open.
    const auto bookId = m_controller->homeTextbook->bookId;
    if (!bookId)
        return;
    TextbookUnitListPageRoute::toPage(QVariantMap{{QStringLiteral("bookId"), QVariant::fromValue(qint64(*bookId))}});
}

void TextbookReadingEntryWidget::changeTextbook()
{
    if (!m_controller)
        return;
    // A grade or version browsed earlier without choosing a book is dropped here. This must come
    // before the sheet opens, because the list is requested for the selection held at that moment.
    m_controller->resetSelectionFromHome();
    refresh();
    showTextbookBottomSheet(this);
}

core::Future<void> TextbookReadingEntryWidget::showTextbookBottomSheet(QWidget *context)
{
    TextbookReadingEntryController *controller = m_controller;
    // The controller is the parent, so the session does not depend on the card or the sheet and
    // goes at the latest with the controller.
    auto *session = new SheetSession(controller);
    session->loading = true;
    session->secondSheet = false;
    // Clearing the flag in finally() ends the loading state after a failure too; the sheet then
    // shows whatever list the controller has.
    controller->loadBookGradeList().finally(session, [session]() {
        session->loading = false;
        session->refresh();
    });
    // The refresh() in changeTextbook() has just hidden a card without a home textbook, and no
    // sheet opens over a hidden card. The list already asked for still reaches the controller.
    if (!isVisible()) {
        session->deleteLater();
        return core::Future<void>::resolved();
    }

    auto *list = new SelectTextbookList({});
    // The sheet can be closed and its content deleted while answers are on their way, so the
    // callbacks hold it through a QPointer.
    QPointer<SelectTextbookList> guard(list);
    // Each call takes the controller's present values and the session's flags, so the list widget
    // is always given one complete state.
    const auto inputs = [controller, session, guard]() {
        SelectTextbookListInputs in;
        in.textbookList = controller->textbookList;
        in.gradeName = controller->gradeName;
        in.typeName = controller->typeName;
        // The list counts as loading during its own request and for as long as a second sheet is
        // being handled.
        in.isLoading = session->loading || session->secondSheet;
        in.onGradeTap = [controller, session, guard]() {
            session->secondSheet = true;
            session->refresh();
            // The flag falls only when this future resolves, which for a new grade is after its
            // textbook list is in or has failed. The future resolves on each path, so then() is
            // enough here.
            showSelectGradeBottomSheet(controller, guard).then(session, [session]() {
                session->secondSheet = false;
                session->refresh();
            });
        };
        in.onVersionTap = [controller, session, guard]() {
            session->secondSheet = true;
            session->refresh();
            showBookTypeBottomSheet(controller, guard).then(session, [session]() {
                session->secondSheet = false;
                session->refresh();
            });
        };
        in.onBookTap = [controller, guard](const BookItem &book) { chooseTextbook(controller, guard, book); };
        return in;
    };
    session->rebuild = [guard, inputs]() {
        if (guard)
            guard->setInputs(inputs());
    };
    // Fills the still empty list before the sheet opens, so it appears with its loading state and
    // names.
    session->refresh();
    // The session is the receiver, so the connection ends with it and a closed sheet is no longer
    // refreshed.
    connect(controller, &TextbookReadingEntryController::changed, session, [session]() { session->refresh(); });

    core::Promise<void> done;
    // The controller is the context here because the callback gets rid of the session. Closing and
    // failing to open end the same way, so a caller waiting on the future is never left hanging.
    TextbookBottomSheet::open(context, list).subscribe(
        controller,
        [done, session](const QVariant &) {
            session->deleteLater();
            done.resolve();
        },
        [done, session](const core::Failure &) {
            session->deleteLater();
            done.resolve();
        });
    return done.future();
}

void TextbookReadingEntryWidget::chooseTextbook(TextbookReadingEntryController *controller, QWidget *sheetContent,
                                                const BookItem &book)
{
    // The login check comes before anything is sent, since a choice is recorded for a learner. A
    // book without an autoId cannot be named to the server, so its tap does nothing.
    if (!core::PlatformDialog::checkLogin(sheetContent))
        return;
    if (!book.autoId)
        return;
    QPointer<QWidget> sheet(sheetContent);
    // A failed choice keeps the sheet open for another tap; the server client has said why.
    controller->addChoiceTextbook(*book.autoId).then(controller, [controller, sheet](qint64 answer) {
        // The sheet closes on any number the server answers. Only 1 means the choice was recorded,
        // and then the home textbook is loaded again, which redraws the card through changed().
        TextbookBottomSheet::close(sheet);
        if (answer == 1)
            return controller->loadTextbookData();
        return core::Future<void>::resolved();
    });
}

core::Future<void> TextbookReadingEntryWidget::showBookTypeBottomSheet(TextbookReadingEntryController *controller,
                                                                      QWidget *context)
{
    QPointer<QWidget> guard(context);
    auto *session = new SheetSession(controller);
    core::Promise<void> done;
    // Each way out of this method goes through here, so the session is released and the textbook
    // sheet can drop its secondSheet flag.
    const auto finish = [done, session]() {
        session->deleteLater();
        done.resolve();
    };
    session->loading = true;
    // The versions depend on the grade, so they are requested anew for each opening, before the
    // sheet is built.
    controller->loadBookKindByGrade().subscribe(
        session,
        [controller, guard, session, finish]() {
            session->loading = false;
            // The textbook sheet may have been closed while the versions were loading; a version
            // sheet would then open over nothing.
            if (!guard || !guard->isVisible()) {
                finish();
                return;
            }
            session->changed = false;
            session->completion = core::Promise<void>();
            // An answer without stages opens the sheet with an empty list.
            std::vector<BookStageResult> stages;
            if (controller->kindByGrade && controller->kindByGrade->bookStageResults)
                stages = *controller->kindByGrade->bookStageResults;
            const auto onSelect = [controller, session](const std::optional<BookStageResult> &stage) {
                // Picking nothing or the version already in use sends no request and leaves the
                // flag down, so closing the sheet ends the run at once.
                if (!stage || stage->id.value_or(-1) == controller->kindId)
                    return;
                session->changed = true;
                session->loading = true;
                // The controller takes over the version only when its list has arrived. After a
                // failure the old selection and list stay, and finally() still resolves the
                // completion so that the run can end.
                controller->applyVersion(stage->id.value_or(-1), stage->name.value_or(QString()))
                    .finally(session, [session]() {
                        session->loading = false;
                        session->completion.resolve();
                    });
            };
            auto *dialog = new SelectTextbookVersionDialog(stages, controller->kindId, onSelect, session->loading);
            TextbookBottomSheet::open(guard, dialog).subscribe(
                session,
                [session, finish](const QVariant &) {
                    // The sheet can close before the new list is there. Waiting for the completion
                    // keeps the textbook sheet in its loading state until then, so it does not
                    // show the old list as if it were the new one.
                    if (session->changed)
                        session->completion.future().subscribe(session, finish, [finish](const core::Failure &) { finish(); });
                    else
                        finish();
                },
                [finish](const core::Failure &) { finish(); });
        },
        [session, finish](const core::Failure &) {
            // Without the versions no sheet opens; the textbook sheet leaves its loading state.
            session->loading = false;
            finish();
        });
    return done.future();
}

core::Future<void> TextbookReadingEntryWidget::showSelectGradeBottomSheet(TextbookReadingEntryController *controller,
                                                                         QWidget *context)
{
    QPointer<QWidget> guard(context);
    auto *session = new SheetSession(controller);
    core::Promise<void> done;
    const auto finish = [done, session]() {
        session->deleteLater();
        done.resolve();
    };
    // The stages are requested once and kept: later openings start from a resolved future. After a
    // failure the list is still unset, so the next tap asks again.
    const core::Future<void> stages =
        controller->gradeList ? core::Future<void>::resolved() : controller->getReadHomeGradeList();
    stages.subscribe(
        session,
        [controller, guard, session, finish]() {
            // As with the versions, the textbook sheet may be gone by the time the stages arrive.
            if (!guard || !guard->isVisible()) {
                finish();
                return;
            }
            session->loading = false;
            session->changed = false;
            session->completion = core::Promise<void>();
            const auto onSelect = [controller, session](const GradeKeyValue &picked) {
                // The key is text and the selection a number, so it is converted before comparing.
                // With grade 3 in use, the key "3" does nothing and "4" asks for the list of grade
                // 4 under the present version.
                const qint64 newGrade = gradeKeyNumber(picked.key);
                if (newGrade == controller->grade)
                    return;
                session->changed = true;
                session->loading = true;
                // The grade, its name and the list change together in the controller when the
                // answer arrives; until then the old ones stay in force.
                controller->applyGrade(newGrade, picked.value.value_or(QString())).finally(session, [session]() {
                    session->loading = false;
                    session->completion.resolve();
                });
            };
            auto *dialog = new SelectGradeDialog(controller->gradeList.value_or(std::vector<TextbookGradeItem>{}),
                                                 controller->grade, session->loading, onSelect);
            TextbookBottomSheet::open(guard, dialog).subscribe(
                session,
                [session, finish](const QVariant &) {
                    // A picked grade is waited for in the same way as a picked version; without
                    // one the run ends as soon as the sheet closes.
                    if (session->changed)
                        session->completion.future().subscribe(session, finish, [finish](const core::Failure &) { finish(); });
                    else
                        finish();
                },
                [finish](const core::Failure &) { finish(); });
        },
        [finish](const core::Failure &) { finish(); });
    return done.future();
}

} // namespace textbook
