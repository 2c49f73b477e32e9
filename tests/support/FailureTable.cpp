/*
 * Carries one failure kind through a data-driven test: a row names it, a faulty reply is built
 * from it and queued on the fake server, and a check compares the screen with it. The good answer
 * must be routed on the same path before the retry, because the queued failure serves one request.
 * The check sees the screen through the probe's callbacks.
 */
#include "FailureTable.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTest>
#include <QWidget>

namespace testsupport {

namespace {

// 31 bytes of ciphertext: not a whole number of blocks, so no key decrypts it.
const QByteArray kUndecryptableHex = QByteArray(31, '\x5a').toHex();

} // namespace

void addFailureRows()
{
    QTest::addColumn<FailureKind>("failure");
    QTest::newRow("HTTP 500") << FailureKind::http500;
    QTest::newRow("body cut off") << FailureKind::cutBody;
    QTest::newRow("malformed JSON") << FailureKind::malformedJson;
    QTest::newRow("failing code") << FailureKind::failingCode;
    QTest::newRow("cannot be decrypted") << FailureKind::undecryptable;
}

FakeReply failureReply(FailureKind kind)
{
    switch (kind) {
    case FailureKind::http500:
        return FakeReply::withStatus(500, "{\"error\":\"internal\"}", "application/json");
    case FailureKind::cutBody: {
        const QByteArray whole = R"({"code":200,"encrypt":0,"data":{"list":[1,2,3,4,5,6,7,8,9,10]},"msg":"ok"})";
        // The body has 74 bytes, so the cut comes after 37, inside the key "list".
        return FakeReply::text(whole, "application/json").cutAfter(int(whole.size() / 2));
    }
    case FailureKind::malformedJson:
        // Ends right after a key's colon, so the parser runs out of input although the reply
        // itself is complete.
        return FakeReply::text(R"({"code":200,"data":{"bookId":)", "application/json");
    case FailureKind::failingCode:
        // Here 500 is the envelope's code, not the HTTP status as in the first row.
        return FakeReply::envelope(nullptr, 500, std::nullopt, kFailingCodeMessage);
    case FailureKind::undecryptable:
        return FakeReply::envelope(nlohmann::ordered_json(kUndecryptableHex.toStdString()), 200, 2);
    }
    return FakeReply::withStatus(500);
}

void failFirstRequest(FakeHttpServer &server, const QString &path, FailureKind kind)
{
    server.enqueue(path, failureReply(kind));
}

QString shownTexts(QWidget *view)
{
    QStringList texts;
    if (!view)
        return {};
    // Visibility is judged relative to the view, so labels count even while its window is not
    // shown; clickRetry asks for real visibility instead.
    for (QLabel *label : view->findChildren<QLabel *>())
        if (label->isVisibleTo(view) && !label->text().isEmpty())
            texts.append(label->text());
    return texts.join(QLatin1Char('\n'));
}

bool clickRetry(QWidget *view)
{
    if (!view)
        return false;
    for (QAbstractButton *button : view->findChildren<QAbstractButton *>()) {
        const QString name = button->objectName();
        if ((name == QLatin1String("retryButton") || name == QLatin1String("emptyPageAction")) && button->isVisible()) {
            QTest::mouseClick(button, Qt::LeftButton);
            // Leaves at once: the click may tear the view down and make the remaining pointers in
            // the list stale.
            return true;
        }
    }
    return false;
}

void checkFailureThenRetry(FailureKind kind, const FailureLookProbe &probe)
{
    QTRY_VERIFY_WITH_TIMEOUT(probe.failureView() != nullptr, 10000);
    QWidget *view = probe.failureView();
    // Read before the retry, which may remove the view.
    const QString texts = shownTexts(view);
    QVERIFY2(!texts.isEmpty(), "the failure view says nothing");
    QVERIFY2(!probe.showsEmpty(), "a failed load shows the empty look");
    QVERIFY2(!probe.showsContent(), "a failed load shows content");
    if (kind == FailureKind::failingCode)
        QVERIFY2(texts.contains(kFailingCodeMessage), qPrintable(texts));
    if (kind == FailureKind::undecryptable)
        QVERIFY2(texts.contains(QStringLiteral("解密失败")), qPrintable(texts));
    probe.retry();
    QTRY_VERIFY_WITH_TIMEOUT(probe.showsContent(), 10000);
    // Not waited for: the failure view has to be gone by the time the content shows.
    QVERIFY(probe.failureView() == nullptr);
    QVERIFY(!probe.showsEmpty());
}

} // namespace testsupport
