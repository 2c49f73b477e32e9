/*
 * Pins how the enums turn into stored numbers, labels and texts, and how a play mode is found from
 * its key. Two data-driven pairs supply rows to a slot that compares one value per row, while the
 * last test compares fixed values directly. No state is shared between the tests, so their order
 * does not matter.
 */
#include "page/read/book/enums/ReadingEnums.h"

#include <QTest>

using media::PlayMode;
using reader::FontSizeEnum;
using reader::FontWeightEnum;
using reader::PronunciationEnum;

// The mode column stores PlayMode in Qt's meta-type system, and QFETCH reads it back from there.
// The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(media::PlayMode)

class ReadingEnumsTest : public QObject {
    Q_OBJECT
private slots:
    void playModeFromKey_data();
    void playModeFromKey();
    void textForms_data();
    void textForms();
    void storedValuesAndIndexes();
};

void ReadingEnumsTest::playModeFromKey_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<PlayMode>("mode");
    QTest::newRow("exact key") << "Random" << PlayMode::Random;
    QTest::newRow("sentence cycle") << "SentenceCycle" << PlayMode::SentenceCycle;
    // From here on no key matches exactly, and SingleCycle is the expected fallback. "random"
    // differs by one letter's case, and the leading space in the last row shows that keys are not
    // trimmed.
    QTest::newRow("case matters") << "random" << PlayMode::SingleCycle;
    QTest::newRow("empty") << "" << PlayMode::SingleCycle;
    QTest::newRow("label is not a key") << "顺序播放" << PlayMode::SingleCycle;
    QTest::newRow("padded key") << " Sequence" << PlayMode::SingleCycle;
}

void ReadingEnumsTest::playModeFromKey()
{
    QFETCH(QString, key);
    QFETCH(PlayMode, mode);
    QCOMPARE(media::playModeFromKey(key), mode);
}

void ReadingEnumsTest::textForms_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    // The conversion already runs while the row is built, so the test slot only compares two
    // finished strings.
    QTest::newRow("play mode") << reader::enumText(PlayMode::SingleCycle) << "PlayMode.SingleCycle";
    QTest::newRow("play type") << reader::enumText(media::PlayTypeEnum::Default) << "PlayTypeEnum.Default";
    QTest::newRow("font size") << reader::enumText(FontSizeEnum::SupLarge) << "FontSizeEnum.SupLarge";
    QTest::newRow("font weight") << reader::enumText(FontWeightEnum::Normal) << "FontWeightEnum.Normal";
    QTest::newRow("voice") << reader::enumText(PronunciationEnum::UsFemale) << "PronunciationEnum.UsFemale";
    QTest::newRow("name only") << reader::enumName(FontSizeEnum::Large) << "Large";
}

void ReadingEnumsTest::textForms()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(text, expected);
}

void ReadingEnumsTest::storedValuesAndIndexes()
{
    // Bold comes first: its index is 0 although its stored weight is the larger number.
    QCOMPARE(int(FontWeightEnum::Bold), 0);
    QCOMPARE(int(FontWeightEnum::Normal), 1);
    QCOMPARE(reader::fontWeightValue(FontWeightEnum::Bold), 500);
    QCOMPARE(reader::fontWeightValue(FontWeightEnum::Normal), 400);
    QCOMPARE(reader::fontWeightLabel(FontWeightEnum::Bold), QStringLiteral("粗"));

    QCOMPARE(reader::fontSizeValue(FontSizeEnum::SupLarge), 2);
    QCOMPARE(reader::fontSizeLabel(FontSizeEnum::Default), QStringLiteral("标准"));
    QCOMPARE(reader::fontSizeFromValue(1), std::optional(FontSizeEnum::Large));
    // Value 3 is one past SupLarge's 2, and an unknown number must give no size instead of the
    // nearest one.
    QCOMPARE(reader::fontSizeFromValue(3), std::nullopt);

    QCOMPARE(reader::pronunciationValue(PronunciationEnum::EnMale), 1);
    QCOMPARE(reader::pronunciationValue(PronunciationEnum::UsFemale), 4);
    QCOMPARE(reader::pronunciationLabel(PronunciationEnum::UsMale), QStringLiteral("美音-男"));
}

QTEST_GUILESS_MAIN(ReadingEnumsTest)
#include "tst_reading_enums.moc"
