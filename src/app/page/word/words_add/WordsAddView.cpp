/*
 * Lays out the add-words page and connects it to its controller. The name and word fields are
 * bound both ways to the controller's observables, so typed text reaches it and recognised or
 * cleared text comes back. The photo button leads through a source choice, a permission request
 * and the picker to the controller's photo pipeline; the save button leads to a result dialog
 * whose confirmation closes the page. These steps finish later, so they hold the view through
 * guarded pointers and check it again before use.
 */
#include "page/word/words_add/WordsAddView.h"

#include "common/navigation/Navigator.h"
#include "common/utils/PermissionPage.h"
#include "core/utils/ImageFilePicker.h"
#include "core/channel/ChannelNames.h"
#include "core/channel/ServiceRegistry.h"
#include "core/device/ScreenAdaptation.h"
#include "core/extension/SizeExtension.h"
#include "core/utils/Toast.h"
#include "page/word/note_common/NoteWidgets.h"
#include "widget/AssetPainter.h"
#include "widget/CustomCoverPopView.h"
#include "widget/CustomNetworkImage.h"
#include "widget/dialog/DialogRoute.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace notebook {

namespace {

using core::SizeExtension;
namespace names = core::channel::names;
using OptionalFile = std::optional<QString>;

const QString kPermissionRefusedText = QStringLiteral("权限不足");
const QString kNameLabel = QStringLiteral("词本名称");
const QString kNameHint = QStringLiteral("请输入词本名称");
const QString kWordsHint = QStringLiteral("最多可添加100词，每行一个单词");
const QString kResultBackground = QStringLiteral("assets/images/word/note/add_words_result_bg.png");

int px(double value) { return qRound(value); }

// The desktop has no camera facility of its own: the host's file selector is asked for a photo.
core::Future<OptionalFile> takePhoto()
{
    return core::channel::ServiceRegistry::instance()
        .invokeMethod(names::methods(names::kFileSelector), QStringLiteral("takePhoto"))
        .then(QCoreApplication::instance(),
              [](const QVariant &answer) {
                  // An empty path means no photo was taken. It becomes "no file", as a failed call
                  // does below, so callers have one case to handle.
                  const QString path = answer.toString();
                  return path.isEmpty() ? OptionalFile() : OptionalFile(path);
              })
        .recover(QCoreApplication::instance(), [](const core::Failure &) { return OptionalFile(); });
}

core::Future<OptionalFile> defaultPick(QWidget *context, WordsPhotoSource source)
{
    if (source == WordsPhotoSource::camera)
        return takePhoto();
    return core::pickImageFile(context, QStringLiteral("从相册中选择"), core::readableImageFilter());
}

// The file picker shared by the views of the whole process, made on first use and replaced through
// setPicker().
WordsAddView::Picker &picker()
{
    static WordsAddView::Picker current = defaultPick;
    return current;
}

// A label on a pill-shaped grey ground. It paints the ground itself so that the radius follows the
// actual height.
class Chip : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QPainter painter(this);
        core::fillRoundedRect(painter, QRectF(rect()), QColor(0xF0, 0xF3, 0xF7), height() / 2.0);
        // The label's own painting comes last; otherwise the fill would cover the text.
        QLabel::paintEvent(event);
    }
};

// The outcome of a save: three counts, the possible reasons for failed words and a confirm button.
// It closes nothing itself; the callback it is given does that.
class ResultDialog : public QWidget {
public:
    ResultDialog(const AddResult &result, std::function<void()> onConfirm)
    {
        setFixedWidth(px(SizeExtension::r(300)));
        auto *column = new QVBoxLayout(this);
        const int pad = px(SizeExtension::r(20));
        column->setContentsMargins(pad, px(SizeExtension::r(24)), pad, px(SizeExtension::r(16)));
        column->setSpacing(px(SizeExtension::r(12)));
        auto *heading = new QLabel(kResultHeading);
        heading->setAlignment(Qt::AlignCenter);
        heading->setFont(core::widgetFont(SizeExtension::r(18), QFont::Bold));
        heading->setStyleSheet(QStringLiteral("color: #191D31;"));
        column->addWidget(heading);

        auto *counts = new QWidget;
        counts->setObjectName(QStringLiteral("resultCounts"));
        // The selector names this one widget, so the white rounded ground is not inherited by the
        // labels inside it.
        counts->setStyleSheet(QStringLiteral("#resultCounts { background: white; border-radius: %1px; }").arg(px(SizeExtension::r(10))));
        auto *row = new QHBoxLayout(counts);
        // Adds one column with the number above its label. The equal stretch gives the three
        // columns the same share of the width, however long their labels are.
        const auto count = [row](qint64 number, const QString &label, const QString &color) {
            auto *cell = new QVBoxLayout;
            auto *value = new QLabel(QString::number(number));
            // The label is part of the object name, so each number can be found on its own.
            value->setObjectName(QStringLiteral("count_") + label);
            value->setAlignment(Qt::AlignCenter);
            value->setFont(core::widgetFont(SizeExtension::r(24), QFont::Bold));
            value->setStyleSheet(QStringLiteral("color: %1;").arg(color));
            auto *name = new QLabel(label);
            name->setAlignment(Qt::AlignCenter);
            name->setFont(core::widgetFont(SizeExtension::r(13)));
            name->setStyleSheet(QStringLiteral("color: %1;").arg(color));
            cell->addWidget(value);
            cell->addWidget(name);
            row->addLayout(cell, 1);
        };
        // A count missing from the answer is shown as 0.
        count(result.successNum.value_or(0), QStringLiteral("成功"), QStringLiteral("#1B88EE"));
        count(result.notFindNum.value_or(0), QStringLiteral("失败"), QStringLiteral("#F98165"));
        count(result.haveNum.value_or(0), QStringLiteral("词本已存在"), QStringLiteral("#232323"));
        column->addWidget(counts);

        // The tag makes QLabel treat the text as rich text and underline it.
        auto *why = new QLabel(QStringLiteral("<u>单词导入失败原因：</u>"));
        why->setFont(core::widgetFont(SizeExtension::r(14), QFont::Bold));
        why->setStyleSheet(QStringLiteral("color: #191D31;"));
        column->addWidget(why);
        for (const QString &line : {QStringLiteral("1.格式不正确，仅支持每行一个单词"), QStringLiteral("2.单词已在词本"),
                                    QStringLiteral("3.单词不正确"), QStringLiteral("4.单词未收录")}) {
            auto *text = new QLabel(line);
            text->setFont(core::widgetFont(SizeExtension::r(13)));
            text->setStyleSheet(QStringLiteral("color: #4A5263;"));
            column->addWidget(text);
        }
        auto *ok = new PillButton(QStringLiteral("确认"), 40);
        ok->setObjectName(QStringLiteral("resultConfirm"));
        connect(ok, &QPushButton::clicked, this, [onConfirm]() { onConfirm(); });
        column->addWidget(ok);
        // Has to come after the last widget is added, because the height is taken from the
        // finished column.
        setFixedHeight(column->sizeHint().height());
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        const double radius = SizeExtension::r(16);
        QPainterPath clip;
        clip.addRoundedRect(QRectF(rect()), radius, radius);
        // The clip cuts the background picture to rounded corners; without it the picture would
        // fill the square ones too.
        painter.setClipPath(clip);
        core::paintAsset(painter, kResultBackground, QRectF(rect()), core::BoxFit::fill);
    }
};

} // namespace

WordsAddView::WordsAddView(Factory factory, QWidget *parent) : BaseView(std::move(factory), parent) {}

void WordsAddView::setPicker(Picker value)
{
    // An empty function restores the standard picker, so the stored one can always be called.
    picker() = value ? std::move(value) : Picker(defaultPick);
}

QVariant WordsAddView::resultWhenClosed() const
{
    // Covers leaving without confirming the dialog: the controller still reports a rename or add
    // that succeeded.
    const WordsAddController *c = controller();
    return c ? c->resultWhenLeft() : QVariant();
}

QList<QWidget *> WordsAddView::appBarActions()
{
    // The chip has no action. It keeps a margin from the window's edge and its whole text.
    auto *chip = new Chip(QStringLiteral("ⓘ ") + kDisclaimerText);
    chip->setObjectName(QStringLiteral("disclaimerChip"));
    chip->setFont(core::widgetFont(SizeExtension::dr(12, 12)));
    chip->setStyleSheet(QStringLiteral("color: #8A94A6;"));
    const int pad = px(SizeExtension::r(8));
    chip->setContentsMargins(pad, px(SizeExtension::r(3)), pad, px(SizeExtension::r(3)));
    // The hint includes the text, font and margins, so this follows all three; set earlier, it
    // would be too narrow and cut the text.
    chip->setMinimumWidth(chip->sizeHint().width());
    chip->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The holder supplies the 12 of space at the window's edge. As a margin on the chip itself it
    // would lie inside the grey pill.
    auto *holder = new QWidget;
    auto *row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, px(SizeExtension::r(12)), 0);
    row->addWidget(chip, 0, Qt::AlignVCenter);
    return {holder};
}

QWidget *WordsAddView::_buildWordName()
{
    WordsAddController *c = controller();
    auto *row = new QWidget;
    auto *box = new QHBoxLayout(row);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(px(SizeExtension::w(12)));
    core::CustomNetworkImage::Options options;
    options.width = SizeExtension::r(68);
    options.height = SizeExtension::r(90);
    options.fit = core::BoxFit::cover;
    options.fadeInMs = 500;
    options.fallbackAsset = QStringLiteral("assets/images/word/note/book.png");
    auto *cover = new core::CustomNetworkImage(c->coverUrl(), options);
    // The cover address may be set after this widget is built, as loadData() does, so the picture
    // follows the observable. Tying the watch to the cover ends it with the cover.
    c->coverUrl.watch(cover, [cover, c]() { cover->setUrl(c->coverUrl()); });
    box->addWidget(cover);
    auto *column = new QVBoxLayout;
    auto *label = new QLabel(QStringLiteral("<u>") + kNameLabel + QStringLiteral("</u>"));
    label->setFont(core::widgetFont(SizeExtension::dr(15, 14), QFont::Bold));
    label->setStyleSheet(QStringLiteral("color: #191D31;"));
    column->addWidget(label);
    m_name = new QLineEdit(c->nameField());
    m_name->setPlaceholderText(kNameHint);
    m_name->setFont(core::widgetFont(SizeExtension::dr(15, 14)));
    m_name->setFixedHeight(px(SizeExtension::h(38)));
    m_name->setStyleSheet(QStringLiteral("QLineEdit { background: white; border: 1px solid #E3E8EF; border-radius: %1px; padding: 0 %2px; }")
                              .arg(px(SizeExtension::r(8)))
                              .arg(px(SizeExtension::r(10))));
    // Half of the two-way binding: typing updates the controller, and the watch below brings the
    // controller's changes back.
    QObject::connect(m_name, &QLineEdit::textChanged, m_name, [c](const QString &text) { c->nameField.set(text); });
    c->nameField.watch(m_name, [this, c]() {
        // A typed letter returns here through the observable with the same text. Setting it again
        // would move the cursor to the end, which disturbs typing in the middle of the name.
        if (m_name && m_name->text() != c->nameField())
            m_name->setText(c->nameField());
    });
    column->addWidget(m_name);
    column->addStretch();
    box->addLayout(column, 1);
    return row;
}

QWidget *WordsAddView::_buildWordListBox()
{
    WordsAddController *c = controller();
    m_words = new QPlainTextEdit(c->wordBox());
    m_words->setPlaceholderText(kWordsHint);
    m_words->setFont(core::widgetFont(SizeExtension::dr(15, 14), QFont::Normal, true));
    m_words->setStyleSheet(QStringLiteral("QPlainTextEdit { background: white; border: 1px solid #E3E8EF; border-radius: %1px; padding: %2px; }")
                               .arg(px(SizeExtension::r(10)))
                               .arg(px(SizeExtension::r(8))));
    // At most 100 lines in view before it scrolls; the input itself is not limited.
    m_words->setMaximumHeight(m_words->fontMetrics().lineSpacing() * 100);
    // Sends the text as typed after each change; the controller's save and photo steps read it
    // from the observable, not from this widget.
    QObject::connect(m_words, &QPlainTextEdit::textChanged, m_words, [this, c]() {
        if (m_words)
            c->wordBox.set(m_words->toPlainText());
    });
    c->wordBox.watch(m_words, [this, c]() {
        // Differs only when the controller changed the text, by clearing it after a save or
        // appending recognised words. For typed text a reset would lose the cursor position and
        // the undo history.
        if (m_words && m_words->toPlainText() != c->wordBox()) {
            m_words->setPlainText(c->wordBox());
            // setPlainText() puts the cursor at the start; moving it to the end brings freshly
            // appended words into view.
            m_words->moveCursor(QTextCursor::End);
        }
    });
    return m_words;
}

QWidget *WordsAddView::_buildPhotoImport()
{
    auto *button = new PillButton(kPhotoImportText, 44);
    button->setObjectName(QStringLiteral("photoImport"));
    // The click and the later choice both outlive this call, so they hold the view through a
    // pointer that turns null when it is destroyed.
    QPointer<WordsAddView> self(this);
    QObject::connect(button, &QPushButton::clicked, button, [self]() {
        if (!self)
            return;
        core::CustomCoverPopView::show(self, [self](int choice) {
            // Checked again because the choice comes later than the click, and the page may have
            // gone in between.
            if (!self)
                return;
            // A choice other than the camera opens the photo library.
            if (choice == core::CustomCoverPopView::kCamera)
                self->_selectCamera();
            else
                self->_pickImageFromGallery();
        });
    });
    // Kept for _arrangeButtons(), which puts the button into the row; until then it has no place
    // in a layout.
    m_photo = button;
    return button;
}

QWidget *WordsAddView::_buildSaveButton()
{
    auto *button = new PillButton(kSaveText, 44, PillButton::Style::outlined);
    button->setObjectName(QStringLiteral("saveButton"));
    QPointer<WordsAddView> self(this);
    QObject::connect(button, &QPushButton::clicked, button, [self]() {
        if (self)
            self->save();
    });
    m_save = button;
    return button;
}

void WordsAddView::save()
{
    QPointer<WordsAddView> self(this);
    WordsAddController *c = controller();
    // The controller validates, shows the overlay and reports refused input by a toast; what
    // remains here is to show a successful answer.
    c->saveWords().then(c, [self](const std::optional<AddResult> &answer) {
        // No dialog for a refused or failed save, nor when the page was closed or covered while
        // the requests ran.
        if (answer && self && self->isVisible())
            self->_showImportantResult(*answer);
    });
}

void WordsAddView::_showImportantResult(const AddResult &result)
{
    QPointer<WordsAddView> self(this);
    QPointer<WordsAddController> c(controller());
    // The callback must close a dialog that does not exist yet when the callback is made. The
    // shared holder is captured empty and filled once the dialog is constructed; its inner pointer
    // turns null if the dialog is destroyed first.
    auto holder = std::make_shared<QPointer<QWidget>>();
    auto *dialog = new ResultDialog(result, [self, c, holder]() {
        // The dialog closes before the page, and even when the page itself is already gone.
        if (*holder)
            core::closeDialog(*holder);
        // Closes this page only, with the result, if it is still the page on top.
        if (!self || !c)
            return;
        core::Navigator *navigator = core::Navigator::of(self);
        // A view that is in no navigator, or has no route there, is left alone. Otherwise its
        // route is removed with the name now in the field as part of the result.
        if (core::Route *route = navigator ? navigator->routeOf(self) : nullptr)
            navigator->removeRoute(route, c->pageResult());
    });
    *holder = dialog;
    core::showDialog(this, dialog, true);
}

void WordsAddView::_selectCamera()
{
    QPointer<WordsAddView> self(this);
    WordsAddController *c = controller();
    // Three steps in turn: permission, photo, recognition. Each is tied to the controller and
    // starts from the answer of the one before.
    core::PermissionPage::requestPermissions(this, core::Permission::camera).then(c, [self, c](bool granted) {
        if (!granted) {
            core::showToast(kPermissionRefusedText);
            return;
        }
        // The permission request may outlast the page, and the picker needs it as its context.
        if (!self)
            return;
        picker()(self, WordsPhotoSource::camera).then(c, [self, c](const std::optional<QString> &file) {
            // With the standard picker a cancelled shot and a failed host call both arrive as no
            // file, so they show the same message.
            if (!file) {
                core::showToast(kCameraMissingText);
                return;
            }
            // The check runs inside the pipeline, just before the overlay would be shown, and so
            // sees whether the page is still visible at that moment.
            c->analysisImage(file, [self]() { return self && self->isVisible(); });
        });
    });
}

void WordsAddView::_pickImageFromGallery()
{
    QPointer<WordsAddView> self(this);
    WordsAddController *c = controller();
    // The same chain as for the camera, with the permission for photos in place of the one for the
    // camera.
    core::PermissionPage::getPhotosPermission(this).then(c, [self, c](bool granted) {
        if (!granted) {
            core::showToast(kPermissionRefusedText);
            return;
        }
        if (!self)
            return;
        picker()(self, WordsPhotoSource::photoLibrary).then(c, [self, c](const std::optional<QString> &file) {
            // A cancelled choice is passed on as it is: analysisImage() returns at once for no
            // file, so no message appears.
            c->analysisImage(file, [self]() { return self && self->isVisible(); });
        });
    });
}

QWidget *WordsAddView::buildWidget()
{
    auto *page = new QWidget;
    auto *column = new QVBoxLayout(page);
    const int side = px(SizeExtension::dw(20, 16));
    column->setContentsMargins(side, px(SizeExtension::h(12)), side, px(SizeExtension::dh(16, 24)));
    column->setSpacing(px(SizeExtension::h(14)));
    column->addWidget(_buildWordName());
    // The word box takes the height left by the name row and the buttons.
    column->addWidget(_buildWordListBox(), 1);
    auto *buttons = new QHBoxLayout;
    // Both buttons must exist before _arrangeButtons() runs, since it places nothing while one is
    // missing.
    _buildPhotoImport();
    _buildSaveButton();
    column->addLayout(buttons);
    _arrangeButtons(buttons);
    // Landscape centres two buttons of a set width, portrait shares the row: a turned window
    // arranges them anew.
    QPointer<QHBoxLayout> row(buttons);
    // Using the page as context ends the connection with it, so a later turn cannot reach its
    // destroyed widgets.
    QObject::connect(&core::ScreenAdaptation::instance(), &core::ScreenAdaptation::changed, page, [this, row]() {
        if (row)
            _arrangeButtons(row);
    });
    return page;
}

// Places the two buttons for the window's present shape. It may run repeatedly, so it first undoes
// the earlier arrangement, both the row's items and the widths set on the buttons.
void WordsAddView::_arrangeButtons(QHBoxLayout *buttons)
{
    // Deletes the layout items, including the stretches of a landscape row. The buttons themselves
    // survive and are added again below.
    while (QLayoutItem *item = buttons->takeAt(0))
        delete item;
    // The pointers are null before the buttons are built and after they are destroyed.
    if (!m_photo || !m_save)
        return;
    buttons->setSpacing(px(SizeExtension::w(16)));
    if (SizeExtension::isLandscapeWindow()) {
        m_photo->setFixedWidth(px(SizeExtension::w(160)));
        m_save->setFixedWidth(px(SizeExtension::w(160)));
        // Equal stretches on both sides keep the pair in the middle.
        buttons->addStretch();
        buttons->addWidget(m_photo);
        buttons->addWidget(m_save);
        buttons->addStretch();
    } else {
        // setFixedWidth() sets both the minimum and the maximum, so both are released here.
        // Otherwise the buttons would keep their landscape width of 160 after a turn to portrait
        // and could not share the row.
        for (QWidget *button : {m_photo.data(), m_save.data()}) {
            button->setMinimumWidth(0);
            button->setMaximumWidth(QWIDGETSIZE_MAX);
        }
        // The same stretch for both splits the width evenly, apart from the spacing.
        buttons->addWidget(m_photo, 1);
        buttons->addWidget(m_save, 1);
    }
}

} // namespace notebook
