#pragma once

// Adding words to an own notebook: the word box is sent as typed, the notebook renamed on the
// way when its name was changed, and words can be read from a photo (scaled to at most
// 1024 px, a JPEG of at most about 1 MB, recognised, appended to the box). Free of widget
// headers.

#include "common/repository/model/AddSelfbookWordsResultBean.h"
#include "core/base/BaseController.h"
#include "core/base/Observable.h"

#include <QByteArray>
#include <QImage>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

namespace net {
class UserSelfBookApi;
}

namespace notebook {

using AddResult = net::add_selfbook_words_result_bean::AddSelfBookWordsResultBean;

inline const QString kAddWordsTitle = QStringLiteral("添加单词");
inline const QString kWordsEmptyText = QStringLiteral("导入单词列表不能为空");
inline const QString kNotebookNameEmptyText = QStringLiteral("词本名称不能为空");
inline const QString kCompressedSuffix = QStringLiteral("_compressed.jpg");

// Encodes an image as JPEG at a quality; nothing when encoding fails.
using WordsJpegEncoder = std::function<std::optional<QByteArray>(const QImage &image, int quality)>;
// The recognised words (one per line) of an image file; fails when recognition could not run.
using WordsRecogniser = std::function<core::Future<QString>(const QString &file)>;

struct PhotoLimits {
    static constexpr int kMaxSide = 1024;
    static constexpr qint64 kMaxBytes = 1'048'576;
    static constexpr int kFirstQuality = 90;
    static constexpr int kQualityStep = 10;
    static constexpr int kLastQuality = 20;
};

class WordsAddController : public core::BaseController {
    Q_OBJECT
public:
    explicit WordsAddController(QVariantMap arguments, QObject *parent = nullptr);
    ~WordsAddController() override;

    // Route arguments: the id (nothing when not a number), the name and cover as opened.
    std::optional<qint64> notebookId() const;
    QString notebookName() const;
    QString notebookCover() const;

    core::Observable<QString> nameField;
    core::Observable<QString> wordBox;
    core::Observable<QString> coverUrl;

    // Checks the box and the name, renames when the name differs from the one the page was
    // opened with, adds the words; the answer, or nothing when refused or failed. The overlay
    // shown for it is hidden in every case, also when the page has closed meanwhile.
    core::Future<std::optional<AddResult>> saveWords();
    // The page's result once the learner confirmed the result dialog.
    QVariantMap pageResult() const;
    // The result however the page is left: once a rename or an add reached the server the
    // notebook page must reload (with the name the server now has); nothing before that.
    QVariant resultWhenLeft() const;

    // The photo pipeline for a picked file (nothing happens for none). `onScreen` tells
    // whether the page is still open (the overlay is shown only then).
    core::Future<void> analysisImage(const std::optional<QString> &file, std::function<bool()> onScreen = {});

    // Pipeline steps, public for tests.
    static QSize scaledSize(const QSize &size);
    struct Encoded {
        QByteArray bytes;
        int quality = 0;
    };
    static std::optional<Encoded> compress(const QImage &upright, const WordsJpegEncoder &encode);
    static QString appendRecognised(const QString &box, const QString &recognised);
    // Where the compressed photo goes: beside the picked file, or in the private cache folder
    // when the picked file's folder cannot be written.
    static QString compressedFileFor(const QString &picked);

    static void setEncoder(WordsJpegEncoder encoder);
    static void setRecogniser(WordsRecogniser recogniser);

    void onClose() override;

protected:
    core::Future<void> loadData() override;

private:
    void showOverlay();
    void hideOverlay();

    QVariantMap m_arguments;
    std::unique_ptr<net::UserSelfBookApi> m_api;
    bool m_overlayShown = false;
    std::optional<QString> m_savedName;
};

} // namespace notebook
