/*
 * Takes a spoken recording from the recorder's start through its stop to the scoring, and reports
 * changes by signal. Recorder and scoring answer later, so each callback remembers the generation
 * it belongs to; start(), discardRunningTake() and reset() raise the number, and a callback with
 * an older one leaves the present take alone. stop() either deletes a take marked for cancelling
 * or hands its file to score().
 */
#include "page/word/word_detail/widget/read/ReadRecording.h"

#include "common/audio/RecordPackageRecorder.h"
#include "common/controller/UserInfoController.h"
#include "common/utils/MediaDirectories.h"
#include "common/utils/RecordingFiles.h"
#include "core/utils/LoadingManager.h"
#include "core/utils/LogUtils.h"
#include "core/utils/Toast.h"

#include <QDebug>
#include <QFile>
#include <QWidget>

namespace wordstudy {

namespace {

// Shared by every ReadRecording; objects made without flagsReadStep neither set nor clear it.
bool s_readRecordingActive = false;

QString learnerId()
{
    core::UserInfoController *users = core::UserInfoController::to();
    if (!users || !users->user.value())
        return {};
    return users->user.value()->domainId.value_or(QString());
}

void removeFile(const QString &path)
{
    if (!path.isEmpty() && QFile::exists(path))
        QFile::remove(path);
}

} // namespace

ReadRecording::ReadRecording(QString kind, bool flagsReadStep, QWidget *overlayContext, QObject *parent)
    : QObject(parent), m_kind(std::move(kind)), m_flagsReadStep(flagsReadStep), m_overlayContext(overlayContext)
{
}

media::IRecorder &ReadRecording::recorder()
{
    // Made at the first take, so a view that never records asks nothing of the microphone.
    if (!m_recorder)
        m_recorder = media::RecorderFactory::createRecorder();
    return *m_recorder;
}

ReadRecording::~ReadRecording()
{
    // Comes before dispose(), because cancelling a running take still needs the recorder.
    discardRunningTake();
    if (m_recorder)
        m_recorder->dispose();
}

bool ReadRecording::readRecordingActive()
{
    return s_readRecordingActive;
}

void ReadRecording::setRecordingFlags(bool recording)
{
    m_isRecording = recording;
    if (m_flagsReadStep)
        s_readRecordingActive = recording;
}

void ReadRecording::start(qint64 wordId)
{
    const int generation = ++m_generation;
    // The previous take's file goes when a new take starts, so one object keeps at most one take.
    removeFile(m_filePath);
    m_filePath.clear();
    // Raised before the recorder answers, so the button shows "stop" at once and a second tap
    // stops instead of starting again.
    setRecordingFlags(true);
    m_isCancel = false;
    emit changed();
    const auto path = media::RecordingFiles::newTakePath(media::MediaDirectories::recordings(), m_kind, learnerId(),
                                                         QList<qint64>{wordId});
    if (!path) {
        failStart();
        return;
    }
    m_filePath = *path;
    recorder().start(m_filePath)
        .then(this,
              [this, generation]() {
                  // If take 3 is discarded, the generation becomes 4 and the late answer for 3
                  // ends here.
                  if (generation != m_generation)
                      return;
                  m_isCancel = false;
                  emit changed();
              })
        .onFailed(this, [this, generation](const core::Failure &) {
            if (generation == m_generation)
                failStart();
        });
}

void ReadRecording::failStart()
{
    removeFile(m_filePath);
    m_filePath.clear();
    setRecordingFlags(false);
    m_isCancel = false;
    emit changed();
    core::showToast(kRecordFailedText);
}

void ReadRecording::stop()
{
    // The number is read and not raised: stopping belongs to the same take.
    const int generation = m_generation;
    recorder().stop()
        .then(this,
              [this, generation](const std::optional<QString> &) {
                  if (generation != m_generation)
                      return;
                  // The mark is read once the recorder has stopped, so a change made while it was
                  // stopping still counts.
                  if (m_isCancel || m_filePath.isEmpty()) {
                      removeFile(m_filePath);
                      m_filePath.clear();
                  } else if (QFile::exists(m_filePath)) {
                      score(m_filePath);
                  }
              })
        .onFailed(this, [](const core::Failure &failure) { qDebug().noquote() << "停止录音失败: " + failure.message; })
        .finally(this, [this, generation]() {
            // A newer take has flags of its own, which this stop must not clear. For the same take
            // this also runs after a failed stop.
            if (generation != m_generation)
                return;
            setRecordingFlags(false);
            emit changed();
        });
}

void ReadRecording::setCancel(bool cancel)
{
    // The button reports each pointer move; listeners hear just the real changes.
    if (m_isCancel == cancel)
        return;
    m_isCancel = cancel;
    emit changed();
}

void ReadRecording::discardRunningTake()
{
    if (!m_isRecording)
        return;
    // Raised before cancel(), so any answer the cancelling brings is already out of date.
    ++m_generation;
    recorder().cancel();
    removeFile(m_filePath);
    m_filePath.clear();
    setRecordingFlags(false);
}

void ReadRecording::reset()
{
    discardRunningTake();
    // Raised here as well, because discardRunningTake() returns early when no take runs and a
    // scoring may still be under way. A finished take's file is forgotten, not deleted.
    ++m_generation;
    setRecordingFlags(false);
    m_isCancel = false;
    m_result = ReadResult{};
    m_filePath.clear();
}

void ReadRecording::score(const QString &file)
{
    if (m_overlayContext)
        core::LoadingManager::show(m_overlayContext, false, kScoringText);
    const int generation = m_generation;
    // Without a scoring function a failed future takes its place, so that case ends in the same
    // handlers as a scoring error.
    core::Future<ReadResult> scoring = m_scoring ? m_scoring(file)
                                                 : core::Future<ReadResult>::failed(core::Failure::of(QStringLiteral("no scoring")));
    scoring
        .then(this,
              [this, generation](const ReadResult &result) {
                  if (generation == m_generation)
                      m_result = result;
              })
        .onFailed(this,
                  [this, generation](const core::Failure &failure) {
                      core::printLog(failure);
                      if (generation != m_generation)
                          return;
                      m_result = ReadResult::failed();
                      core::showToast(kScoringFailedText);
                  })
        .finally(this, [this, generation]() {
            // Hidden even for an outdated scoring, or the overlay it showed would stay up;
            // scored() is sent for the current take alone.
            core::LoadingManager::hide();
            if (generation == m_generation)
                emit scored();
            emit changed();
        });
}

} // namespace wordstudy
