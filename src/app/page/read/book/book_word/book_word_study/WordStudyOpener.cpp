#include "WordStudyOpener.h"

namespace reader {

core::Future<QVariant> openWordStudy(QWidget *context, qint64 wordsBasicId, const QString &wordName)
{
    Q_UNUSED(context)
    Q_UNUSED(wordsBasicId)
    Q_UNUSED(wordName)
    return core::Future<QVariant>::resolved(QVariant());
}

} // namespace reader
