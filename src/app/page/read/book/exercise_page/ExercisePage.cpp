#include "ExercisePage.h"

#include "common/navigation/RouteUtils.h"

namespace reader {

QString exercisePageTitle(ExercisePageType type)
{
    switch (type) {
    case ExercisePageType::onlineDictation: return QStringLiteral("键盘填词");
    case ExercisePageType::wordToSpace: return QStringLiteral("选词填空");
    case ExercisePageType::offlineDictation: return QStringLiteral("纸笔听写");
    case ExercisePageType::inputWordsToSpace: return QStringLiteral("在线听写");
    }
    return {};
}

QString enumText(ExercisePageType type)
{
    static const char *const names[] = {"onlineDictation", "wordToSpace", "offlineDictation", "inputWordsToSpace"};
    return QStringLiteral("ExercisePageType.") + QLatin1String(names[int(type)]);
}

ExercisePage::ExercisePage(CatalogueDetailData catalogueDetailData, ExercisePageType type, int startIndex, QWidget *parent)
    : PlaceholderWidget(exercisePageTitle(type), parent), m_chapter(std::move(catalogueDetailData)), m_type(type),
      m_startIndex(startIndex)
{
}

core::Future<QVariant> ExercisePage::push(QWidget *context, const CatalogueDetailData &catalogueDetailData,
                                          ExercisePageType type, int startIndex)
{
    return core::RouteUtils::push(context, new ExercisePage(catalogueDetailData, type, startIndex));
}

} // namespace reader
