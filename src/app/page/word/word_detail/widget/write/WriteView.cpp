/*
 * Runs the typing step from shared observables: the constructor registers the watches once, while
 * the widget tree under m_body is thrown away and rebuilt whenever the window turns. The text
 * controller and both focus nodes belong to the view and not to that tree, so the typed text is
 * not lost with it. Enter and the check button go through submit() and a debounce to
 * judgeInputWord(), which sets a colour state; the watch on that state leads to refreshInput(),
 * which recolours or empties the field. Focus requests wait for the event loop and are checked
 * there against the step and the suppression flag.
 */
#include "page/word/word_detail/widget/write/WriteView.h"

#include "common/keyboard/FocusNode.h"
#include "common/keyboard/TextEditingController.h"
#include "core/device/ScreenAdaptation.h"
#include "core/extension/SizeExtension.h"
#include "core/extension/StringExtension.h"
#include "core/utils/AppEvents.h"
#include "core/utils/EventBusHelper.h"
#include "core/utils/KeyedDebounce.h"
#include "page/word/word_detail/WordDetailController.h"
#include "page/word/word_detail/WriteController.h"
#include "page/word/word_detail/bean/audio/TxVoiceUtils.h"
#include "page/word/word_detail/widget/an_other/CardBgDecoration.h"
#include "page/word/word_detail/widget/an_other/PhoneticView.h"
#include "page/word/word_detail/widget/an_other/StepWidgets.h"
#include "page/word/word_detail/widget/an_other/StudyBottomView.h"
#include "page/word/word_detail/widget/an_other/WordStudyStyle.h"
#include "widget/AssetIconView.h"
#include "widget/custom_key_board/CustomKeyboardTextField.h"
#include "widget/custom_key_board/ToolbarPromptView.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace wordstudy {

using core::SizeExtension;

namespace {

const QString kJudgeKey = QStringLiteral("writeJudgeInputWord");
const QString kCheckIcon = QStringLiteral("assets/svg/wordDetail/other/write_right.svg");
const QString kClearIcon = QStringLiteral("assets/svg/widget/close.svg");
const QString kSuccessSound = QStringLiteral("assets/mp3/acoustics/success-1.mp3");
const QString kFailureSound = QStringLiteral("assets/mp3/acoustics/failure-1.mp3");
const QColor kPlain(0x1D, 0x1D, 0x1F);
const QColor kWrong(0xFF, 0x70, 0x4F);
const QColor kRight(0x1B, 0x88, 0xEE);
const QColor kDivider(0xE0, 0xE0, 0xE0);
const QColor kMeaning(0x33, 0x33, 0x33);

// State 2 is a wrong answer and 3 a right one. Any other value, such as 1 after a reset or 4 for
// an emptied field, gives the plain colour.
QColor colourOfState(int state)
{
    return state == 2 ? kWrong : state == 3 ? kRight : kPlain;
}

// Gives an empty string when there is no current word or it has no name, so callers need no null
// check.
QString currentWord()
{
    const auto bean = currentWordBean();
    return bean ? bean->wordName.value_or(QString()) : QString();
}

// Taps on the step outside the field: the input loses its judged colour and the focus.
class OutsideTapFilter : public QObject {
public:
    // The filter is a child of the widget it watches and is deleted with it. Creating it is not
    // enough: the caller still has to install it.
    OutsideTapFilter(QWidget *area, std::function<void()> tap) : QObject(area), m_tap(std::move(tap)) {}

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonPress)
            m_tap();
        // The press is only observed. Returning false lets it go on to the widget it was meant
        // for.
        return false;
    }

private:
    std::function<void()> m_tap;
};

} // namespace

WriteView::WriteView(qint64 firstWordsBasicId, QWidget *parent)
    : QWidget(parent), m_gate(new SightGate(this, [this]() { refresh(); })), m_firstWordsBasicId(firstWordsBasicId),
      m_text(new interaction::TextEditingController({}, this)),
      m_focus(new interaction::FocusNode(this)), m_inputFocus(new interaction::FocusNode(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_landscape = SizeExtension::isLandscapeWindow();
    // The tree is built before any watch is registered, so the callbacks below find the field and
    // the meanings in place.
    build();
    WriteController *write = WriteController::to();
    if (WordDetailController *details = WordDetailController::to())
        details->detailState.watch(this, [this]() { m_gate->request(); });
    if (write) {
        write->writeInputColor.watch(this, [this]() { refreshInput(); });
        // From the event loop: the page also clears this while it is being taken down.
        write->isWriteStep.watch(this, [this]() {
            // The controller is looked up again inside the timer because it may be gone by then.
            // With this view as the timer's context, the call is dropped if the view is destroyed
            // first.
            QTimer::singleShot(0, this, [this]() {
                WriteController *write = WriteController::to();
                refreshInput();
                if (write && write->isWriteStep.value() && !write->writeFocusSuppressed.value())
                    requestInputFocus();
            });
        });
        write->writeFocusSuppressed.watch(this, [this, write]() {
            // Both conditions must hold. If a sheet closes while another step is current, the else
            // branch runs and the field stays without focus.
            if (!write->writeFocusSuppressed.value() && write->isWriteStep.value())
                requestInputFocus();
            else
                dropFocus();
        });
    }
    connect(m_inputFocus, &interaction::FocusNode::changed, this, [this]() { handleFocusChange(); });
    core::EventBusHelper::eventBus().on<core::ChangeUnitStudyWordsEvent>(this, [this](const auto &) { m_text->clear(); });
    core::EventBusHelper::eventBus().on<core::CustomKeyboardEvent>(this, [](const core::CustomKeyboardEvent &event) {
        // Deleting puts the state back to 1, so a judged word loses its colour as soon as the
        // learner starts to correct it.
        if (event.type == core::KeyboardEventType::deleteWords)
            if (WriteController *write = WriteController::to())
                write->refreshWriteInputColor(1);
    });
    connect(&core::ScreenAdaptation::instance(), &core::ScreenAdaptation::changed, this, [this]() {
        const bool landscape = SizeExtension::isLandscapeWindow();
        // Only a change of orientation needs another arrangement. Size changes within one
        // orientation are handled by the followScreen() callbacks set up in build().
        if (landscape != m_landscape) {
            m_landscape = landscape;
            build();
        }
    });
    dropFocus();
    // requestInputFocus() defers once more, so the step and suppression checks run after
    // construction has finished and the event loop has turned.
    QTimer::singleShot(0, this, [this]() { requestInputFocus(); });
}

WriteView::~WriteView()
{
    // A judgement may still be waiting out its delay; cancelling keeps it from running on a view
    // that is being destroyed.
    core::KeyedDebounce::cancel(kJudgeKey);
}

// Both sides get the same cleaning and are then compared whole, so a correct beginning is not
// enough: "app" does not match "apple".
bool WriteView::isInputInOrderStrict(const QString &input, const QString &word)
{
    return core::StringExtension::cleanInput(input) == core::StringExtension::cleanInput(word);
}

interaction::CustomKeyboardTextField *WriteView::field() const
{
    return m_field;
}

// Without a controller the state counts as 1, which gives the plain colour.
QColor WriteView::inputColour() const
{
    WriteController *write = WriteController::to();
    return colourOfState(write ? write->writeInputColor.value() : 1);
}

QWidget *WriteView::buildCheckButton(QWidget *context)
{
    Q_UNUSED(context)
    auto *holder = new QWidget;
    auto *row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    auto *button = new core::AssetIconButton(kCheckIcon, QSizeF(SizeExtension::dr(40, 36), SizeExtension::dr(32, 28)));
    connect(button, &core::AssetIconButton::clicked, this, [this]() { submit(); });
    row->addWidget(button);
    // The watch is tied to the holder and not to the button, so the button is reached through a
    // guarded pointer that turns null once it is deleted.
    QPointer<core::AssetIconButton> guard(button);
    auto follow = [guard]() {
        WriteController *write = WriteController::to();
        // Button state 2 means there is text to judge; onChanged in build() sets it. State 1 or a
        // missing controller hides the button.
        if (guard)
            guard->setVisible(write && write->writeBtnBean.value().btnType == 2);
    };
    if (WriteController *write = WriteController::to())
        write->writeBtnBean.watch(holder, follow);
    // Called once by hand so the button starts with the right visibility and does not wait for the
    // first change of state.
    follow();
    return holder;
}

// Returns a new, still unparented scroll area on each call; the caller's layout takes it over.
// Without a current word it holds only the stretch.
QWidget *WriteView::buildMeanings()
{
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, px(SizeExtension::dh(10, 12)), 0, 0);
    column->setSpacing(px(SizeExtension::dh(4, 4)));
    if (const auto bean = currentWordBean()) {
        for (const QString &meaning : bean->wordBookTranslateList)
            column->addWidget(makeLabel(meaning, style::englishFont(SizeExtension::dr(16, 15)), kMeaning, Qt::AlignCenter, true));
    }
    column->addStretch();
    return makeVerticalScroll(content);
}

// Builds the whole tree for the present orientation. The members pointing into the old tree are
// QPointers and turn null with it, and on the first call deleting the null m_body does nothing.
void WriteView::build()
{
    // The old field lets go of the focus handle when it goes, so it goes before the new one
    // takes the handle.
    delete m_body;
    auto *body = new QWidget;
    auto *outer = new QVBoxLayout(body);
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setSpacing(0);

    interaction::CustomKeyboardTextField::Options options;
    options.controller = m_text;
    options.decoration.hintText = QStringLiteral(" ");
    options.onChanged = [this](const QString &) {
        // The text is read when the event loop gets there and not when the change is reported. If
        // a letter is typed and deleted within one turn, both calls see an empty field and set
        // state 1.
        QTimer::singleShot(0, this, [this]() {
            if (WriteController *write = WriteController::to())
                write->refreshWriteBtnBean(m_text->text().isEmpty() ? 1 : 2);
        });
    };
    options.onSubmitted = [this]() { submit(); };
    options.style = style::englishFont(SizeExtension::dr(40, 32), QFont::Bold);
    options.cursorColor = kRight;
    options.cursorHeight = SizeExtension::dr(40, 32);
    // The field gets two focus nodes. m_inputFocus is the one this view requests and listens to;
    // m_focus is only released, in dropFocus().
    options.focusNode = m_focus;
    options.systemFocusNode = m_inputFocus;
    // The word is looked up when the callback runs, so the prompt does not depend on the word that
    // was current when the field was built.
    options.toolbarCenterAction = [](QWidget *) -> QWidget * { return new interaction::ToolbarPromptView(currentWord()); };
    options.toolbarRightAction = [this](QWidget *context) { return buildCheckButton(context); };
    m_field = new interaction::CustomKeyboardTextField(options);
    m_styledColour = QColor(); // a new field has no style sheet yet
    m_field->input()->setAlignment(Qt::AlignCenter);
    m_field->input()->setFrame(false);

    auto *fieldRow = new QHBoxLayout;
    fieldRow->addSpacing(px(SizeExtension::dr(24, 20)));
    fieldRow->addWidget(m_field, 1);
    auto *clear = new core::AssetIconButton(kClearIcon, QSizeF(SizeExtension::dr(20, 18), SizeExtension::dr(20, 18)));
    clear->setTint(QColor(0xBB, 0xBB, 0xBB));
    connect(clear, &core::AssetIconButton::clicked, this, [this]() { tapClear(); });
    fieldRow->addWidget(clear);
    column->addLayout(fieldRow);
    auto *divider = new QWidget;
    divider->setFixedHeight(1);
    divider->setStyleSheet(QStringLiteral("background: %1;").arg(kDivider.name()));
    column->addWidget(divider);

    m_meanings = buildMeanings();
    // In landscape the meanings take the spare height inside a card under the phonetics. In
    // portrait they have a fixed height, and an empty widget fills the space down to the bottom
    // bar.
    if (m_landscape) {
        column->addSpacing(16);
        column->addWidget(new PhoneticView(m_firstWordsBasicId, StepType::write), 0, Qt::AlignHCenter);
        column->addWidget(m_meanings, 1);
        auto *card = CardBgDecoration::addCardBgDecoration(content, QMargins(), QMargins());
        outer->addWidget(card);
        // The arrangement stays until the window turns; its sizes follow every change.
        core::followScreen(body, [outer, card]() {
            outer->setContentsMargins(px(SizeExtension::w(24)), px(SizeExtension::h(12)), px(SizeExtension::w(24)),
                                      px(SizeExtension::h(12)));
            card->layout()->setContentsMargins(px(SizeExtension::w(40)), px(SizeExtension::h(24)),
                                               px(SizeExtension::w(40)), px(SizeExtension::h(16)));
        });
        content->installEventFilter(new OutsideTapFilter(content, [this]() { tapOutside(); }));
    } else {
        column->addWidget(m_meanings);
        auto *empty = new QWidget;
        // The filter does not consume the press and a plain QWidget ignores it, so it travels on
        // to content, whose own filter then also resets the judged colour.
        empty->installEventFilter(new OutsideTapFilter(empty, [this]() { dropFocus(); }));
        column->addWidget(empty, 1);
        column->addWidget(new StudyBottomView);
        // The arrangement stays until the window turns; its sizes follow every change.
        core::followScreen(body, [outer, meanings = m_meanings]() {
            if (meanings)
                meanings->setFixedHeight(px(SizeExtension::dh(120, 140)));
            outer->setContentsMargins(px(SizeExtension::w(16)), px(SizeExtension::h(16)), px(SizeExtension::w(16)), 0);
        });
        outer->addWidget(content);
        content->installEventFilter(new OutsideTapFilter(content, [this]() { tapOutside(); }));
    }
    m_body = body;
    layout()->addWidget(body);
    // The reset m_styledColour is an invalid QColor and differs from all three state colours, so
    // this call gets past the unchanged-colour check and styles the new field.
    refreshInput();
}

// Swaps only the meanings when the word details change; a full build() here would replace the
// field while the learner is typing.
void WriteView::refresh()
{
    if (!m_body)
        return;
    // The meanings follow the word; the field keeps the typed text.
    QWidget *fresh = buildMeanings();
    if (m_meanings) {
        if (QLayout *parentLayout = m_meanings->parentWidget()->layout()) {
            if (auto *box = qobject_cast<QBoxLayout *>(parentLayout)) {
                // The new meanings go in at the old ones' index, so they keep their place in the
                // column in both arrangements.
                const int index = box->indexOf(m_meanings);
                // Portrait takes over the height now on screen, or the default when the old widget
                // has none yet. Landscape needs no fixed height because stretch 1 sizes it.
                if (!m_landscape)
                    fresh->setFixedHeight(m_meanings->height() > 0 ? m_meanings->height()
                                                                   : px(SizeExtension::dh(120, 140)));
                box->insertWidget(index, fresh, m_landscape ? 1 : 0);
            }
        }
        // Layouts skip hidden widgets, so hiding the old meanings at once keeps both sets from
        // sharing the space until the deferred deletion.
        m_meanings->hide();
        m_meanings->deleteLater();
    }
    m_meanings = fresh;
}

void WriteView::refreshInput()
{
    WriteController *write = WriteController::to();
    if (!m_field)
        return;
    // State 4 must be handled before the colour check below. Going from 1 to 4 leaves the colour
    // plain, so an early return would keep the old text.
    if (write && write->writeInputColor.value() == 4)
        m_text->clear();
    // Setting a style sheet restyles the field, so only a new colour is set.
    const QColor colour = inputColour();
    if (colour == m_styledColour)
        return;
    m_styledColour = colour;
    m_field->input()->setStyleSheet(
        QStringLiteral("QLineEdit { color: %1; background: transparent; border: none; }").arg(colour.name()));
}

// Repeated requests share one key and collapse into a single judgement: presses at 0 and 200 ms
// lead to one at about 700 ms.
void WriteView::submit()
{
    core::KeyedDebounce::debounce(kJudgeKey, std::chrono::milliseconds(kJudgeDebounceMs), this,
                                  [this]() { judgeInputWord(); });
}

// Judges the text as it stands when the delay ends, so edits made after the press count. An empty
// field changes no state and plays no sound.
void WriteView::judgeInputWord()
{
    const QString text = m_text->text();
    if (text.isEmpty())
        return;
    WriteController *write = WriteController::to();
    if (isInputInOrderStrict(text, currentWord())) {
        if (write)
            write->refreshWriteInputColor(3);
        TxVoiceUtils::instance().playAsset(WordVoiceType::other, kSuccessSound);
        // Only a right answer is reported to the page. After a wrong one the text stays in the
        // field for correction.
        if (WordDetailController *details = WordDetailController::to())
            details->refreshDetailBack({AllStudyCallBack{StepType::write, std::nullopt}});
    } else {
        if (write)
            write->refreshWriteInputColor(2);
        TxVoiceUtils::instance().playAsset(WordVoiceType::other, kFailureSound);
    }
}

void WriteView::tapOutside()
{
    if (WriteController *write = WriteController::to())
        write->refreshWriteInputColor(1);
    dropFocus();
}

void WriteView::tapClear()
{
    // The button state is set back to 1 directly, which hides the check button without relying on
    // onChanged.
    if (WriteController *write = WriteController::to()) {
        write->refreshWriteInputColor(1);
        m_text->clear();
        write->refreshWriteBtnBean(1);
    }
}

// The conditions are tested when the timer fires and not when focus is asked for, so a request
// made just before the step changes has no effect.
void WriteView::requestInputFocus()
{
    QPointer<WriteView> self(this);
    QTimer::singleShot(0, this, [this]() {
        WriteController *write = WriteController::to();
        if (!write || !write->isWriteStep.value() || write->writeFocusSuppressed.value())
            return;
        m_inputFocus->requestFocus();
    });
}

void WriteView::dropFocus()
{
    m_inputFocus->unfocus();
    m_focus->unfocus();
}

// Handles the field gaining focus while it is held back, for instance by a tap. Other focus
// changes return early, including the one dropFocus() causes below, because the node no longer has
// focus then.
void WriteView::handleFocusChange()
{
    WriteController *write = WriteController::to();
    if (!m_inputFocus->hasFocus() || !write || !write->writeFocusSuppressed.value())
        return;
    // Focus is dropped before the flag is lifted, so it returns through the flag's watch and
    // requestInputFocus() with its usual checks.
    dropFocus();
    // Lifting the suppression brings the focus back when the write step is current.
    write->writeFocusSuppressed.set(false);
}

} // namespace wordstudy
