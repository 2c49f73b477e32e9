#pragma once

// Sending a new nickname, without widgets: the dialog calls it and closes on true.

#include "core/async/Future.h"

#include <QString>

namespace usercenter {

inline const QString kEditNameTitle = QStringLiteral("修改名称");
inline const QString kEditNameHint = QStringLiteral("请输入名称");
inline const QString kEditNameDone = QStringLiteral("操作成功");
inline constexpr int kMaxNickNameLength = 15;

// An empty name is refused with "请输入名称"; anything else is sent exactly as typed. True
// once the server has taken it ("操作成功" shown, the user refresh started); false when
// refused or failed (the server client has already shown its error).
core::Future<bool> submitNickName(const QString &name);

} // namespace usercenter
