/*
 * Builds and shows a small dialog that offers the address of an exported PDF. Its upper button
 * copies the address to the clipboard, the lower one only reports that the client has to be
 * installed; both show a toast and then close the dialog. The building is split from the showing,
 * so the dialog widget can also be had without a route.
 */
#include "page/article/article_read_tab/pdf/ShareFileDialog.h"

#include "core/extension/SizeExtension.h"
#include "core/utils/Toast.h"
#include "page/article/article_read_tab/ArticleWidgets.h"
#include "widget/AssetPainter.h"
#include "widget/dialog/DialogRoute.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

#include <cmath>

namespace article {

using core::SizeExtension;

namespace {
int px(double value)
{
    return int(std::lround(value));
}
} // namespace

QWidget *buildShareFileDialog(const QString &url)
{
    BoxStyle style;
    style.fill = QColor(Qt::white);
    style.radius = SizeExtension::r(12);
    auto *dialog = new TapBox(style);
    dialog->setObjectName(QStringLiteral("shareFileDialog"));
    dialog->setFixedSize(px(SizeExtension::r(200)), px(SizeExtension::r(200)));
    auto *column = new QVBoxLayout(dialog);
    const int pad = px(SizeExtension::r(16));
    column->setContentsMargins(pad, pad, pad, pad);

    auto *field = new QLineEdit(url, dialog);
    field->setObjectName(QStringLiteral("shareUrl"));
    field->setReadOnly(true);
    // Puts a long address in view from its beginning; otherwise the field would show its end.
    field->setCursorPosition(0);
    field->setFont(core::widgetFont(SizeExtension::r(12)));
    // The style sheet is given whole pixels: %1 is the corner radius and %2 the padding, both
    // scaled from 6.
    field->setStyleSheet(QStringLiteral("QLineEdit { background: #F2F3F5; border: none; border-radius: %1px; padding: %2px; }")
                             .arg(px(SizeExtension::r(6)))
                             .arg(px(SizeExtension::r(6))));
    // Four equal stretches, around the field and below each button, split the spare height. At a
    // scale of 1, 200 - 2 * 16 padding - 2 * 36 buttons leaves 96 for the field, the spacing and
    // these stretches.
    column->addStretch();
    column->addWidget(field);
    column->addStretch();

    // The border is optional because the filled copy button passes none, while the white share
    // button needs one to stand out from the white dialog.
    const auto button = [&](const QString &name, const QString &text, const QColor &fill, const QColor &color,
                            std::optional<QColor> border) {
        BoxStyle buttonStyle;
        buttonStyle.fill = fill;
        buttonStyle.border = border;
        buttonStyle.radius = -1;
        auto *box = new TapBox(buttonStyle, dialog);
        box->setObjectName(name);
        box->setTappable(true);
        box->setFixedHeight(px(SizeExtension::r(36)));
        auto *row = new QHBoxLayout(box);
        row->setContentsMargins(0, 0, 0, 0);
        auto *label = plainLabel(text, core::widgetFont(SizeExtension::r(14), QFont::Medium), color, box);
        label->setAlignment(Qt::AlignCenter);
        row->addWidget(label);
        return box;
    };
    auto *copy = button(QStringLiteral("copyLink"), QStringLiteral("复制链接"), QColor(0x05, 0x9F, 0xFF), Qt::white, std::nullopt);
    QPointer<QWidget> guard(dialog);
    // The URL is captured by value, as the reference parameter is gone by the time of the click.
    // The guard skips the closing if the dialog no longer exists.
    QObject::connect(copy, &TapBox::clicked, dialog, [guard, url]() {
        QGuiApplication::clipboard()->setText(url);
        core::showToast(kLinkCopiedText);
        if (guard)
            core::closeDialog(guard);
    });
    column->addWidget(copy);
    column->addStretch();
    auto *share = button(QStringLiteral("shareWeChat"), QStringLiteral("分享到微信"), Qt::white, QColor(0x99, 0x99, 0x99),
                         QColor(0xE5, 0xE5, 0xE5));
    // Nothing is sent from here and the URL is not even captured: a click leads to the message and
    // the closing.
    QObject::connect(share, &TapBox::clicked, dialog, [guard]() {
        core::showToast(kInstallWeChatText);
        if (guard)
            core::closeDialog(guard);
    });
    column->addWidget(share);
    column->addStretch();
    return dialog;
}

void showShareFileDialog(QWidget *context, const QString &url)
{
    core::showDialog(context, buildShareFileDialog(url));
}

} // namespace article
