/*
 * Streams samples to disk behind the QIODevice interface, so an audio source can write to it as to
 * any device. Opening writes a header for zero data bytes, writeData counts what reaches the file,
 * and close goes back to put the final count into the two size fields. The sizes on disk are
 * therefore right only after close.
 */
#include "WavFileWriter.h"

#include <QtEndian>

namespace host {

namespace {

constexpr int kBitsPerSample = 16;
constexpr int kBytesPerSample = kBitsPerSample / 8;
constexpr quint16 kFormatPcm = 1;
constexpr quint32 kFmtChunkSize = 16;
// The RIFF size counts everything after its own field: "WAVE", the fmt chunk and the data
// chunk's header, which is the header less the first 8 bytes.
constexpr quint32 kRiffOverhead = WavFileWriter::kHeaderSize - 8;
constexpr int kRiffSizeOffset = 4;
// The data size is the header's last field: 12 bytes of RIFF start, 24 of fmt chunk and the 4
// letters "data" come before it.
constexpr int kDataSizeOffset = 40;

void appendLe16(QByteArray &out, quint16 value)
{
    char bytes[2];
    qToLittleEndian(value, bytes);
    out.append(bytes, 2);
}

void appendLe32(QByteArray &out, quint32 value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

} // namespace

WavFileWriter::WavFileWriter(QString path, int sampleRate, int channels, QObject *parent)
    : QIODevice(parent), m_file(std::move(path)), m_sampleRate(sampleRate), m_channels(channels)
{
}

WavFileWriter::~WavFileWriter()
{
    // The base destructor would not run this class's close, and the sizes would stay at zero.
    if (isOpen())
        close();
}

// For 16000 Hz mono the block is 2 bytes and the byte rate 32000. One second of sound has 32000
// data bytes and a RIFF size of 36 + 32000 = 32036.
QByteArray WavFileWriter::header(int sampleRate, int channels, quint32 dataBytes)
{
    const quint16 blockAlign = quint16(channels * kBytesPerSample);
    QByteArray out;
    out.reserve(kHeaderSize);
    out.append("RIFF");
    appendLe32(out, kRiffOverhead + dataBytes);
    out.append("WAVE");
    out.append("fmt ");
    appendLe32(out, kFmtChunkSize);
    appendLe16(out, kFormatPcm);
    appendLe16(out, quint16(channels));
    appendLe32(out, quint32(sampleRate));
    appendLe32(out, quint32(sampleRate) * blockAlign);
    appendLe16(out, blockAlign);
    appendLe16(out, kBitsPerSample);
    out.append("data");
    appendLe32(out, dataBytes);
    return out;
}

bool WavFileWriter::open(OpenMode mode)
{
    m_dataBytes = 0;
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // A header written only in part counts as a failed open, because the samples must start right
    // after its 44 bytes.
    if (m_file.write(header(m_sampleRate, m_channels, 0)) != kHeaderSize) {
        m_file.close();
        return false;
    }
    return QIODevice::open(mode | QIODevice::WriteOnly | QIODevice::Unbuffered);
}

qint64 WavFileWriter::writeData(const char *data, qint64 length)
{
    const qint64 written = m_file.write(data, length);
    // A failed write returns -1 and must not lower the count.
    if (written > 0)
        m_dataBytes += written;
    return written;
}

void WavFileWriter::close()
{
    // Skipped on a second close, when the file is no longer open.
    if (m_file.isOpen()) {
        // The header is built again with the final count, and only its two size fields are copied
        // over the old ones.
        const QByteArray sizes = header(m_sampleRate, m_channels, quint32(m_dataBytes));
        if (m_file.seek(kRiffSizeOffset))
            m_file.write(sizes.constData() + kRiffSizeOffset, 4);
        if (m_file.seek(kDataSizeOffset))
            m_file.write(sizes.constData() + kDataSizeOffset, 4);
        m_file.close();
    }
    QIODevice::close();
}

} // namespace host
