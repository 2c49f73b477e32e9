#pragma once

// Content that screenshot fixtures carry so a broken-looking screen cannot pass: texts at the
// length a learner meets at worst, and real pictures (small PNGs drawn here) that the fake
// server hands out where the app shows a cover, an avatar or an icon.

#include "PngBytes.h"
#include "FakeHttpServer.h"
#include "ShotStill.h"

#include "widget/CustomNetworkImage.h"

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QTest>

namespace testsupport {

inline const QString kLongWord = QStringLiteral("internationalization");
inline const QString kLongPhrase = QStringLiteral("take something into consideration");
// Forty characters: a textbook or article title as the server sends its longest ones.
inline const QString kLongChineseTitle =
    QStringLiteral("国际音标与自然拼读系统训练课程第一季全部四十八个音标精讲合集与配套练习册上下两卷");
inline const QString kLongOption = QStringLiteral("n. 国际化；使适应多种语言和地区的过程（软件开发中常用）");
inline const QString kLongName = QStringLiteral("欧阳小明同学Alexander的单词本");

// A small picture: a `colour` ground with two lighter blocks, so a cover that is drawn shows
// that it is one (a plain fill could be the widget's own background).
inline QByteArray fixturePng(QColor colour, QSize size = QSize(120, 120))
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QPainter painter(&image);
    painter.fillRect(QRect(size.width() / 8, size.height() / 6, size.width() / 3, size.height() * 2 / 3),
                     colour.lighter(160));
    painter.fillRect(QRect(size.width() / 2, size.height() / 3, size.width() * 3 / 8, size.height() / 3),
                     colour.darker(140));
    painter.end();
    return testsupport::pngBytes(image);
}

// Has `server` hand out a fixture picture at `path` and returns its address.
inline QString servePicture(FakeHttpServer &server, const QString &path, QColor colour, QSize size = QSize(120, 120))
{
    server.route(path, FakeReply::withStatus(200, fixturePng(colour, size), "image/png"));
    return server.url(path).toString();
}

// Waits until every picture shown under `root` has arrived and faded in; false when one
// failed or is still loading at the end (so a screenshot would show a failure view). A row
// whose queued show has not run yet is looked at once it has (ShotStill.h).
inline bool waitForPictures(QWidget *root, int timeoutMs = 5000)
{
    return waitUntilSteady([root]() { return picturesSettled(root); }, timeoutMs) && picturesSettled(root, true);
}

} // namespace testsupport
