/*
 * Holds the state of the add-words page and runs its two jobs, saving and reading words from a
 * photo. Saving checks the input, renames the notebook if needed and then adds the words; the
 * photo path shrinks and encodes the picture, writes it to a file and appends the recognised text
 * to the word box. Both use one loading overlay, tracked by a flag. The last name the server
 * accepted is kept apart from the name field, so that leaving the page reports saved changes and
 * not typed ones.
 */
#include "page/word/words_add/WordsAddController.h"

#include "common/repository/api/BookshelfApi.h"
#include "common/utils/HuoShanOcrUtils.h"
#include "common/utils/MediaDirectories.h"
#include "core/utils/LoadingManager.h"
#include "core/utils/Toast.h"
#include "page/user/profile/AvatarCompressor.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

namespace notebook {

namespace {

// One encoder shared by the controllers of the whole process. It lives in a function so that it is
// made on first use, whatever the order of static initialisation.
WordsJpegEncoder &encoder()
{
    static WordsJpegEncoder current = usercenter::encodeJpeg;
    return current;
}

core::Future<QString> defaultRecognise(const QString &file)
{
    return media::HuoShanOcrUtils::instance().ocrWord(file);
}

// Shared by the whole process like the encoder; a replacement takes effect at the next photo.
WordsRecogniser &recogniser()
{
    static WordsRecogniser current = defaultRecognise;
    return current;
}

} // namespace

WordsAddController::WordsAddController(QVariantMap arguments, QObject *parent)
    : core::BaseController(parent), m_arguments(std::move(arguments)), m_api(std::make_unique<net::UserSelfBookApi>())
{
}


void WordsAddController::setEncoder(WordsJpegEncoder value)
{
    // An empty function puts the standard encoder back, so the stored one can always be called.
    encoder() = value ? std::move(value) : WordsJpegEncoder(usercenter::encodeJpeg);
}

void WordsAddController::setRecogniser(WordsRecogniser value)
{
    recogniser() = value ? std::move(value) : WordsRecogniser(defaultRecognise);
}

std::optional<qint64> WordsAddController::notebookId() const
{
    bool ok = false;
    // "12" gives 12; a missing argument reads as empty text, fails the conversion and gives
    // nothing.
    const qint64 id = m_arguments.value(QStringLiteral("notebookId")).toString().toLongLong(&ok);
    return ok ? std::optional<qint64>(id) : std::nullopt;
}

QString WordsAddController::notebookName() const
{
    return m_arguments.value(QStringLiteral("notebookName")).toString();
}

QString WordsAddController::notebookCover() const
{
    return m_arguments.value(QStringLiteral("notebookCover")).toString();
}

// The route arguments hold what the page needs, so no request is made and the load is finished on
// return.
core::Future<void> WordsAddController::loadData()
{
    showLoading();
    coverUrl.set(notebookCover());
    nameField.set(notebookName());
    showSuccess();
    return core::Future<void>::resolved();
}

QVariantMap WordsAddController::pageResult() const
{
    return {{QStringLiteral("result"), true}, {QStringLiteral("notebookName"), nameField()}};
}

QVariant WordsAddController::resultWhenLeft() const
{
    // Set by a successful rename or add; until then the page leaves without a result.
    if (!m_savedName)
        return {};
    return QVariantMap{{QStringLiteral("result"), true}, {QStringLiteral("notebookName"), *m_savedName}};
}

core::Future<std::optional<AddResult>> WordsAddController::saveWords()
{
    using Answer = std::optional<AddResult>;
    if (wordBox().isEmpty()) {
        core::showToast(kWordsEmptyText);
        return core::Future<Answer>::resolved(std::nullopt);
    }
    if (nameField().isEmpty()) {
        core::showToast(kNotebookNameEmptyText);
        return core::Future<Answer>::resolved(std::nullopt);
    }
    const auto id = notebookId();
    if (!id)
        return core::Future<Answer>::resolved(std::nullopt);
    // Shown after the checks, so none of the early returns above can leave it standing.
    showOverlay();
    // The name and words are copied here, so typing during the requests does not change what is
    // sent.
    const QString name = nameField();
    const QString words = wordBox();
    // Compared with the name the page was opened with, so every save after a change renames.
    core::Future<void> renamed = name != notebookName()
        ? m_api->updateSelfBookName(*id, name).then(this, [this, name](const QString &) { m_savedName = name; })
        : core::Future<void>::resolved();
    // The add waits for the rename, and a failed rename skips it. If the add fails after a rename,
    // m_savedName is already set and the notebook page still learns the new name.
    core::Future<Answer> saved = renamed.then(this, [this, id, words]() { return m_api->addSelfBookWords(*id, words); })
                                     .then(this, [this, name](const AddResult &answer) {
                                         m_savedName = name;
                                         // Emptied after a successful add, so the next save does
                                         // not send the same words again; after a failure the text
                                         // stays for another try.
                                         wordBox.set(QString());
                                         return Answer(answer);
                                     });
    // The overlay is hidden for success and failure alike, then a failure is turned into an empty
    // answer, which callers cannot tell from a refused save.
    return saved.finally(this, [this]() { hideOverlay(); }).recover(this, [](const core::Failure &) { return Answer(); });
}

QSize WordsAddController::scaledSize(const QSize &size)
{
    const int longer = std::max(size.width(), size.height());
    if (longer <= PhotoLimits::kMaxSide)
        return size;
    // A photo of 4000 x 3000 gives 1024 / 4000 = 0.256 and becomes 1024 x 768.
    const double factor = double(PhotoLimits::kMaxSide) / longer;
    // At least one pixel: a strip of 5000 x 1 would round to a height of 0, which is no valid
    // image.
    const auto scale = [factor](int side) { return std::max(1, int(std::lround(side * factor))); };
    // The longer side is set to the limit itself rather than computed, so rounding cannot miss it.
    return size.width() >= size.height() ? QSize(PhotoLimits::kMaxSide, scale(size.height()))
                                         : QSize(scale(size.width()), PhotoLimits::kMaxSide);
}

std::optional<WordsAddController::Encoded> WordsAddController::compress(const QImage &upright, const WordsJpegEncoder &encode)
{
    const QSize target = scaledSize(upright.size());
    const QImage image = target == upright.size()
        ? upright
        : upright.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    std::optional<Encoded> last;
    // Tries 90, 80 and so on down to 20, and stops at the first result within the byte limit. If
    // none fits, the result at 20 is returned although it is larger than the limit.
    for (int quality = PhotoLimits::kFirstQuality; quality >= PhotoLimits::kLastQuality; quality -= PhotoLimits::kQualityStep) {
        const auto bytes = encode(image, quality);
        // An encoder failure ends the search with the previous, still oversized result, or with
        // nothing if the first try failed.
        if (!bytes)
            return last;
        last = Encoded{*bytes, quality};
        if (bytes->size() <= PhotoLimits::kMaxBytes)
            break;
    }
    return last;
}

QString WordsAddController::appendRecognised(const QString &box, const QString &recognised)
{
    if (box.isEmpty())
        return recognised;
    // Both "cat" and "cat" with a line break, joined with "dog", give the two lines "cat" and
    // "dog", without a blank line between them.
    if (box.endsWith(QLatin1Char('\n')))
        return box + recognised;
    return box + QLatin1Char('\n') + recognised;
}

QString WordsAddController::compressedFileFor(const QString &picked)
{
    const QFileInfo info(picked);
    const QFileInfo folder(info.absolutePath());
    // The suffix follows the full name, so "b.png" becomes "b.png_compressed.jpg" and the picked
    // file is not overwritten.
    if (folder.isDir() && folder.isWritable())
        return picked + kCompressedSuffix;
    const QString cache = media::MediaDirectories::privateCache();
    // The cache folder may not exist yet, and opening a file for writing does not create it.
    QDir().mkpath(cache);
    return QDir(cache).filePath(info.fileName() + kCompressedSuffix);
}

core::Future<void> WordsAddController::analysisImage(const std::optional<QString> &file, std::function<bool()> onScreen)
{
    if (!file)
        return core::Future<void>::resolved();
    QImageReader reader(*file);
    reader.setAutoTransform(true); // the orientation tag turns the pixels upright
    const QImage upright = reader.read();
    // A file that cannot be read as an image ends the pipeline quietly, as do the encoding and
    // writing failures below.
    if (upright.isNull())
        return core::Future<void>::resolved();
    const auto encoded = compress(upright, encoder());
    if (!encoded)
        return core::Future<void>::resolved();
    const QString target = compressedFileFor(*file);
    QFile out(target);
    // The byte count is compared so that a partly written file is not passed on to recognition.
    if (!out.open(QIODevice::WriteOnly) || out.write(encoded->bytes) != encoded->bytes.size())
        return core::Future<void>::resolved();
    // Closing flushes the buffered bytes; the recogniser gets a path and reads the file for
    // itself.
    out.close();

    // Without a callback the page counts as open. A page no longer on screen still has its photo
    // recognised, but without an overlay.
    if (!onScreen || onScreen())
        showOverlay();
    // The text is joined to the box as it stands when the answer arrives, so words typed meanwhile
    // are kept.
    return recogniser()(target)
        .then(this, [this](const QString &text) { wordBox.set(appendRecognised(wordBox(), text)); })
        .finally(this, [this]() { hideOverlay(); })
        .recover(this, [](const core::Failure &) {});
}

void WordsAddController::showOverlay()
{
    core::LoadingManager::show();
    m_overlayShown = true;
}

void WordsAddController::hideOverlay()
{
    // Reached from finished work, onClose() and the destructor. The flag makes repeated calls
    // harmless and leaves an overlay alone that this controller did not show.
    if (!m_overlayShown)
        return;
    m_overlayShown = false;
    core::LoadingManager::hide();
}

void WordsAddController::onClose()
{
    // A save or a recognition still running when the page goes: its overlay goes with it.
    hideOverlay();
    core::BaseController::onClose();
}

WordsAddController::~WordsAddController()
{
    // Covers a controller destroyed without onClose(); after onClose() the flag is already clear
    // and this does nothing.
    hideOverlay();
}

} // namespace notebook
