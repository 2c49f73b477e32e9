// Not a test of its own: tst_layout_check runs it to see that the asset guard fails a test
// function that asks for a missing picture and checks nothing else.
#include "widget/AssetIconView.h"

#include <QTest>

class MissingAssetProbe : public QObject {
    Q_OBJECT
private slots:
    void asksForAMissingPicture()
    {
        core::AssetIconView cover(QStringLiteral("assets/images/no_such_cover.png"), QSizeF(40, 40));
        cover.grab();
    }
    void asksForAShippedPicture()
    {
        core::AssetIconView back(QStringLiteral("assets/svg/back.svg"), QSizeF(24, 24));
        QVERIFY(!back.grab().isNull());
    }
};

QTEST_MAIN(MissingAssetProbe)
#include "missing_asset_probe.moc"
