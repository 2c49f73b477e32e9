/*
 * Builds the row of shortcut tips, each a caption over its key caps, and a short-lived text tip.
 * The row holds no state that is patched in place: a change of dark mode, keyboard choice, screen
 * scale or bottom inset leads to one function that discards the row and makes it again from
 * current values. The text tip runs on a timer that does not depend on its widget.
 */
#include "KeyboardQuickKeyTips.h"

#include "common/audio/TimerSource.h"
#include "core/device/ScreenAdaptation.h"
#include "core/extension/SizeExtension.h"
#include "page/read/book/exercise_page/helpers/BaseWordHelper.h"
#include "widget/AssetPainter.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace reader {

using core::SizeExtension;

// Colours and sizes are fixed here at construction, so a theme or scale change needs a new widget.
QuickTipsWidget::QuickTipsWidget(bool dark, const QString &label, const QStringList &keys, QWidget *parent)
    : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(int(SizeExtension::h(3)));
    auto *title = new QLabel(label);
    title->setFont(core::widgetFont(SizeExtension::r(12), QFont::Normal, true));
    title->setStyleSheet(QStringLiteral("color:%1").arg(dark ? QStringLiteral("white") : QStringLiteral("black")));
    title->setAlignment(Qt::AlignCenter);
    column->addWidget(title);
    auto *row = new QHBoxLayout;
    row->setSpacing(int(SizeExtension::w(3)));
    // This stretch and the one after the loop share the spare width, which keeps the caps centred
    // under the caption.
    row->addStretch();
    for (const QString &key : keys) {
        auto *cap = new QLabel(key);
        cap->setFont(core::widgetFont(SizeExtension::r(12), QFont::Normal, true));
        cap->setStyleSheet(QStringLiteral("color:#999999;background:%1;border-radius:%2px;padding:1px 4px")
                               .arg(dark ? QStringLiteral("#111111") : QStringLiteral("#F5F5F7"))
                               .arg(int(SizeExtension::r(5))));
        row->addWidget(cap);
    }
    row->addStretch();
    column->addLayout(row);
}

KeyboardQuickKeyTips::KeyboardQuickKeyTips(BaseWordHelper *helper, QWidget *parent) : QWidget(parent), m_helper(helper)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The layout has to be installed by now, because rebuild() adds the row through layout().
    rebuild();
    if (helper) {
        helper->darkMode.watch(this, [this] { rebuild(); });
        helper->useSystemKeyboard.watch(this, [this] { rebuild(); });
    }
    // The chips' fonts and gaps are in design units of the layout they were made for.
    connect(&core::ScreenAdaptation::instance(), &core::ScreenAdaptation::changed, this, [this]() { rebuild(); });
}

// isHidden() reads the row's own flag, so the answer does not depend on whether a parent is on
// screen yet.
bool KeyboardQuickKeyTips::chipsShown() const { return m_row && !m_row->isHidden(); }

void KeyboardQuickKeyTips::didChangeMetrics(double bottomInset)
{
    // The comparison is strict: an inset of 150 still counts as keyboard down, 151 as up.
    m_keyboardUp = bottomInset > 150;
    rebuild();
}

void KeyboardQuickKeyTips::rebuild()
{
    // Deleting the old row also takes it out of the layout, so rows do not pile up.
    delete m_row;
    m_row = new QWidget;
    auto *row = new QHBoxLayout(m_row);
    row->setContentsMargins(0, int(SizeExtension::h(6)), 0, int(SizeExtension::h(6)));
    row->setSpacing(int(SizeExtension::w(5)));
    const bool dark = m_helper && m_helper->darkMode();
    row->addStretch();
    const QList<QPair<QString, QStringList>> tips{
        {QStringLiteral("再听一遍"), {QStringLiteral("Ctrl"), QStringLiteral("J")}},
        {QStringLiteral("上一句"), {QStringLiteral("Ctrl"), QStringLiteral("K")}},
        {QStringLiteral("提交"), {QStringLiteral("Enter")}},
        {QStringLiteral("下一句"), {QStringLiteral("Ctrl"), QStringLiteral("L")}},
        {QStringLiteral("提示"), {QStringLiteral("Ctrl"), QStringLiteral("U")}},
    };
    for (const auto &tip : tips)
        row->addWidget(new QuickTipsWidget(dark, tip.first, tip.second));
    row->addStretch();
    layout()->addWidget(m_row);
    // Set only after addWidget() has given the row a parent; showing it earlier would open it as a
    // separate window. Without a helper it stays hidden.
    m_row->setVisible(!m_keyboardUp && m_helper && m_helper->useSystemKeyboard());
}

WordTipsWidget::WordTipsWidget(const QString &text, std::function<void()> onTimeUp, QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *label = new QLabel(text);
    label->setAlignment(Qt::AlignCenter);
    label->setFont(core::widgetFont(SizeExtension::r(20), QFont::Normal, true));
    label->setStyleSheet(QStringLiteral("color:rgba(255,152,0,128)"));
    layout->addWidget(label);
    // Called even when the view has gone by then: the callback only clears a flag.
    auto *keeper = new QObject(QCoreApplication::instance());
    // The countdown starts at construction, not when the tip is first shown.
    media::TimerSource::system().singleShot(keeper, std::chrono::milliseconds(kShowMs), [keeper, onTimeUp]() {
        if (onTimeUp)
            onTimeUp();
        // Frees the keeper once it has fired; otherwise each tip would leave one behind until the
        // application ends.
        keeper->deleteLater();
    });
}

} // namespace reader
