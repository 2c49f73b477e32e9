#pragma once

#include <QFile>
#include <QIODevice>

namespace host {

// A WAV file of 16-bit little-endian PCM that is written as the samples arrive. The header
// is written first with empty size fields; `close` fills in the RIFF and data sizes, so the
// file is a valid WAV as soon as the recording ends.
class WavFileWriter : public QIODevice {
    Q_OBJECT
public:
    static constexpr int kHeaderSize = 44;

    WavFileWriter(QString path, int sampleRate, int channels, QObject *parent = nullptr);
    ~WavFileWriter() override;

    // Opens the file for writing (replacing what is there) and writes the header.
    bool open(OpenMode mode) override;
    void close() override;
    bool isSequential() const override { return true; }

    QString path() const { return m_file.fileName(); }
    qint64 dataBytes() const { return m_dataBytes; }
    QString fileError() const { return m_file.errorString(); }

    // The 44-byte header of a file with `dataBytes` bytes of samples.
    static QByteArray header(int sampleRate, int channels, quint32 dataBytes);

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 length) override;

private:
    QFile m_file;
    int m_sampleRate;
    int m_channels;
    qint64 m_dataBytes = 0;
};

} // namespace host
