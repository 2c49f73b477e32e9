// libFuzzer target: arbitrary bytes as the AI services' answers: the streamed answer's lines
// and events, cut into chunks where the input says, and the whole answers of the reasoning,
// translation, application chat and speech-to-text services.
#include "FuzzSupport.h"

#include "common/repository/api/ai_api/AiToolApi.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes = fuzzing::bytesOf(data, size);
    (void)net::AiToolApi::readReasoningAnswer(bytes);
    (void)net::AiToolApi::readTranslateAnswer(bytes);
    (void)net::AiToolApi::readQianwenAnswer(bytes);
    (void)net::AiToolApi::readSpeechAnswer(bytes);

    // The first byte says where the stream is cut into chunks, as the network may deliver it.
    QString pieces;
    int ends = 0;
    net::StreamLineReader reader([&pieces](const QString &piece) { pieces += piece; },
                                 [&ends](net::StreamEnd) { ++ends; });
    const qsizetype step = size > 0 ? qsizetype(data[0]) + 1 : 1;
    for (qsizetype at = 1; at < bytes.size(); at += step)
        reader.feed(bytes.mid(at, step));
    reader.close(net::StreamEnd::finished);
    if (ends != 1)
        __builtin_trap(); // the end is told exactly once
    return 0;
}
