/*
 * Checks how HomeDataInfo and BannerInfo are read from JSON and written back. The edge case table
 * runs through decodeOutcome, which gives either the bean's JSON text or "fail:" with the path of
 * the offending field, so one string comparison covers both results. The other tests cover a full
 * round trip, a block built in code, and the banner list reader.
 */
#include "BeanTestSupport.h"
#include "common/repository/model/BannerInfo.h"
#include "common/repository/model/HomeDataInfo.h"

#include <QTest>

using model::Json;
using model::banner_info::BannerInfo;
using model::home_data_info::HomeDataInfo;
using model::home_data_info::HomeKindList;
using testsupport::decodeOutcome;
using testsupport::jsonText;
using testsupport::parseJson;

class ReadingHomeBeansTest : public QObject
{
    Q_OBJECT
private slots:
    void homeEdgeCases_data();
    void homeEdgeCases();
    void homeRoundTrip();
    void bannerListKeepsOrder();
};

void ReadingHomeBeansTest::homeEdgeCases_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");

    // An absent list and a null one both leave the field unset, and an unset list is omitted on
    // output; an empty array is a value of its own and must survive.
    QTest::newRow("no blocks gives no block list") << "{}" << "{}";
    QTest::newRow("null blocks give no block list") << R"({"homeKindList":null})" << "{}";
    QTest::newRow("empty blocks stay an empty list") << R"({"homeKindList":[]})" << R"({"homeKindList":[]})";
    // Missing scalar fields come back as explicit nulls, while the missing bookInfoList is left
    // out altogether.
    QTest::newRow("block of type 2 is still read")
        << R"({"homeKindList":[{"type":2}]})"
        << R"({"homeKindList":[{"bookId":null,"bookType":null,"kindId":null,"kindName":null,"orderNum":null,)"
           R"("type":2,"logoUrl":null}]})";
    QTest::newRow("block type as text fails") << R"({"homeKindList":[{"type":"1"}]})" << "fail:homeKindList[0].type";
    // A real is not rounded to an integer id, and one bad entry fails the whole home; the path
    // carries both indexes.
    QTest::newRow("entry id as real fails the home")
        << R"({"homeKindList":[{"bookInfoList":[{"dataId":1.5}]}]})"
        << "fail:homeKindList[0].bookInfoList[0].dataId";
    QTest::newRow("category given as text fails") << R"({"allKindList":["科技"]})" << "fail:allKindList[0]";
}

void ReadingHomeBeansTest::homeEdgeCases()
{
    QFETCH(QString, input);
    QFETCH(QString, expected);
    QCOMPARE(decodeOutcome<HomeDataInfo>(input), expected);
}

void ReadingHomeBeansTest::homeRoundTrip()
{
    const QString home = QStringLiteral(
        R"({"allKindList":[{"kindId":1,"kindImage":"k.png","kindName":"绘本"}],)"
        R"("homeKindList":[{"bookId":5,"bookInfoList":[{"createTime":"2024-05-01","dataId":9,"dataImage":"d.png",)"
        R"("kindId":1,"orderNum":1,"secondTitle":"副","title":"主"}],"bookType":1,"kindId":1,"kindName":"热门",)"
        R"("orderNum":2,"type":1,"logoUrl":"l.png"}]})");
    // The comparison is on text, so the literal must list its keys in the order toJson writes
    // them, for example logoUrl after type.
    QCOMPARE(testsupport::roundTrip<HomeDataInfo>(home), home);

    // A page's own block title: everything but the title null, and no entry list.
    HomeKindList title;
    title.kindName = QStringLiteral("课内阅读");
    QCOMPARE(jsonText(title.toJson()),
             R"({"bookId":null,"bookType":null,"kindId":null,"kindName":"课内阅读","orderNum":null,"type":null,)"
             R"("logoUrl":null})");
}

void ReadingHomeBeansTest::bannerListKeepsOrder()
{
    const Json answer = parseJson(
        R"([{"bannerImg":"a","type":1,"jumpUrl":"https://x"},{"bannerImg":"b","type":2,"bookId":4},)"
        R"({"bannerImg":"c","type":3}])");
    const std::vector<BannerInfo> banners = model::listFromJson<BannerInfo>(answer);
    QCOMPARE(banners.size(), std::size_t(3));
    QCOMPARE(banners[0].bannerImg, QStringLiteral("a"));
    QCOMPARE(banners[1].bookId, model::Int(4));
    QCOMPARE(banners[2].type, model::Int(3));
    QCOMPARE(jsonText(banners[1].toJson()), R"({"bannerImg":"b","bookId":4,"jumpUrl":null,"type":2})");

    QVERIFY(model::listFromJson<BannerInfo>(Json::array()).empty());
    // A list is read whole or not at all: the number 1 among the elements throws, and so does an
    // object where the array should be.
    QVERIFY_THROWS_EXCEPTION(model::BeanError, model::listFromJson<BannerInfo>(parseJson(R"([{},1])")));
    QVERIFY_THROWS_EXCEPTION(model::BeanError, model::listFromJson<BannerInfo>(parseJson("{}")));
}

QTEST_MAIN(ReadingHomeBeansTest)
#include "tst_reading_home_beans.moc"
