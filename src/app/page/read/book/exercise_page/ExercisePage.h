#pragma once

// Filled in when the book practice pages arrive.

#include "common/repository/model/CatalogueDetailData.h"
#include "core/async/Future.h"
#include "core/base/PlaceholderPages.h"

#include <QVariant>

namespace reader {

// The exercise kind, in index order.
enum class ExercisePageType { onlineDictation, wordToSpace, offlineDictation, inputWordsToSpace };

// The page title of each kind (the practice menu's label that opens it).
QString exercisePageTitle(ExercisePageType type);
// "ExercisePageType.wordToSpace".
QString enumText(ExercisePageType type);

// The sentence exercises of one chapter, starting at a sentence.
class ExercisePage : public core::PlaceholderWidget {
    Q_OBJECT
public:
    using CatalogueDetailData = model::catalogue_detail_data::CatalogueDetailData;

    ExercisePage(CatalogueDetailData catalogueDetailData, ExercisePageType type, int startIndex, QWidget *parent = nullptr);

    // Pushes the page; settles when it has closed.
    static core::Future<QVariant> push(QWidget *context, const CatalogueDetailData &catalogueDetailData,
                                       ExercisePageType type, int startIndex);

    ExercisePageType type() const { return m_type; }
    int startIndex() const { return m_startIndex; }
    const CatalogueDetailData &catalogueDetailData() const { return m_chapter; }

private:
    CatalogueDetailData m_chapter;
    ExercisePageType m_type;
    int m_startIndex;
};

} // namespace reader
