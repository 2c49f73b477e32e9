/*
 * Builds the SMS login form and binds it to LoginController, which holds the phone, the code, the
 * countdown, the loading flag and the consent. Edits and taps go down into the controller; its
 * observables come back through watch() and repaint the link, the button and the check box, while
 * its signals open the notice dialog, push the grade choice or close the page. Each bound control
 * is also refreshed once by hand while it is built, so it starts out matching the controller. The
 * code row has to exist before the login button is wired to it, because the Enter action looks the
 * code field up by its object name.
 */
#include "page/login/LoginPage.h"

#include "common/navigation/RouteUtils.h"
#include "core/base/KeyboardConventions.h"
#include "core/base_theme/AssetPath.h"
#include "core/device/ScreenAdaptation.h"
#include "core/extension/SizeExtension.h"
#include "core/widgets/ClearScrollBackground.h"
#include "page/login/LoginWidgets.h"
#include "page/login/grade_level/GradeLevelPage.h"
#include "widget/AssetIconView.h"
#include "widget/AssetPainter.h"
#include "widget/WidgetColors.h"
#include "widget/dialog/DialogRoute.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QValidator>

namespace usercenter {

namespace {

using core::SizeExtension;

const QString kIconAsset = QStringLiteral("assets/svg/icon.svg");
const QString kPhoneHint = QStringLiteral("请输入11位手机号");
const QString kCodeHint = QStringLiteral("请输入短信验证码");
const QString kGetCodeText = QStringLiteral("获取验证码");
// Follows the seconds left, so with 59 to go the link reads "59s后重发".
const QString kResendSuffix = QStringLiteral("s后重发");
const QString kLoginText = QStringLiteral("登录");
const QString kNoticeTitle = QStringLiteral("友情提示");
const QString kAgreeAndContinueText = QStringLiteral("同意并继续");
const QString kCancelText = QStringLiteral("取消");

// The brand blue under the white texts of the buttons, in its readable shade.
const QString kLoginBlue = core::widget_colors::kBrandBlueReadable.name();
// Shared by the agreement links and by the border and checked fill of the consent box.
const QString kConsentBlue = QStringLiteral("#059FFF");
// The consent line's grey #ACAEB0 in the nearest shade that reads on white (2.23 -> 2.52).
const QString kConsentGrey = QStringLiteral("#A1A3A6");
const QString kCountdownGrey = QStringLiteral("#D9D9D9");
const QString kNoticeTextColor = QStringLiteral("#333333");

// Sizes in this group are design units and become pixels only through px() or SizeExtension::fs().
// kRingSize and kRingStroke are the exception: they go to ProgressRing as they stand.
constexpr double kIconSize = 60;
constexpr double kIconRadius = 14;
constexpr double kFieldHeight = 50;
constexpr double kFieldTextSize = 15;
constexpr double kConsentTextSize = 12;
constexpr int kNoticeTextSize = 14;
constexpr int kRingSize = 20;
constexpr qreal kRingStroke = 2;

// Rounds to whole pixels, because margins, fixed sizes and style sheet lengths here are integers:
// a scaled 16.8 becomes 17. The result is a snapshot of the scale at the time of the call and does
// not follow later changes.
int px(double designUnits) { return qRound(SizeExtension::r(designUnits)); }

// The application icon with rounded corners.
class RoundedIcon : public QWidget {
public:
    explicit RoundedIcon(QWidget *parent) : QWidget(parent) { setFixedSize(px(kIconSize), px(kIconSize)); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath clip;
        clip.addRoundedRect(QRectF(rect()), px(kIconRadius), px(kIconRadius));
        // The clip has to be set before the asset is painted, since it only affects drawing that
        // comes after it.
        painter.setClipPath(clip);
        core::paintAsset(painter, kIconAsset, QRectF(rect()), core::BoxFit::cover);
    }
};

// Makes the bare line edit that sits inside a pill: no frame, border or background of its own, so
// the pill behind it stays visible. The input method hint only suggests a keyboard and rejects
// nothing; a pasted or hardware-typed letter is stopped by the validator that bindFiltered
// installs.
QLineEdit *pillField(const QString &hint, Qt::InputMethodHints keyboard, QWidget *parent)
{
    auto *field = new QLineEdit(parent);
    field->setPlaceholderText(hint);
    field->setInputMethodHints(keyboard);
    field->setFrame(false);
    field->setFont(core::widgetFont(SizeExtension::fs(kFieldTextSize)));
    field->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; border: none; color: #1D1D1F; }"));
    return field;
}

// The input rule of a number field as the learner types: an edit that would make a full
// field longer is refused whole, so the number and the caret stay as they were, wherever the
// key was typed; any other edit keeps the first `maxLength` characters and of those only the
// digits (a pasted "138 0013 8000" keeps its first 9 digits), the caret staying among them.
class DigitsValidator : public QValidator {
public:
    DigitsValidator(int maxLength, QObject *parent) : QValidator(parent), m_maxLength(maxLength) {}

    State validate(QString &input, int &pos) const override
    {
        // validate() sees only the proposed text, so m_accepted is what tells whether the field
        // was already full. With a limit of 11, one more key on 11 digits proposes 12 characters
        // and is refused, while 13 characters pasted into an empty field pass this test and are
        // cut below.
        if (input.size() > m_maxLength && m_accepted.size() >= m_maxLength)
            return Invalid;
        const QString kept = input.left(m_maxLength);
        QString digits;
        int caret = 0;
        for (int i = 0; i < kept.size(); ++i) {
            if (kept[i] >= u'0' && kept[i] <= u'9')
                digits.append(kept[i]);
            // Runs for dropped characters too, so the caret ends up as the number of digits kept
            // before its old position. For "13x8" with pos 3 the digits become "138" and the caret
            // 2; a pos beyond the cut lands behind the last digit.
            if (i < pos)
                caret = int(digits.size());
        }
        input = digits;
        pos = caret;
        // Written only on this accepting path, so a refused edit leaves the previous text as the
        // reference for the next one.
        m_accepted = digits;
        // A number that is still too short counts as acceptable as well, since QLineEdit holds
        // back returnPressed while its validator is not satisfied. The full length is checked by
        // the controller when a code is requested or the form is submitted.
        return Acceptable;
    }

private:
    int m_maxLength;
    mutable QString m_accepted; // the field's text after its last accepted edit
};

// Keeps the field showing what the input rule leaves of each edit.
void bindFiltered(QLineEdit *field, int maxLength, std::function<QString(const QString &)> store)
{
    // The validator cleans the edit inside the line edit, and the handler below then passes the
    // text to the controller, which applies the same cut and digit rule and stores the result. If
    // the stored text differs, setText fires textChanged again; filtering a filtered text changes
    // nothing, so the second round matches and the exchange stops. The limit given here must equal
    // the one used by the store function.
    field->setValidator(new DigitsValidator(maxLength, field));
    QObject::connect(field, &QLineEdit::textChanged, field, [field, store](const QString &text) {
        const QString kept = store(text);
        if (kept != text)
            field->setText(kept);
    });
}

// Fixes the pill's height and installs its layout. A widget holds one layout, so this is called
// once per pill and the returned row is used for everything that goes into it.
QHBoxLayout *pillRow(PillBox *pill)
{
    pill->setFixedHeight(px(kFieldHeight));
    auto *row = new QHBoxLayout(pill);
    row->setContentsMargins(px(22), 0, px(18), 0);
    row->setSpacing(px(10));
    return row;
}

// Shared by the consent row, which stays on one line, and the notice dialog, which wraps inside
// its fixed width. pixelSize is already scaled, so callers pass it through px(). A link's href is
// an agreement path rather than a web address, so the click is handled through openAgreement,
// which turns it into a URL and does nothing when that is empty.
QLabel *consentLabel(const QString &color, int pixelSize, bool wrap, QWidget *parent)
{
    auto *label = new QLabel(userNoticeRichText(color, pixelSize), parent);
    label->setObjectName(QStringLiteral("consentText"));
    label->setTextFormat(Qt::RichText);
    label->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    label->setWordWrap(wrap);
    QObject::connect(label, &QLabel::linkActivated, label, [](const QString &path) { LoginController::openAgreement(path); });
    return label;
}

} // namespace

// The order of the arg() calls matters: colour and size fill %1 and %2 first, and the finished
// links go in last, both in one pass. A percent sign inside a link is therefore never taken for a
// placeholder, and the same holds for the three values inside each link.
QString userNoticeRichText(const QString &color, int pixelSize)
{
    const auto link = [](const QString &path, const QString &text) {
        return QStringLiteral("<a href=\"%1\" style=\"color:%2; text-decoration:none;\">%3</a>").arg(path, kConsentBlue, text);
    };
    return QStringLiteral("<span style=\"color:%1; font-size:%2px;\">已阅读并同意%3和%4</span>")
        .arg(color)
        .arg(pixelSize)
        .arg(link(kPrivacyAgreementPath, QStringLiteral("隐私政策")), link(kUserAgreementPath, QStringLiteral("用户服务协议")));
}

// Asks for consent after submitForm found both numbers complete but the box unticked. Agreeing
// sets the controller's consent, which also ticks the page's box through its watcher, and submits
// again; this time the consent check passes, so the dialog is not requested a second time.
// Cancelling only closes the card and leaves phone, code and consent as they were.
void showUserNoticeDialog(QWidget *context, LoginController *controller)
{
    auto *card = new QWidget;
    card->setObjectName(QStringLiteral("userNoticeDialog"));
    card->setAttribute(Qt::WA_StyledBackground);
    card->setStyleSheet(QStringLiteral("#userNoticeDialog { background: white; border-radius: %1px; }").arg(px(16)));
    card->setFixedWidth(px(300));
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(px(24), px(22), px(24), px(14));
    column->setSpacing(px(16));

    auto *title = new QLabel(kNoticeTitle, card);
    title->setAlignment(Qt::AlignCenter);
    title->setFont(core::widgetFont(SizeExtension::fs(17), QFont::Bold));
    column->addWidget(title);

    auto *text = consentLabel(kNoticeTextColor, px(kNoticeTextSize), true, card);
    text->setAlignment(Qt::AlignCenter);
    column->addWidget(text);

    auto *agree = new QPushButton(kAgreeAndContinueText, card);
    agree->setObjectName(QStringLiteral("agreeAndContinue"));
    agree->setCursor(Qt::PointingHandCursor);
    agree->setFixedHeight(px(44));
    agree->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none; border-radius: %2px; font-size: %3px; }")
                             .arg(kLoginBlue)
                             .arg(px(22))
                             .arg(px(15)));
    column->addWidget(agree);

    auto *cancel = new QPushButton(kCancelText, card);
    cancel->setObjectName(QStringLiteral("noticeCancel"));
    cancel->setFlat(true);
    cancel->setCursor(Qt::PointingHandCursor);
    cancel->setStyleSheet(QStringLiteral("QPushButton { color: #999999; border: none; font-size: %1px; }").arg(px(14)));
    column->addWidget(cancel);

    core::setMainAction(agree);
    // The card does not own the controller, which can be destroyed with its page while the dialog
    // is open. The guarded pointer then reads null and the click only closes the card.
    QPointer<LoginController> login(controller);
    QObject::connect(agree, &QPushButton::clicked, card, [card, login]() {
        core::closeDialog(card);
        if (login)
            login->agreeAndSubmit();
    });
    QObject::connect(cancel, &QPushButton::clicked, card, [card]() { core::closeDialog(card); });
    core::showDialog(context, card);
}

LoginPage::LoginPage(QWidget *parent)
    : BaseView<LoginController>([]() { return new LoginController; }, parent)
{
    setObjectName(QStringLiteral("loginPage"));
}

core::PageDecoration LoginPage::pageDecoration() const
{
    // Pairs of position and colour from top stop to last: pale blue at 0, almost white by 0.45 and
    // pure white at 1.
    return core::PageDecoration{Qt::white, {{0.0, QColor(0xD6, 0xF1, 0xFF)}, {0.45, QColor(0xF2, 0xFA, 0xFF)}, {1.0, Qt::white}}};
}

// Assembles the scrollable page and returns its root. The stretches on both sides keep the form
// centred at its fixed width, and the one at the end of the column gathers spare height below the
// consent line.
QWidget *LoginPage::buildWidget()
{
    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    core::clearScrollBackground(scroll);

    auto *area = new FocusDismissArea;
    auto *outer = new QHBoxLayout(area);
    auto *form = new QWidget(area);
    // The form's width is the turned window's too.
    const auto fitForm = [form]() { form->setFixedWidth(qRound(SizeExtension::dw(360, 315))); };
    fitForm();
    // Only the form's width is refitted when the screen adaptation changes; heights, fonts and
    // spacing keep the values computed while building. Using the form as context ends the
    // connection when the form is destroyed.
    connect(&core::ScreenAdaptation::instance(), &core::ScreenAdaptation::changed, form, fitForm);
    outer->addStretch(1);
    outer->addWidget(form);
    outer->addStretch(1);

    auto *column = new QVBoxLayout(form);
    column->setContentsMargins(0, px(30), 0, px(30));
    column->setSpacing(px(20));
    column->addWidget(new RoundedIcon(form), 0, Qt::AlignHCenter);
    column->addSpacing(px(16));
    column->addWidget(buildPhoneField(form));
    QWidget *codeRow = buildCodeRow(form);
    column->addWidget(codeRow);
    column->addSpacing(px(10));
    QWidget *loginButton = buildLoginButton(form);
    column->addWidget(loginButton);
    // The code is the last thing typed: Enter in its field logs in.
    core::setFieldAction(codeRow->findChild<QLineEdit *>(QStringLiteral("codeField")), loginButton);
    column->addWidget(buildConsentRow(form), 0, Qt::AlignHCenter);
    column->addStretch(1);

    scroll->setWidget(area);
    connectNavigation();
    return scroll;
}

// The focus request is queued, so it runs once control is back in the event loop and the field
// already sits in the finished page. With the field as its context, the call is dropped if the
// field is destroyed first.
QWidget *LoginPage::buildPhoneField(QWidget *parent)
{
    auto *pill = new PillBox(parent);
    auto *field = pillField(kPhoneHint, Qt::ImhDialableCharactersOnly, pill);
    field->setObjectName(QStringLiteral("phoneField"));
    pillRow(pill)->addWidget(field);
    bindFiltered(field, LoginController::kPhoneLength, [c = controller()](const QString &text) { return c->setPhone(text); });
    // The number is what the learner types first.
    QMetaObject::invokeMethod(field, [field]() { field->setFocus(); }, Qt::QueuedConnection);
    return pill;
}

QWidget *LoginPage::buildCodeRow(QWidget *parent)
{
    auto *pill = new PillBox(parent);
    auto *row = pillRow(pill);
    auto *field = pillField(kCodeHint, Qt::ImhDigitsOnly, pill);
    field->setObjectName(QStringLiteral("codeField"));
    bindFiltered(field, LoginController::kCodeLength, [c = controller()](const QString &text) { return c->setCode(text); });
    row->addWidget(field, 1);

    // A painted line, not a text: a "|" glyph is too thin to show its colour and is not read.
    auto *separator = new QWidget(pill);
    separator->setObjectName(QStringLiteral("codeSeparator"));
    separator->setFixedSize(1, px(16));
    QPalette separatorPalette = separator->palette();
    separatorPalette.setColor(QPalette::Window, QColor(0xE5, 0xE5, 0xE5));
    separator->setPalette(separatorPalette);
    // A plain child widget does not fill its background by itself, so without this the palette
    // colour would not be drawn.
    separator->setAutoFillBackground(true);
    row->addWidget(separator);

    auto *link = new QPushButton(pill);
    link->setObjectName(QStringLiteral("codeLink"));
    link->setFlat(true);
    link->setFont(core::widgetFont(SizeExtension::fs(14)));
    row->addWidget(link);

    LoginController *c = controller();
    // Derives the whole look of the link from the seconds left, so text, cursor, colour and
    // enabled state cannot disagree. The countdown starts at 60 once the code request succeeds,
    // and reaching 0 makes the link usable again. While the request is still on its way the count
    // is 0 and the link stays enabled; the controller itself drops a second press then.
    const auto showCountdown = [link, c]() {
        const int seconds = c->countdown();
        link->setText(seconds == 0 ? kGetCodeText : QString::number(seconds) + kResendSuffix);
        link->setCursor(seconds == 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
        // While the countdown runs the link is a disabled control, greyed as such.
        link->setEnabled(seconds == 0);
        link->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: none; }")
                                .arg(seconds == 0 ? QStringLiteral("#000000") : kCountdownGrey));
    };
    showCountdown();
    c->countdown.watch(link, showCountdown);
    connect(link, &QPushButton::clicked, link, [c]() {
        // The link ignores taps while the countdown runs.
        if (c->countdown() == 0)
            c->sendVerificationCode();
    });
    return pill;
}

QWidget *LoginPage::buildLoginButton(QWidget *parent)
{
    auto *button = new QPushButton(kLoginText, parent);
    button->setObjectName(QStringLiteral("loginButton"));
    button->setCursor(Qt::PointingHandCursor);
    button->setFixedHeight(px(kFieldHeight));
    button->setFont(core::widgetFont(SizeExtension::fs(17), QFont::Medium));
    button->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none; border-radius: %2px; }")
                              .arg(kLoginBlue)
                              .arg(px(kFieldHeight) / 2));
    // The ring lies in a layout on top of the button, and the caption is emptied while it shows so
    // that the two do not overlap.
    auto *ring = new ProgressRing(kRingSize, kRingStroke, Qt::white, button);
    auto *centre = new QHBoxLayout(button);
    centre->addWidget(ring, 0, Qt::AlignCenter);

    LoginController *c = controller();
    // A failed login clears isLoading, which brings the caption back and enables the button again.
    // A successful one leaves it set, so the form cannot be submitted twice while the page is
    // closing or waiting below the grade choice.
    const auto showLoading = [button, ring, c]() {
        const bool loading = c->isLoading();
        button->setEnabled(!loading);
        button->setText(loading ? QString() : kLoginText);
        ring->setVisible(loading);
    };
    showLoading();
    c->isLoading.watch(button, showLoading);
    connect(button, &QPushButton::clicked, button, [c]() { c->submitForm(); });
    return button;
}

QWidget *LoginPage::buildConsentRow(QWidget *parent)
{
    auto *rowWidget = new QWidget(parent);
    auto *row = new QHBoxLayout(rowWidget);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(px(4));

    auto *box = new QCheckBox(rowWidget);
    box->setObjectName(QStringLiteral("agreeBox"));
    box->setCursor(Qt::PointingHandCursor);
    const int boxSize = px(14);
    box->setStyleSheet(QStringLiteral("QCheckBox::indicator { width: %1px; height: %1px; border: 2px solid %2; border-radius: 3px; background: white; }"
                                      "QCheckBox::indicator:checked { background: %2; image: url(%3); }")
                           .arg(boxSize)
                           .arg(kConsentBlue)
                           .arg(core::assetResourcePath(QStringLiteral("assets/svg/login/check.svg"))));
    row->addWidget(box);
    row->addWidget(consentLabel(kConsentGrey, px(kConsentTextSize), false, rowWidget));

    LoginController *c = controller();
    const auto showAgreed = [box, c]() {
        // Keeps a change that came from the controller, such as consent given in the dialog, from
        // being signalled again by the box.
        const QSignalBlocker quiet(box);
        box->setChecked(c->agreed());
    };
    showAgreed();
    c->agreed.watch(box, showAgreed);
    // Qt has already flipped the box when clicked arrives, and toggleAgreed flips the controller
    // to match; both start equal, so they stay in step. The handler listens to clicked because
    // setChecked does not emit it, so refreshing the box cannot toggle the consent back.
    connect(box, &QCheckBox::clicked, box, [c]() { c->toggleAgreed(); });
    return rowWidget;
}

// Turns the controller's signals into navigation. After a login the controller emits either
// closeRequested or gradeChoiceRequested, not both, so the page is popped by one path only: at
// once, or when the pushed grade page delivers its result.
void LoginPage::connectNavigation()
{
    LoginController *c = controller();
    connect(c, &LoginController::noticeDialogRequested, this, [this]() { showUserNoticeDialog(this, controller()); });
    connect(c, &LoginController::closeRequested, this, [this]() { core::RouteUtils::pop(this); });
    connect(c, &LoginController::gradeChoiceRequested, this, [this]() {
        // The login page stays below the grade choice and closes after it.
        core::RouteUtils::push(this, new GradeLevelPage).then(this, [this](const QVariant &) { core::RouteUtils::pop(this); });
    });
}

} // namespace usercenter
