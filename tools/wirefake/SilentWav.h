#pragma once

// Sound a fake server can serve when it has none of its own: a WAV file of silence.

#include <QByteArray>
#include <QDataStream>
#include <QIODevice>

namespace wirefake {

// 8 kHz mono silence as a WAV file; a minute is longer than any walk takes.
inline QByteArray silentWav(int seconds = 60)
{
    const quint32 samples = quint32(8000 * seconds);
    QByteArray wav;
    QDataStream out(&wav, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("RIFF", 4);
    out << quint32(36 + samples * 2);
    out.writeRawData("WAVEfmt ", 8);
    out << quint32(16) << quint16(1) << quint16(1) << quint32(8000) << quint32(16000) << quint16(2) << quint16(16);
    out.writeRawData("data", 4);
    out << quint32(samples * 2);
    wav.append(QByteArray(int(samples * 2), '\0'));
    return wav;
}

} // namespace wirefake
