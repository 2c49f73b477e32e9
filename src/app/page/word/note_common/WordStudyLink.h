#pragma once

// Opens word study from the notebook and plan word lists: pushed directly on the nearest
// navigator, kept alive while covered; the future settles when word study closes.

#include "common/repository/api/WordDetailParams.h"
#include "core/async/Future.h"

#include <QString>
#include <QVariant>

#include <functional>

class QWidget;

namespace notebook {

using WordStudyOpener = std::function<core::Future<QVariant>(QWidget *context, const QString &title,
                                                             const net::SelfWordDetailParams &params)>;

core::Future<QVariant> openSelfWordStudy(QWidget *context, const QString &title, const net::SelfWordDetailParams &params);
// Tests replace the opener (an empty one restores the application's own).
void setSelfWordStudyOpener(WordStudyOpener opener);

} // namespace notebook
