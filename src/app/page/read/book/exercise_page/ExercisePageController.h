#pragma once

// The exercise page's controller: chooses and starts the engine of the exercise kind and turns
// the sentence pager when the engine asks. The pager itself is the view's: the controller asks
// for a page (`pageRequested`) and the view reports the page it settled on (`onPageChanged`).

#include "ExercisePageType.h"
#include "common/repository/model/CatalogueDetailData.h"
#include "core/base/BaseController.h"
#include "helpers/BaseWordHelper.h"

#include <QPointer>

namespace reader {

class ExercisePageController : public core::BaseController {
    Q_OBJECT
public:
    using CatalogueDetailData = model::catalogue_detail_data::CatalogueDetailData;

    ExercisePageController(CatalogueDetailData chapter, ExercisePageType type, int startIndex, QObject *parent = nullptr);

    void onInit() override;
    void onClose() override;
    core::Future<void> loadData() override;

    const CatalogueDetailData &chapter() const { return m_chapter; }
    ExercisePageType type() const { return m_type; }
    int startIndex() const { return m_startIndex; }
    // The page the pager opens on (a negative start index counts as 0).
    int initialPage() const { return std::max(0, m_startIndex); }
    BaseWordHelper *helper() const { return m_helper; }

    // The engine's listener: turns one page in the asked direction, never past either end.
    void helperListener(WordHelperActions action, int index = 0);
    // The pager settled on `page`: the engine follows.
    void onPageChanged(int page);

    // The settings sheet's rows for this kind: auto-next, dark mode, pictures, interval, repeats.
    struct SheetRows {
        bool autoPlayNext, darkMode, images, interval, repeatTimes;
    };
    SheetRows sheetRows() const;
    // The dark-mode row changed: the page follows the stored value at once.
    void darkModeChanged();

signals:
    void pageRequested(int page);

private:
    int sentenceTotal() const;

    CatalogueDetailData m_chapter;
    ExercisePageType m_type;
    int m_startIndex;
    QPointer<BaseWordHelper> m_helper;
    int m_listenerId = 0;
};

} // namespace reader
