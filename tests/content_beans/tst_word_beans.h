// Content-bean tests (see the .cpp).
#pragma once

#include <QObject>

// Declared apart from its definitions: the JSON fixtures there are raw strings, which moc does
// not read reliably.
class WordBeansTest : public QObject
{
    Q_OBJECT

private slots:
    void courseWordsRoundTrip();
    void newWordBookRoundTrip();
    void wordDetailRoundTripSwapsTwoKeys();
    void lookUpRoundTrip();
    void studyListsRoundTrip();
    void lessonWordListRoundTrip();
    void wordPageEdgeCases_data();
    void wordPageEdgeCases();
    void wordDetailEdgeCases_data();
    void wordDetailEdgeCases();
    void phoneticSoundAssets_data();
    void phoneticSoundAssets();
    void absentSoundNameHasNoAsset();
    void lookUpEdgeCases_data();
    void lookUpEdgeCases();
};
