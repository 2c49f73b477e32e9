/*
 * Builds the phrase and sentence-pattern cards of the accumulation tab and sends their collect and
 * cancel requests. A card fills its layout once, in its constructor, from a model entry it points
 * to but does not own. A tap on its CollectButton goes through toggleCollect to runCollect, which
 * refuses a second request under the same key while one is running. After success the model entry
 * is changed first, then the host's callbacks and a toast follow. Those steps may run after the
 * card is gone, so they hold copies of its fields and depend on the host still existing.
 */
#include "page/article/article_read_tab/accumulation_tab/AccumulationCards.h"

#include "common/repository/api/ArticleStudyApi.h"
#include "core/extension/SizeExtension.h"
#include "core/utils/Toast.h"
#include "widget/AssetIconView.h"
#include "widget/AssetPainter.h"
#include "widget/MovingPicture.h"
#include "widget/dialog/PlatformDialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QSet>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <cmath>

namespace article {

using core::SizeExtension;
using Json = nlohmann::ordered_json;

namespace {

const QString kCollectedIcon = QStringLiteral("assets/svg/article/collect_article.svg");
const QString kNotCollectedIcon = QStringLiteral("assets/svg/article/not_collect_article.svg");
const QString kSoundIcon = QStringLiteral("assets/svg/book/sound.svg");
const QString kPlayingGif = QStringLiteral("assets/svg/wordDetail/other/playing.gif");
const QString kOrgSenIcon = QStringLiteral("assets/svg/article/orgSen.svg");
const QString kExSenIcon = QStringLiteral("assets/svg/article/exSen.svg");
const QString kHintIcon = QStringLiteral("assets/svg/article/hint.svg");
const QColor kBlue(0x1B, 0x88, 0xEE);
const QColor kSelectedFill(0xE5, 0xF2, 0xFF);
const QColor kCardGrey(0xF5, 0xF5, 0xF7);
const QColor kDark(0x19, 0x1D, 0x31);
const QColor kGrey(0x77, 0x77, 0x77);

// Rounds to the nearest whole pixel, with halves going away from zero: 13.5 becomes 14. Layout
// margins and spacing take whole numbers, and a plain cast would cut 13.9 down to 13.
int px(double value)
{
    return int(std::lround(value));
}

QFont englishFont(double size, int weight = QFont::Normal)
{
    return core::widgetFont(size, weight, true);
}

// The keys of the requests under way, shared by all cards, so a rebuilt card or a second card for
// the same item also sees that a request is running.
QSet<QString> &runningRequests()
{
    static QSet<QString> running;
    return running;
}

// Lives for the whole run: the requests' steps outlive the cards that started them (a host
// rebuilds its cards freely), and reach the card's host through a guard instead.
QObject &requestContext()
{
    static QObject context;
    return context;
}

// Phrase 3 of book 12 gives "phrase:12:3", and without a book "phrase::3". The leading word keeps
// a phrase and a sentence with equal numbers apart. Items of one kind and book that have no number
// share a key, so they block each other while a request runs.
QString requestKey(bool phrase, std::optional<qint64> bookId, const QString &orderNumText)
{
    return QStringLiteral("%1:%2:%3")
        .arg(phrase ? QStringLiteral("phrase") : QStringLiteral("sentence"),
             bookId ? QString::number(*bookId) : QString(), orderNumText);
}

// A missing number is sent as an empty string, not as null or 0, and the field stays in the body.
Json bodyValue(std::optional<qint64> value)
{
    if (value)
        return Json(*value);
    return Json(std::string());
}

// What one tap asks for. `collect` is the state wanted after the request, not the present one, and
// `phrase` picks between the phrase and the sentence calls.
struct CollectAction {
    bool phrase = true;
    bool collect = true;
    std::optional<qint64> bookId;
    std::optional<qint64> orderNum;
};

// The request of a collect control; `apply` runs once the server has accepted it, while
// `guard` (the card's host) still exists.
core::Future<void> runCollect(QWidget *card, const CollectAction &action, std::function<void()> apply)
{
    const QString orderText = action.orderNum ? QString::number(*action.orderNum) : QString();
    const QString key = requestKey(action.phrase, action.bookId, orderText);
    // The running check comes first, so a repeated tap does not reach the login check again. Both
    // refusals return a resolved future: a caller cannot tell from it that nothing was sent.
    if (runningRequests().contains(key) || !core::PlatformDialog::checkLogin(card))
        return core::Future<void>::resolved();
    // The key goes in before the request is made, so there is no moment at which a second tap
    // could start the same one.
    runningRequests().insert(key);
    const Json body{{"bookId", bodyValue(action.bookId)}, {"orderNum", bodyValue(action.orderNum)}};
    auto &api = net::SwCollectApi::instance();
    core::Future<void> request = action.phrase
                                     ? (action.collect ? api.phraseCollect(body) : api.cancelPhraseCollect(body))
                                     : (action.collect ? api.sentenceCollect(body) : api.cancelSentenceCollect(body));
    // The host is guarded rather than the card, because a host may replace the card while the
    // request runs and must still get the result. A card without a parent guards itself. `apply`
    // writes through a plain pointer to the model entry, so that entry has to stay in place for as
    // long as the host lives.
    QPointer<QWidget> guard(card->parentWidget() ? card->parentWidget() : card);
    return request
        .then(&requestContext(),
              [key, guard, apply]() {
                  // The key is freed even if the host has gone, or the item would stay blocked for
                  // the rest of the run. It is freed before `apply`, so a callback that rebuilds
                  // the cards already finds the request finished.
                  runningRequests().remove(key);
                  if (guard)
                      apply();
              })
        .onFailed(&requestContext(), [key](const core::Failure &) { runningRequests().remove(key); });
}

QLabel *sectionText(const QString &text, const QFont &font, const QColor &color, QWidget *parent)
{
    auto *label = plainLabel(text, font, color, parent, true);
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    return label;
}

// "原句：" / "例句：": an icon, the label and the English sentence with its Chinese below.
QWidget *buildSection(const QString &icon, const QString &title, const QString &english, const QString &chinese,
                      QWidget *parent)
{
    auto *section = new QWidget(parent);
    section->setObjectName(QStringLiteral("cardSection"));
    // Taps on the section fall through to the card around it.
    section->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *row = new QHBoxLayout(section);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(px(SizeExtension::dr(4, 4)));
    const double side = SizeExtension::dr(16, 16);
    row->addWidget(new core::AssetIconView(icon, QSizeF(side, side), section), 0, Qt::AlignTop);
    auto *label = sectionText(title, core::widgetFont(SizeExtension::dr(13, 14), QFont::Medium), kDark, section);
    // sectionText turns wrapping on; the short title has to stay on one line and leave the width
    // to the sentences.
    label->setWordWrap(false);
    row->addWidget(label, 0, Qt::AlignTop);
    auto *column = new QVBoxLayout;
    column->setSpacing(px(SizeExtension::dr(2, 2)));
    column->addWidget(sectionText(english, englishFont(SizeExtension::dr(13, 14)), kDark, section));
    if (!chinese.isEmpty())
        column->addWidget(sectionText(chinese, core::widgetFont(SizeExtension::dr(12, 13)), kGrey, section));
    // The stretch gives the sentences all the width that the icon and title leave, and they wrap
    // within it.
    row->addLayout(column, 1);
    return section;
}

} // namespace

// `orderNumText` has to be written as runCollect writes it, in plain decimal digits or empty for
// no number, because the keys are compared as text.
bool isCollectRequestRunning(bool phrase, std::optional<qint64> bookId, const QString &orderNumText)
{
    return runningRequests().contains(requestKey(phrase, bookId, orderNumText));
}

// ---- collect button ----

CollectButton::CollectButton(bool collected, QWidget *parent)
    : TapBox(BoxStyle{Qt::white, {}, false, QColor(0xD8, 0xDB, 0xE2), 1, -1}, parent), m_collected(collected)
{
    // The style passed above has a radius of -1, which TapBox turns into fully rounded ends.
    setObjectName(QStringLiteral("collectButton"));
    setTappable(true);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(px(SizeExtension::dr(8, 8)), px(SizeExtension::dr(3, 3)), px(SizeExtension::dr(8, 8)),
                            px(SizeExtension::dr(3, 3)));
    row->setSpacing(px(SizeExtension::dr(3, 3)));
    const double side = SizeExtension::dr(14, 14);
    m_icon = new core::AssetIconView(collected ? kCollectedIcon : kNotCollectedIcon, QSizeF(side, side), this);
    // The icon lets the mouse through, so a press on it counts as a press on the button.
    m_icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(m_icon);
    auto *label = plainLabel(kCollectText, core::widgetFont(SizeExtension::dr(12, 12)), QColor(0x66, 0x66, 0x66), this);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(label);
}

// Changes the look alone: no request is sent and no signal is raised. The toggleCollect methods do
// not call it; they change the model and tell the host through its callback.
void CollectButton::setCollected(bool collected)
{
    m_collected = collected;
    m_icon->setAssetPath(collected ? kCollectedIcon : kNotCollectedIcon);
}

// ---- phrase voice ----

PhraseVoiceWidget::PhraseVoiceWidget(bool playing, QVariantAnimation *driver, QWidget *parent)
    : QWidget(parent), m_playing(playing)
{
    setObjectName(QStringLiteral("phraseVoice"));
    // The pictures take the square's whole-pixel side, so they never stick out of it.
    const double side = px(SizeExtension::dr(18, 18));
    setFixedSize(int(side), int(side));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *stack = new QStackedLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    // The picture is chosen here once, so switching between playing and silent takes a new widget.
    // `driver` is used for the moving picture and ignored for the still icon.
    if (playing) {
        stack->addWidget(new core::MovingPicture(kPlayingGif, QSizeF(side, side), driver, this));
    } else {
        auto *icon = new core::AssetIconView(kSoundIcon, QSizeF(side, side), this);
        icon->setTint(kBlue);
        stack->addWidget(icon);
    }
}

// ---- phrase card ----

PhraseCard::PhraseCard(PhraseList *phrase, bool selected, std::function<void()> onTap, QWidget *voiceView,
                       std::optional<qint64> bookId, std::optional<qint64> orderNum,
                       std::function<void()> onCollectChanged, CancelDone onCancelDone, QWidget *parent)
    : TapBox(BoxStyle{selected ? kSelectedFill : kCardGrey, {}, false,
                      selected ? std::optional<QColor>(kBlue) : std::nullopt, 1, SizeExtension::dr(12, 12)},
             parent),
      m_phrase(phrase), m_selected(selected), m_bookId(bookId), m_orderNum(orderNum),
      m_onCollectChanged(std::move(onCollectChanged)), m_onCancelDone(std::move(onCancelDone))
{
    setObjectName(QStringLiteral("phraseCard"));
    setTappable(true);
    setProperty("selected", selected);
    // Without a handler the card still accepts presses, so they do not reach the widget behind it.
    if (onTap)
        connect(this, &TapBox::clicked, this, std::move(onTap));
    auto *column = new QVBoxLayout(this);
    const int pad = px(SizeExtension::dr(14, 14));
    column->setContentsMargins(pad, pad, pad, pad);
    column->setSpacing(px(SizeExtension::dr(6, 6)));

    auto *first = new QHBoxLayout;
    first->setSpacing(px(SizeExtension::dr(6, 6)));
    auto *english = plainLabel(phrase->phrEn.value_or(QString()), englishFont(SizeExtension::dr(16, 17), QFont::Bold),
                               kDark, this, true);
    english->setObjectName(QStringLiteral("phraseEnglish"));
    english->setAttribute(Qt::WA_TransparentForMouseEvents);
    first->addWidget(english, 0, Qt::AlignVCenter);
    if (voiceView) {
        // The card becomes the parent of the voice view and deletes it along with itself; the
        // caller must not reuse the view for another card. A null view leaves the place out.
        voiceView->setParent(this);
        first->addWidget(voiceView, 0, Qt::AlignVCenter);
    }
    first->addStretch(1);
    // A status of 1 means collected; a missing status or any other value shows as not collected.
    m_collect = new CollectButton(phrase->collectStatus.value_or(0) == 1, this);
    first->addWidget(m_collect, 0, Qt::AlignTop);
    // The button is a tappable box of its own and accepts the press, so collecting does not also
    // trigger the card's onTap.
    connect(m_collect, &TapBox::clicked, this, [this]() { toggleCollect(); });
    column->addLayout(first);
    auto *chinese = plainLabel(phrase->phrCn.value_or(QString()), core::widgetFont(SizeExtension::dr(14, 15)), kGrey,
                               this, true);
    chinese->setObjectName(QStringLiteral("phraseChinese"));
    chinese->setAttribute(Qt::WA_TransparentForMouseEvents);
    column->addWidget(chinese);

    // A card that is not selected ends here. The details below are built in this constructor
    // alone, so opening or closing a card means building a new one.
    if (!selected)
        return;
    const QString usage = phrase->usage.value_or(QString());
    const QString orgEn = phrase->orgSenEn.value_or(QString());
    const QString orgCn = phrase->orgSenCn.value_or(QString());
    const QString exEn = phrase->exSenEn.value_or(QString());
    const QString exCn = phrase->exSenCn.value_or(QString());
    // The extra gap depends on the usage and the example; a card that has just the original
    // sentence goes without it.
    if (!usage.trimmed().isEmpty() || !exEn.isEmpty() || !exCn.isEmpty())
        column->addSpacing(px(SizeExtension::dr(4, 4)));
    // Trimming serves the test alone: usage made of blanks is left out, while other usage is shown
    // with its spaces.
    if (!usage.trimmed().isEmpty()) {
        auto *line = plainLabel(QStringLiteral("用法：") + usage, core::widgetFont(SizeExtension::dr(13, 14)), kDark,
                                this, true);
        line->setObjectName(QStringLiteral("phraseUsage"));
        line->setAttribute(Qt::WA_TransparentForMouseEvents);
        column->addWidget(line);
    }
    // One language is enough for a section here, whereas SentenceCard asks for both.
    if (!orgEn.isEmpty() || !orgCn.isEmpty())
        column->addWidget(buildSection(kOrgSenIcon, QStringLiteral("原句："), orgEn, orgCn, this));
    if (!exEn.isEmpty() || !exCn.isEmpty())
        column->addWidget(buildSection(kExSenIcon, QStringLiteral("例句："), exEn, exCn, this));
}

// Asks for the opposite of the status held at the time of the tap. The status changes after the
// server accepts, so nothing has to be rolled back on failure.
core::Future<void> PhraseCard::toggleCollect()
{
    const bool collected = m_phrase->collectStatus.value_or(0) == 1;
    // A phrase keeps its own number; the card's stands in for a phrase without one.
    const std::optional<qint64> order = m_phrase->orderNum ? std::optional<qint64>(*m_phrase->orderNum) : m_orderNum;
    // Locals are copied because naming a member inside the [=] lambda would capture `this`, and
    // the card may be deleted before the answer arrives.
    PhraseList *phrase = m_phrase;
    const auto bookId = m_bookId;
    auto changed = m_onCollectChanged;
    auto cancelDone = m_onCancelDone;
    return runCollect(this, CollectAction{true, !collected, bookId, order}, [=]() {
        // The model changes before the callback, so a host that rebuilds its cards there reads the
        // new status.
        phrase->collectStatus = collected ? 0 : 1;
        if (changed)
            changed();
        core::showToast(collected ? kCancelDoneText : kCollectDoneText);
        // Called after a cancel, never after a collect. Missing numbers become 0 here, though the
        // request sent them as empty strings: book 5 without an order number gives bookId 5 and
        // orderNum 0.
        if (collected && cancelDone)
            cancelDone(QVariantMap{{QStringLiteral("bookId"), bookId.value_or(0)},
                                   {QStringLiteral("orderNum"), order.value_or(0)}});
    });
}

// ---- sentence-pattern card ----

SentenceCard::SentenceCard(SentenceList *sentence, std::optional<qint64> bookId, std::optional<qint64> orderNum,
                           std::function<void()> onCollectChanged, CancelDone onCancelDone, const QColor &background,
                           bool shadow, QWidget *parent)
    : TapBox(BoxStyle{}, parent), m_sentence(sentence), m_bookId(bookId), m_orderNum(orderNum),
      m_onCollectChanged(std::move(onCollectChanged)), m_onCancelDone(std::move(onCancelDone)), m_shadow(shadow)
{
    setObjectName(QStringLiteral("sentenceCard"));
    setBoxStyle(BoxStyle{background, {}, false, {}, 1, SizeExtension::dr(12, 12)});
    auto *column = new QVBoxLayout(this);
    const int pad = px(SizeExtension::dr(14, 14));
    // The bottom margin grows by the strip that paintEvent keeps free for the shadow. With sizes
    // of 14 and 4 it is 18, which leaves 14 inside the painted card. Both places must use the same
    // size.
    const int shadowRoom = shadow ? px(SizeExtension::dr(4, 4)) : 0;
    column->setContentsMargins(pad, pad, pad, pad + shadowRoom);
    column->setSpacing(px(SizeExtension::dr(6, 6)));

    auto *first = new QHBoxLayout;
    auto *pattern = plainLabel(sentence->patternSenEn.value_or(QString()),
                               englishFont(SizeExtension::dr(16, 17), QFont::Bold), kDark, this, true);
    pattern->setObjectName(QStringLiteral("patternEnglish"));
    first->addWidget(pattern, 1);
    m_collect = new CollectButton(sentence->collectStatus.value_or(0) == 1, this);
    first->addWidget(m_collect, 0, Qt::AlignTop);
    connect(m_collect, &TapBox::clicked, this, [this]() { toggleCollect(); });
    column->addLayout(first);
    column->addWidget(plainLabel(sentence->patternSenCn.value_or(QString()), core::widgetFont(SizeExtension::dr(14, 15)),
                                 kGrey, this, true));

    // This box is never made tappable and serves as a tinted background. It is added even when the
    // pattern has no hint text, and then shows the title alone.
    auto *hint = new TapBox(BoxStyle{kSelectedFill, {}, false, {}, 1, SizeExtension::dr(8, 8)}, this);
    hint->setObjectName(QStringLiteral("patternHint"));
    auto *hintRow = new QHBoxLayout(hint);
    const int hintPad = px(SizeExtension::dr(8, 8));
    hintRow->setContentsMargins(hintPad, hintPad, hintPad, hintPad);
    hintRow->setSpacing(px(SizeExtension::dr(4, 4)));
    const double side = SizeExtension::dr(16, 16);
    hintRow->addWidget(new core::AssetIconView(kHintIcon, QSizeF(side, side), hint), 0, Qt::AlignTop);
    auto *hintText = plainLabel(QStringLiteral("点拨：") + sentence->enlightenment.value_or(QString()),
                                core::widgetFont(SizeExtension::dr(13, 14)), kDark, hint, true);
    hintText->setObjectName(QStringLiteral("patternHintText"));
    hintRow->addWidget(hintText, 1);
    column->addWidget(hint);

    // Both languages must be present, which also makes the dereferences below valid. The test is
    // for presence, not content, so an empty string still counts.
    const bool hasOrg = sentence->orgSenEn && sentence->orgSenCn;
    const bool hasEx = sentence->exSenEn && sentence->exSenCn;
    if (hasOrg)
        column->addWidget(
            buildSection(kOrgSenIcon, QStringLiteral("原句："), *sentence->orgSenEn, *sentence->orgSenCn, this));
    // The gap separates the two sections, so it is added when both are there.
    if (hasOrg && hasEx)
        column->addSpacing(px(SizeExtension::dr(4, 4)));
    if (hasEx)
        column->addWidget(buildSection(kExSenIcon, QStringLiteral("例句："), *sentence->exSenEn, *sentence->exSenCn, this));
}

core::Future<void> SentenceCard::toggleCollect()
{
    const bool collected = m_sentence->collectStatus.value_or(0) == 1;
    // Cancelling prefers the card's number (a collection record's); collecting uses the pattern's.
    std::optional<qint64> order = m_sentence->orderNum ? std::optional<qint64>(*m_sentence->orderNum) : std::nullopt;
    // If the pattern has number 7 and the card 3, collecting sends 7 and cancelling sends 3;
    // without a card number, cancelling sends 7 too. The chosen number is also part of the running
    // key, so a caller of isCollectRequestRunning has to pass the same one.
    if (collected && m_orderNum)
        order = m_orderNum;
    // As in PhraseCard, the lambda works on copies so that it does not need the card.
    SentenceList *sentence = m_sentence;
    const auto bookId = m_bookId;
    auto changed = m_onCollectChanged;
    auto cancelDone = m_onCancelDone;
    return runCollect(this, CollectAction{false, !collected, bookId, order}, [=]() {
        sentence->collectStatus = collected ? 0 : 1;
        if (changed)
            changed();
        core::showToast(collected ? kCancelDoneText : kCollectDoneText);
        if (collected && cancelDone)
            cancelDone(QVariantMap{{QStringLiteral("bookId"), bookId.value_or(0)},
                                   {QStringLiteral("orderNum"), order.value_or(0)}});
    });
}

// With a shadow the card paints its own body and takes nothing but the fill from the box style; a
// border, gradient or opacity set there has no effect. Without one, TapBox does the painting.
void SentenceCard::paintEvent(QPaintEvent *event)
{
    if (m_shadow) {
        // A soft shadow 2 units down: a few widening translucent outlines under the card.
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const qreal radius = SizeExtension::dr(12, 12);
        // The body is smaller than the widget to leave room for the shadow. The widest outline (i
        // = 4) reaches 2 past each side, up to the widget's edge, and 2 + 2 = 4 below, which fills
        // the bottom strip when that is 4 high.
        const QRectF card = QRectF(rect()).adjusted(2, 0, -2, -SizeExtension::dr(4, 4));
        for (int i = 4; i >= 1; --i) {
            QPainterPath path;
            path.addRoundedRect(card.adjusted(-i / 2.0, i / 2.0, i / 2.0, 2 + i / 2.0), radius + i, radius + i);
            // Each layer has an alpha of just 6 out of 255. They overlap near the card and thin
            // out towards the edge, which gives the fade.
            painter.fillPath(path, QColor(0x1B, 0x26, 0x4A, 6));
        }
        QPainterPath body;
        body.addRoundedRect(card, radius, radius);
        // The body is painted last and covers the part of the shadow layers that lies beneath it.
        painter.fillPath(body, boxStyle().fill.value_or(Qt::white));
        return;
    }
    TapBox::paintEvent(event);
}

} // namespace article
