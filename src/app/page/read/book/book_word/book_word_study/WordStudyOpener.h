#pragma once

// Opens the word-study page for one word of a chapter's list; settles when it has closed.

#include "core/async/Future.h"

#include <QVariant>

class QWidget;

namespace reader {

core::Future<QVariant> openWordStudy(QWidget *context, qint64 wordsBasicId, const QString &wordName);

} // namespace reader
