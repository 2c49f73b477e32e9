#pragma once

// How the article lists open pages: by route name on the root navigator, and the article
// reader for one listed article after the login check. Free of widget headers, so the list
// controllers use it directly; the context is the widget the learner tapped (for the login
// prompt).

#include "common/repository/model/SwBookListByTime.h"
#include "core/async/Future.h"

#include <QString>
#include <QVariant>

#include <optional>

class QWidget;

namespace browse {

inline const QString kPastExamParam = QStringLiteral("past_exam");

// Opens the named route on the root navigator; settles when that page has closed (at once
// with nothing when there is no navigator).
core::Future<QVariant> openNamedRoute(const QString &name, const QVariant &arguments = {});

// Closes the page that holds `context` (back one route).
void closePage(QWidget *context);

// The reader's arguments for an article: {"bookId"} plus "extraParam" when given. Nothing
// for an article without an id: it cannot be opened (another article would show).
std::optional<QVariantMap> articleReaderArguments(const model::sw_book_list_by_time::BookInfoList &article,
                                                  const std::optional<QString> &extraParam = std::nullopt);

// The login check (with its prompt), then the reader on the article. Settles with true when
// the reader was opened and has closed again, with false at once when nothing was opened.
core::Future<bool> openArticleReader(QWidget *context, const model::sw_book_list_by_time::BookInfoList &article,
                                     const std::optional<QString> &extraParam = std::nullopt);

} // namespace browse
