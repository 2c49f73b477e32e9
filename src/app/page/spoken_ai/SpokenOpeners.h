#pragma once

// What the AI home and the scene-book practice open: the chat page, the practice page, the
// PDF viewer and word study. The chat page opens by its route; the other three need widgets,
// so the widget layer installs them (installSpokenPageOpeners) and tests put their own.

#include "common/repository/model/ai_chat/SceneIndexListV2.h"
#include "core/async/Future.h"

#include <QObject>
#include <QString>
#include <QVariant>

#include <functional>
#include <vector>

class QWidget;

namespace spoken {

struct AiChatPageArguments;

struct SpokenOpeners {
    using SceneBooks = std::vector<model::scene_index_list_v2::SceneBookInfo>;

    std::function<void(const AiChatPageArguments &)> chat;
    std::function<void(QWidget *context, const SceneBooks &books, int index)> practice;
    std::function<void(QWidget *context, const QString &pdfUrl)> pdf;
    // Settles when the word-study page has closed.
    std::function<core::Future<void>(QWidget *context, qint64 wordsBasicId, const QString &wordName)> wordStudy;

    // The context of the openers' own asynchronous steps.
    QObject anchor;

    static SpokenOpeners &instance();
};

void openChatPage(const AiChatPageArguments &arguments);

// Whether `url` is an http or https address (sentence voices and PDFs come only from those).
bool isWebAddress(const QString &url);

} // namespace spoken
