#pragma once

// Filled in when the word notebook pages arrive.

#include "core/base/PlaceholderPages.h"

namespace notebook {

class WordsBatchRemoveController : public core::PlaceholderController {
    Q_OBJECT
public:
    using PlaceholderController::PlaceholderController;
};

class WordsBatchRemoveView : public core::PlaceholderView<WordsBatchRemoveController> {
public:
    WordsBatchRemoveView() : PlaceholderView(QStringLiteral("批量移除")) {}
};

class WordsBatchRemoveRoute : public core::PlaceholderRoute<WordsBatchRemoveController, WordsBatchRemoveView> {
public:
    QString name() const override { return QStringLiteral("/words_batch_remove"); }
};

} // namespace notebook
