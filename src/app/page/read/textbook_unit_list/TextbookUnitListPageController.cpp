#include "page/read/textbook_unit_list/TextbookUnitListPageController.h"

#include "common/repository/api/ApiRequest.h"
#include "page/read/textbook_reading/TextbookReadingPageRoute.h"
#include "widget/dialog/PlatformDialog.h"

#include <QWidget>

namespace textbook {

QString disclaimerPlainText(const QString &richText)
{
    QStringList lines = richText.split(QStringLiteral("<br/>"));
    if (lines.size() > kMaxDisclaimerLines)
        lines = lines.mid(0, kMaxDisclaimerLines);
    return lines.join(QLatin1Char('\n'));
}

qint64 argumentNumber(const QVariant &value)
{
    bool ok = false;
    const qint64 number = value.typeId() == QMetaType::QString ? value.toString().trimmed().toLongLong(&ok)
                                                               : value.toLongLong(&ok);
    return ok ? number : -1;
}

TextbookUnitListPageController::TextbookUnitListPageController(QVariantMap arguments, QObject *parent)
    : BaseController(parent), m_arguments(std::move(arguments))
{
}

qint64 TextbookUnitListPageController::bookId() const
{
    return argumentNumber(m_arguments.value(QStringLiteral("bookId")));
}

core::Future<void> TextbookUnitListPageController::loadData()
{
    showLoading();
    return api()
        .loadHomeTextBook()
        .then(this,
              [this](const TextBookHomeData &home) {
                  homeTextbook = home;
                  return net::ReadApi::instance().getBookUnitInfo(bookId());
              })
        .then(this, [this](const TextbookBookUnitInfo &info) {
            unitInfo = info;
            // An empty unit list is shown inside the content, never as the empty state.
            showSuccess();
        });
}

core::Future<void> TextbookUnitListPageController::showWarningDialog()
{
    // One dialog per tap: the guard rises at the tap, so a second tap while the text is still
    // on its way asks for it no second time; it comes down when the dialog closes or the text
    // could not be had.
    if (m_dialogOpen)
        return core::Future<void>::resolved();
    m_dialogOpen = true;
    core::Future<void> fetched = core::Future<void>::resolved();
    if (!m_disclaimerText) {
        fetched = api().getBookDisclaimerData().then(this, [this](const QString &text) { m_disclaimerText = text; });
    }
    return fetched
        .then(this,
              [this]() -> core::Future<void> {
                  if (!m_presenter)
                      return core::Future<void>::resolved();
                  return m_presenter(m_disclaimerText.value_or(QString())).toVoid();
              })
        .finally(this, [this]() { m_dialogOpen = false; });
}

void TextbookUnitListPageController::openUnit(const TextbookBookUnitItem &unit)
{
    if (!core::PlatformDialog::checkLogin(nullptr))
        return;
    TextbookReadingPageRoute::toPage(bookId(), unit);
}

} // namespace textbook
