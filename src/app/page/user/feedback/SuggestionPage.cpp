/*
 * Builds the feedback form and keeps it in step with `m_logic`, which holds the type, description,
 * pictures and status. Input goes from the widgets to the logic, and its `changed` signal leads to
 * `refresh()`, which writes the state back into the widgets, rebuilds the picture strip and shows
 * the submit button or the answer by status. The widgets are therefore built first, then `changed`
 * is connected, and one direct `refresh()` fills in the starting state. A record passed in has to
 * reach the logic before the building starts, because the answer texts are read just once.
 */
#include "page/user/feedback/SuggestionPage.h"

#include "common/navigation/Navigator.h"
#include "common/navigation/Route.h"
#include "common/navigation/RouteUtils.h"
#include "core/device/ScreenAdaptation.h"
#include "core/extension/SizeExtension.h"
#include "core/utils/ImageFilePicker.h"
#include "core/widgets/ClearScrollBackground.h"
#include "core/widgets/EdgeFade.h"
#include "page/user/feedback/ImagePreviewDialog.h"
#include "page/user/feedback/SuggestionRecordPage.h"
#include "page/user/user_page_frame/UserPageFrame.h"
#include "widget/AssetIconView.h"
#include "widget/AssetPainter.h"
#include "widget/CustomNetworkImage.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>
#include <QScrollArea>
#include <QScroller>
#include <QVBoxLayout>

namespace usercenter {

namespace {

constexpr double kTileSize = 83;
constexpr double kDeleteIconSize = 20;
constexpr int kDescriptionLines = 5;
const QString kDeleteIcon = QStringLiteral("assets/svg/user/delete.svg");
const QString kAddPictureIcon = QStringLiteral("assets/svg/user/addPictureButton.svg");
const QString kClockIcon = QStringLiteral("assets/svg/user/clock.svg");

constexpr double kChipHeight = 30;

// The sheet of a chip in its state: a sheet's colour for the checked state alone would leave the
// chip's palette naming the unchecked text colour while it paints white.
QString chipStyle(bool checked)
{
    // The radius is half the chip's height, 15 for 30 at scale 1, so the ends are round. Both the
    // radius and the padding are pixels, so the sheet must be made again when the scale changes as
    // well as when the checked state does.
    return QStringLiteral("QPushButton { border-radius: %1px; padding: 0 %2px; border: 1px solid %3; background: %4;"
                          " color: %5; }")
        .arg(scaledH(kChipHeight) / 2)
        .arg(scaledW(14))
        .arg(checked ? kBlueReadable : QStringLiteral("#E3E7ED"))
        .arg(checked ? kBlueReadable : QStringLiteral("white"))
        .arg(checked ? QStringLiteral("white") : QStringLiteral("#333"));
}

// The title bar's "反馈记录": a tap anywhere on it.
class HistoryButton : public QWidget {
public:
    explicit HistoryButton(std::function<void()> onTap) : m_onTap(std::move(onTap)) { setCursor(Qt::PointingHandCursor); }

protected:
    // Accepting the press keeps it from going on to the parent and makes this widget the one that
    // gets the release.
    void mousePressEvent(QMouseEvent *event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // The mouse stays with the widget until the button is let go, so a release can arrive from
        // outside it. Such a release does not count, which lets the learner slide off to cancel.
        if (rect().contains(event->position().toPoint()) && m_onTap)
            m_onTap();
    }

private:
    std::function<void()> m_onTap;
};

} // namespace

Suggestion_Page::Suggestion_Page(std::optional<FeedBackList> record, FeedbackServices services, QWidget *parent)
    : QWidget(parent)
{
    // A caller may supply its own picker, for example to run without a file dialog. The default
    // captures the page as the dialog's parent, and the logic holding it is the page's child.
    if (!services.pickImage)
        services.pickImage = [this] {
            return core::pickImageFile(this, QString(), QStringLiteral("Images (*.png *.jpg *.jpeg *.bmp *.gif *.webp)"));
        };
    m_logic = new Suggestion_pageLogic(std::move(services), this);
    // Done before any widget exists: `_buildResponse()` reads the answer's message and time from
    // the logic while building, and `changed` is not yet connected, so `refresh()` cannot run on a
    // half-built page.
    if (record)
        m_logic->showRecord(*record);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *frame = new UserPageFrame(QStringLiteral("意见反馈"), _buildHeaderTitleWidget(), this);
    outer->addWidget(frame);

    auto *scroll = new QScrollArea(frame);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    core::clearScrollBackground(scroll);
    auto *body = new QWidget;
    body->setObjectName(QStringLiteral("feedbackBody"));
    auto *card = whiteCard(body);
    // Relies on `whiteCard()` giving the card a vertical box layout; the cast is unchecked, so
    // another layout there would break this page.
    auto *column = static_cast<QVBoxLayout *>(card->layout());
    column->addWidget(underlinedHeading(QStringLiteral("问题类型"), card));
    column->addWidget(_buildTypeListWidget());
    column->addWidget(underlinedHeading(QStringLiteral("问题描述"), card));

    m_description = new QPlainTextEdit(card);
    m_description->setPlaceholderText(QStringLiteral("请输入您要反馈的内容"));
    followScreen(m_description, [description = m_description]() {
        // The font comes first because the height below is measured from it. With a line spacing
        // of 20, a scaled padding of 6 and a document margin of 4 the field is 5 * 20 + 12 + 8 + 4
        // = 124 pixels high.
        description->setFont(core::widgetFont(core::SizeExtension::fs(14)));
        description->setStyleSheet(QStringLiteral("QPlainTextEdit { background: #F6F8FB; border: none; border-radius: %1px;"
                                                  " padding: %2px; color: #333; }")
                                       .arg(scaledR(8))
                                       .arg(scaledR(6)));
        // Exactly five lines of the field's own type, with the padding and the document margins.
        description->setFixedHeight(description->fontMetrics().lineSpacing() * kDescriptionLines + 2 * scaledR(6)
                                    + 2 * int(description->document()->documentMargin()) + 4);
    });
    // Set before the connection below, whose handler writes to `m_count`. That label is made
    // further down, so a `textChanged` at this point would reach it too early.
    m_description->setPlainText(m_logic->description());
    connect(m_description, &QPlainTextEdit::textChanged, this, [this] {
        m_logic->setDescription(m_description->toPlainText());
        // Input beyond the limit is not taken.
        if (m_description->toPlainText() != m_logic->description()) {
            // Writing the text back would raise `textChanged` again and re-enter this handler.
            // `setPlainText()` also puts the cursor at the start, hence the move to the end so
            // that typing can go on there.
            const QSignalBlocker block(m_description);
            m_description->setPlainText(m_logic->description());
            m_description->moveCursor(QTextCursor::End);
        }
        m_count->setText(QStringLiteral("%1/%2").arg(m_logic->description().size()).arg(
            Suggestion_pageLogic::kMaxDescriptionLength));
    });
    column->addWidget(m_description);
    m_count = textLabel(QString(), 12, QStringLiteral("#9AA3AE"), card);
    m_count->setAlignment(Qt::AlignRight);
    column->addWidget(m_count);

    column->addWidget(_buildImagesListWidget());
    auto *divider = new QWidget(card);
    divider->setFixedHeight(1);
    divider->setAttribute(Qt::WA_StyledBackground);
    divider->setStyleSheet(QStringLiteral("background: #EEEEEE;"));
    column->addWidget(divider);
    column->addWidget(textLabel(QStringLiteral("上传问题截图，更快解决问题"), 13, QStringLiteral("#9AA3AE"), card));
    column->addWidget(_buildSubmitButton(), 0, Qt::AlignHCenter);
    column->addWidget(_buildResponse());
    column->addStretch();

    auto *bodyColumn = new QVBoxLayout(body);
    bodyColumn->setContentsMargins(0, 0, 0, 0);
    bodyColumn->addWidget(card);
    scroll->setWidget(body);
    frame->content()->addWidget(scroll);

    // A tap outside the description field takes its focus away.
    body->installEventFilter(this);
    // Both widgets are watched because a press is delivered to the innermost one that takes it;
    // one on the card itself is seen here even if it never reaches the body.
    card->installEventFilter(this);
    connect(m_logic, &Suggestion_pageLogic::changed, this, &Suggestion_Page::refresh);
    // Nothing has raised `changed` since the connection, so the counter, the chips, the pictures
    // and the visibility of button and answer get their first values here.
    refresh();
}

bool Suggestion_Page::eventFilter(QObject *watched, QEvent *event)
{
    // The press is only observed: the base call below lets it go on to the widget it was meant
    // for.
    if (event->type() == QEvent::MouseButtonPress && m_description->hasFocus())
        m_description->clearFocus();
    return QWidget::eventFilter(watched, event);
}

QWidget *Suggestion_Page::_buildHeaderTitleWidget()
{
    // Opens the learner's feedback history; coming from the history, it goes back there.
    auto *button = new HistoryButton([this] { openHistory(); });
    button->setObjectName(kFeedbackHistoryButtonName);
    auto *row = new QHBoxLayout(button);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(scaledW(4));
    const int icon = scaledR(16);
    row->addWidget(new core::AssetIconView(kClockIcon, QSizeF(icon, icon), button));
    row->addWidget(textLabel(QStringLiteral("反馈记录"), 14, QStringLiteral("#6B7280"), button));
    m_historyButton = button;
    return button;
}

QWidget *Suggestion_Page::_buildTypeListWidget()
{
    auto *box = new QWidget;
    auto *row = new QHBoxLayout(box);
    followScreen(box, [row]() {
        row->setContentsMargins(0, scaledH(4), 0, scaledH(8));
        row->setSpacing(scaledW(10));
    });
    // There is one checkable chip for each type the logic offers. The type's value is kept as a
    // property, which is how `rebuildChips()` finds the chip to check.
    for (const FeedbackType &type : Suggestion_pageLogic::types()) {
        auto *chip = new QPushButton(type.text, box);
        chip->setCheckable(true);
        followScreen(chip, [chip]() {
            chip->setFixedHeight(scaledH(kChipHeight));
            chip->setFont(core::widgetFont(core::SizeExtension::fs(14)));
            chip->setStyleSheet(chipStyle(chip->isChecked()));
        });
        chip->setProperty("feedbackType", type.value);
        // A click toggles a checkable button before `clicked` is raised, and the chips form no
        // exclusive group. Rebuilding from the logic's type unchecks the former choice, keeps a
        // chip tapped twice checked, and undoes the toggle if the logic kept its old type.
        connect(chip, &QPushButton::clicked, this, [this, value = type.value] {
            m_logic->selectType(value);
            rebuildChips();
        });
        m_chips << chip;
        row->addWidget(chip);
    }
    row->addStretch();
    return box;
}

QWidget *Suggestion_Page::_buildImagesListWidget()
{
    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A strip dragged sideways fades out where it cuts its items.
    core::EdgeFade::install(scroll);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // With both scroll bars off, this gesture is what lets a pressed left button drag the strip
    // sideways.
    QScroller::grabGesture(scroll->viewport(), QScroller::LeftMouseButtonGesture);
    scroll->setWidgetResizable(true);
    core::clearScrollBackground(scroll);
    auto *strip = new QWidget;
    strip->setObjectName(QStringLiteral("imageStrip"));
    m_strip = new QHBoxLayout(strip);
    scroll->setWidget(strip);
    // The height is the tile plus the strip's top margin, 83 + 6 = 89 at scale 1. The strip has no
    // tiles yet; the constructor's `refresh()` adds them.
    const auto fit = [scroll, strip = m_strip]() {
        scroll->setFixedHeight(scaledR(kTileSize) + scaledH(6));
        strip->setContentsMargins(0, scaledH(6), 0, 0);
        strip->setSpacing(scaledW(10));
    };
    fit();
    // The tiles are made again in the turned window's sizes.
    connect(&core::ScreenAdaptation::instance(), &core::ScreenAdaptation::changed, scroll, [this, fit]() {
        // `fit()` only reaches the strip's height, margins and spacing. Tiles get fixed pixel
        // sizes when they are made, so they have to be replaced.
        fit();
        rebuildImages();
    });
    return scroll;
}

QWidget *Suggestion_Page::_buildSubmitButton()
{
    m_submit = wideButton(QStringLiteral("提交反馈"), this);
    connect(m_submit, &QPushButton::clicked, this, [this] { m_logic->submit(); });
    return m_submit;
}

QWidget *Suggestion_Page::_buildResponse()
{
    // The answer is built for each form, also one without an answer, and `refresh()` only switches
    // its visibility. Its texts are copied into the labels here and not updated later.
    m_answer = new QWidget;
    auto *column = new QVBoxLayout(m_answer);
    column->setContentsMargins(0, scaledH(8), 0, 0);
    column->setSpacing(scaledH(8));
    auto *separator = new QWidget(m_answer);
    separator->setFixedHeight(scaledH(8));
    separator->setAttribute(Qt::WA_StyledBackground);
    separator->setStyleSheet(QStringLiteral("background: #F3F5F8;"));
    column->addWidget(separator);
    column->addWidget(underlinedHeading(QStringLiteral("问题解答"), m_answer));
    column->addWidget(textLabel(QStringLiteral("官方"), 14, kBlueReadable, m_answer, true));
    auto *box = new QWidget(m_answer);
    box->setObjectName(QStringLiteral("answerBox"));
    box->setAttribute(Qt::WA_StyledBackground);
    // The name selector keeps the background and the rounding on the box; a sheet without it would
    // also apply to the labels inside.
    box->setStyleSheet(QStringLiteral("#answerBox { background: #F6F8FB; border-radius: %1px; }").arg(scaledR(8)));
    auto *boxColumn = new QVBoxLayout(box);
    auto *message = textLabel(m_logic->answerMessage(), 14, kDarkText, box);
    message->setWordWrap(true);
    boxColumn->addWidget(message);
    auto *time = textLabel(m_logic->answerTime(), 12, QStringLiteral("#9AA3AE"), box);
    time->setAlignment(Qt::AlignRight);
    boxColumn->addWidget(time);
    column->addWidget(box);
    return m_answer;
}

void Suggestion_Page::openHistory()
{
    // Opened from the history, the history is the page below: going back there avoids a
    // growing stack of history and form pages.
    core::Navigator *navigator = core::Navigator::of(this);
    // Without a navigator the list is empty, and the size check then stops the condition before
    // `navigator` is used. With main, history and form on the stack, the form is last and index 3
    // - 2 = 1 is the history, so the form is popped; with main and form alone, a new history page
    // is pushed.
    const QList<core::Route *> routes = navigator ? navigator->routes() : QList<core::Route *>{};
    if (routes.size() >= 2 && routes.last() == navigator->routeOf(this)
        && qobject_cast<SuggestionRecordPage *>(routes.at(routes.size() - 2)->widget())) {
        core::RouteUtils::pop(this);
        return;
    }
    core::RouteUtils::push(this, new SuggestionRecordPage);
}

void Suggestion_Page::_showImagePreview(const QString &url)
{
    ImagePreviewDialog::show(this, url);
}

// Brings the widgets in line with the logic; it can run at any time after the constructor has
// built them, and repeating it changes nothing the learner sees.
void Suggestion_Page::refresh()
{
    // Writing only on a difference spares the cursor and the undo history, which `setPlainText()`
    // resets. The signals are blocked so that the logic's own text does not come back to it as an
    // edit.
    if (m_description->toPlainText() != m_logic->description()) {
        const QSignalBlocker block(m_description);
        m_description->setPlainText(m_logic->description());
    }
    // The blocked signal also skips the handler that normally updates the counter, so it is
    // written here.
    m_count->setText(QStringLiteral("%1/%2").arg(m_logic->description().size()).arg(
        Suggestion_pageLogic::kMaxDescriptionLength));
    rebuildChips();
    rebuildImages();
    // The two widgets depend on different status values, so a status that is neither open nor
    // answered hides both.
    m_submit->setVisible(m_logic->status() == Suggestion_pageLogic::kStatusOpen);
    m_answer->setVisible(m_logic->status() == Suggestion_pageLogic::kStatusAnswered);
}

void Suggestion_Page::rebuildChips()
{
    for (QPushButton *chip : m_chips) {
        chip->setChecked(chip->property("feedbackType").toInt() == m_logic->type());
        chip->setStyleSheet(chipStyle(chip->isChecked()));
    }
}

// Empties the strip and makes its tiles again from the logic's pictures, in the sizes of the
// current scale. Handlers inside the old tiles can lead here, which decides how those are removed.
void Suggestion_Page::rebuildImages()
{
    while (QLayoutItem *item = m_strip->takeAt(0)) {
        // `deleteLater()` is needed because a tile's delete button may be the very sender of the
        // click being handled; deleting it at once would destroy it during its own signal. The
        // stretch has no widget, and an item taken from a layout belongs to the caller, so the
        // item itself is deleted directly.
        if (item->widget())
            item->widget()->deleteLater();
        delete item;
    }
    const bool editable = m_logic->isEditable();
    const QStringList &images = m_logic->images();
    for (int i = 0; i < images.size(); ++i) {
        const int tileSide = scaledR(kTileSize);
        const int deleteSide = scaledR(kDeleteIconSize);
        auto *tile = new QWidget;
        tile->setFixedSize(tileSide, tileSide);
        tile->setObjectName(QStringLiteral("imageTile"));
        tile->setAttribute(Qt::WA_StyledBackground);
        tile->setStyleSheet(QStringLiteral("#imageTile { background: #F3F5F8; border-radius: 4px; }"));
        auto *picture = new core::CustomNetworkImage(images[i], squareImage(tileSide), tile);
        picture->setGeometry(0, 0, tileSide, tileSide);
        // Siblings made later lie on top: the tap area covers the picture, and the delete button
        // made after it stays reachable in its corner. Changing this order would let the tap area
        // swallow the delete taps.
        auto *open = new QPushButton(tile);
        open->setProperty("layoutOverlay", true); // the tap area lies over the picture on purpose
        open->setProperty("layoutSeeThrough", true); // and paints nothing of its own
        open->setGeometry(0, 0, tileSide, tileSide);
        open->setFlat(true);
        open->setStyleSheet(QStringLiteral("background: transparent; border: none;"));
        connect(open, &QPushButton::clicked, this, [this, url = images[i]] { _showImagePreview(url); });
        if (editable) {
            auto *remove = new core::AssetIconButton(kDeleteIcon, QSizeF(deleteSide, deleteSide), tile);
            remove->setObjectName(QStringLiteral("deleteImage"));
            remove->setProperty("layoutOverlay", true); // sits on the picture's corner
            // Puts the button in the top right corner: at scale 1 its left edge is at 83 - 20 =
            // 63.
            remove->move(tileSide - deleteSide, 0);
            // The index is the picture's position at this build. It stays right because each
            // `changed` makes the tiles again with new positions; the preview above keeps the
            // address itself and needs no index.
            connect(remove, &core::AssetIconButton::clicked, this, [this, i] { m_logic->removeImage(i); });
        }
        m_strip->addWidget(tile);
    }
    m_tileCount = int(images.size());
    // The former add button is already due for deletion, so the pointer is cleared and stays null
    // when the form cannot be edited.
    m_addTile = nullptr;
    if (editable) {
        auto *add = new core::AssetIconButton(kAddPictureIcon, QSizeF(scaledR(kTileSize), scaledR(kTileSize)));
        add->setObjectName(QStringLiteral("addPicture"));
        connect(add, &core::AssetIconButton::clicked, this, [this] { m_logic->pickImageFromGallery(this); });
        m_strip->addWidget(add);
        m_addTile = add;
    }
    // Takes up the spare width so the tiles stay together at the left. It is removed with the
    // tiles by the loop at the next rebuild.
    m_strip->addStretch();
}

} // namespace usercenter
