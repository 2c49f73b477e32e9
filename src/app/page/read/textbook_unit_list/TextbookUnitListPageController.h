#pragma once

// The unit list of a textbook: the learner's chosen textbook for the header, the units of the
// "bookId" argument, the disclaimer held after its first fetch, and opening a unit.

#include "common/repository/api/ReadApi.h"
#include "common/repository/model/TextBookHomeData.h"
#include "core/base/BaseController.h"
#include "core/base/Observable.h"

#include <QVariantMap>

#include <functional>
#include <optional>

namespace textbook {

using model::text_book_home_data::TextBookHomeData;
using model::textbook_book_unit_info::TextbookBookUnitInfo;
using model::textbook_book_unit_info::TextbookBookUnitItem;

// The disclaimer text as the dialog shows it: plain text in which only "<br/>" breaks a line,
// at most kMaxDisclaimerLines lines.
inline constexpr int kMaxDisclaimerLines = 1000;
QString disclaimerPlainText(const QString &richText);

// A route argument read as a whole number: an integer, or a text holding one; -1 otherwise.
qint64 argumentNumber(const QVariant &value);

class TextbookUnitListPageController : public core::BaseController {
    Q_OBJECT
public:
    // Shows the disclaimer; the future settles when the dialog has closed.
    using WarningPresenter = std::function<core::Future<QVariant>(const QString &text)>;

    explicit TextbookUnitListPageController(QVariantMap arguments, QObject *parent = nullptr);

    qint64 bookId() const;
    core::Observable<std::optional<TextBookHomeData>> homeTextbook;
    core::Observable<std::optional<TextbookBookUnitInfo>> unitInfo;
    std::optional<QString> disclaimerText() const { return m_disclaimerText; }
    bool isDialogOpen() const { return m_dialogOpen; }

    // Fetches the disclaimer when none is held yet, then shows it unless it is shown already.
    // A failed fetch shows nothing and keeps nothing, so the next call fetches again.
    core::Future<void> showWarningDialog();
    void setWarningPresenter(WarningPresenter presenter) { m_presenter = std::move(presenter); }

    // Opens the reading page of `unit` once a learner is logged in (otherwise offers the login).
    void openUnit(const TextbookBookUnitItem &unit);

protected:
    core::Future<void> loadData() override;

private:
    QVariantMap m_arguments;
    std::optional<QString> m_disclaimerText;
    bool m_dialogOpen = false;
    WarningPresenter m_presenter;
};

} // namespace textbook
