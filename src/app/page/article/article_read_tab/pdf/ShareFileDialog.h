#pragma once

// The share dialog of an exported PDF: its address in a read-only field, "复制链接" and
// "分享到微信". The desktop has no WeChat client, so sharing takes the not-installed path.

#include <QString>

class QWidget;

namespace article {

inline const QString kLinkCopiedText = QStringLiteral("链接已复制");
inline const QString kInstallWeChatText = QStringLiteral("请先安装微信客户端");

QWidget *buildShareFileDialog(const QString &url);
// Shows the dialog over `context`'s root navigator.
void showShareFileDialog(QWidget *context, const QString &url);

} // namespace article
