/*
 * Maps stored font numbers to enum values and carries out two server requests of the article
 * screen: collecting the article and exporting it as a PDF. The PDF options are flags kept
 * consistent by the toggles; exportPdf checks them, turns them into a request body and leaves the
 * address in pdfUrl. Both requests take the article's id and kind from the controller.
 */
#include "page/article/article_read_tab/ArticleTabHandlers.h"

#include "core/utils/Toast.h"
#include "widget/dialog/PlatformDialog.h"
#include "page/article/article_read_tab/ArticleReadTabController.h"

namespace article {

FontSizeEnum fontSizeOrDefault(int value)
{
    return reader::fontSizeFromValue(value).value_or(FontSizeEnum::Default);
}

FontWeightEnum fontWeightOrDefault(int weight)
{
    for (const auto &info : reader::kFontWeights)
        if (info.value == weight)
            return info.weight;
    return FontWeightEnum::Bold;
}

core::Future<void> ReadTabHandler::toggleCollect(QWidget *context)
{
    ArticleReadTabController *c = controller();
    // The login check comes last, so it does not run for a tap during a request or for a past
    // exam.
    if (m_collectBusy || c->isPastExam() || !core::PlatformDialog::checkLogin(context))
        return core::Future<void>::resolved();
    m_collectBusy = true;
    const auto &detail = c->readDetail();
    const qint64 id = detail ? detail->bookId.value_or(0) : 0;
    // Taken once, so request, stored status and notice agree: status 1 sends a cancel and becomes
    // 0; 0 or a missing status sends a collect and becomes 1. A failure leaves the status as it
    // was.
    const bool collected = detail && detail->collectStatus.value_or(0) == 1;
    auto request = collected ? c->api().cancelCollectBook(id) : c->api().collectBook(id);
    // The control is free again in the same step that shows the outcome.
    return request
        .then(c,
              [this, c, collected](bool) {
                  m_collectBusy = false;
                  if (auto *d = c->mutableReadDetail())
                      d->collectStatus = collected ? 0 : 1;
                  c->update();
                  core::showToast(collected ? QStringLiteral("已取消收藏") : QStringLiteral("已收藏"));
              })
        .onFailed(c, [this](const core::Failure &) { m_collectBusy = false; });
}

PDFTabHandler::PDFTabHandler(ArticleReadTabController *controller) : AbstractArticleReadTabHandler(controller) {}

void PDFTabHandler::toggleOriginal()
{
    includeOriginal = !includeOriginal;
    // Switching the original on again does not bring the cleared sub-options back; the handout is
    // independent of it.
    if (!includeOriginal) {
        includeCnTranslation = false;
        includeExercises = false;
        includeExercisesAnswer = false;
    }
}

void PDFTabHandler::toggleCnTranslation()
{
    if (includeOriginal)
        includeCnTranslation = !includeCnTranslation;
}

void PDFTabHandler::toggleExercises()
{
    if (includeOriginal)
        includeExercises = !includeExercises;
}

void PDFTabHandler::toggleExercisesAnswer()
{
    if (includeOriginal)
        includeExercisesAnswer = !includeExercisesAnswer;
}

void PDFTabHandler::toggleHandout()
{
    includeHandout = !includeHandout;
}

bool PDFTabHandler::hasExportContent() const
{
    // The answers alone make no document.
    return includeCnTranslation || includeExercises || includeHandout || includeOriginal;
}

nlohmann::ordered_json PDFTabHandler::requestBody() const
{
    // On is 1 and off is 2, never 0: the initial choices give 1 for includeOriginal and 2 for the
    // other four.
    const auto flag = [](bool on) { return on ? 1 : 2; };
    nlohmann::ordered_json body = nlohmann::ordered_json::object();
    body["includeCnTranslation"] = flag(includeCnTranslation);
    body["includeExercises"] = flag(includeExercises);
    body["includeHandout"] = flag(includeHandout);
    body["includeOriginal"] = flag(includeOriginal);
    // The id's key must fit the endpoint, which exportPdf picks by the same isPastExam() test.
    body[controller()->isPastExam() ? "realExamId" : "swBookId"] = controller()->bookId();
    body["includeExercisesAnswer"] = flag(includeExercisesAnswer);
    return body;
}

core::Future<std::optional<QString>> PDFTabHandler::exportPdf()
{
    using Result = std::optional<QString>;
    if (!hasExportContent()) {
        core::showToast(kChooseExportContentText);
        return core::Future<Result>::resolved(Result());
    }
    // Cleared before the request, so a failure leaves no address from an earlier export.
    pdfUrl.clear();
    const auto body = requestBody();
    auto request = controller()->isPastExam() ? m_api.realExamPdfUrl(body) : m_api.swBookPdfUrl(body);
    return request
        .then(controller(),
              [this](const QString &url) -> Result {
                  pdfUrl = url;
                  if (url.isEmpty())
                      return Result();
                  return url;
              })
        .recover(controller(), [this](const core::Failure &) {
            // A failure becomes an empty result, so callers get an answer either way; the
            // preview's busy flag is released here too.
            previewLoading = false;
            return Result();
        });
}

} // namespace article
