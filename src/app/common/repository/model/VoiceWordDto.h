/*
 * Describes the scoring answer as nested records whose fields() tables drive the generic reader
 * and writer. VoiceWordDto is the root: result holds the scores, down to words, phonemes and
 * phonics, and params holds the echoed request. The order inside fields() sets the order of the
 * written keys, while the order of the declarations does not. A nested type has to be defined
 * before the record that holds it, because std::optional needs a complete type.
 */
#pragma once

// The scoring service's answer to a single word, member for member as it arrives (read and
// written by the rule of WireJson.h). `failed` is the client's own mark, never on the wire.

#include "common/repository/model/WireJson.h"

namespace media::voice_word_dto {

using namespace media::wire;

// The tuple lists end first, so a span from 10 to 40 is written as {"end":40,"start":10}. If start
// is absent it is still written, as null.
struct Span {
    Num end, start;
    static auto fields() { return std::tuple(field("end", &Span::end), field("start", &Span::start)); }
};

struct Pause {
    Num duration, type;
    static auto fields() { return std::tuple(field("duration", &Pause::duration), field("type", &Pause::type)); }
};

// The member stress is a number here, while Scores uses the same key for a list of these records.
struct Stress {
    Text phonetic, spell;
    Num overall, stress, ref_stress, phoneme_offset;
    static auto fields()
    {
        return std::tuple(field("phonetic", &Stress::phonetic), field("spell", &Stress::spell),
                          field("overall", &Stress::overall), field("stress", &Stress::stress),
                          field("ref_stress", &Stress::ref_stress), field("phoneme_offset", &Stress::phoneme_offset));
    }
};

struct Scores {
    Num pronunciation;
    // When absent, this list is left out of the output, whereas the two numbers around it would be
    // written as null.
    List<Stress> stress;
    Num overall;
    static auto fields()
    {
        return std::tuple(field("pronunciation", &Scores::pronunciation), field("stress", &Scores::stress),
                          field("overall", &Scores::overall));
    }
};

struct Phonics {
    // A plain QStringList cannot tell missing from empty: a missing or null "phoneme" reads as an
    // empty list and is written back as []. A null element inside the list fails the read.
    QStringList phoneme;
    Num overall;
    Text spell;
    static auto fields()
    {
        return std::tuple(field("phoneme", &Phonics::phoneme), field("overall", &Phonics::overall),
                          field("spell", &Phonics::spell));
    }
};

struct Phonemes {
    Num pronunciation;
    Text phoneme;
    Num stress_mark;
    // Must be an object when present; any other type except null throws WireError and fails the
    // whole answer.
    Object<Span> span;
    static auto fields()
    {
        return std::tuple(field("pronunciation", &Phonemes::pronunciation), field("phoneme", &Phonemes::phoneme),
                          field("stress_mark", &Phonemes::stress_mark), field("span", &Phonemes::span));
    }
};

struct WordParts {
    Num charType;
    Text part;
    Num beginIndex, endIndex;
    static auto fields()
    {
        return std::tuple(field("charType", &WordParts::charType), field("part", &WordParts::part),
                          field("beginIndex", &WordParts::beginIndex), field("endIndex", &WordParts::endIndex));
    }
};

// Everything known about one scored word. A record with just the word "cat" is written as
// {"word":"cat","readType":null,"charType":null}: the absent lists and objects disappear, the
// absent numbers stay as null.
struct Words {
    List<WordParts> word_parts;
    Object<Pause> pause;
    List<Phonemes> phonemes;
    Object<Span> span;
    List<Phonics> phonics;
    Text word;
    Num readType;
    Object<Scores> scores;
    Num charType;
    static auto fields()
    {
        return std::tuple(field("word_parts", &Words::word_parts), field("pause", &Words::pause),
                          field("phonemes", &Words::phonemes), field("span", &Words::span),
                          field("phonics", &Words::phonics), field("word", &Words::word),
                          field("readType", &Words::readType), field("scores", &Words::scores),
                          field("charType", &Words::charType));
    }
};

// The overall result with its words. A key that is not listed in fields() is ignored on reading
// and so is gone when the record is written again.
struct Result {
    Num overall;
    // duration is a text and numeric_duration a number; if either arrives in the other's type, the
    // read throws.
    Text duration, kernel_version;
    List<Words> words;
    Num numeric_duration, pause_count, pronunciation, stress;
    Text resource_version;
    static auto fields()
    {
        return std::tuple(field("overall", &Result::overall), field("duration", &Result::duration),
                          field("kernel_version", &Result::kernel_version), field("words", &Result::words),
                          field("numeric_duration", &Result::numeric_duration),
                          field("pause_count", &Result::pause_count), field("pronunciation", &Result::pronunciation),
                          field("stress", &Result::stress), field("resource_version", &Result::resource_version));
    }
};

// The echo of a request's customised pronunciation keyed by the scored word; only the member
// "eraser" is read.
struct Pron {
    QStringList eraser;
    static auto fields() { return std::tuple(field("eraser", &Pron::eraser)); }
};

struct CustomizedPron {
    Text type;
    Object<Pron> pron;
    static auto fields()
    {
        return std::tuple(field("type", &CustomizedPron::type), field("pron", &CustomizedPron::pron));
    }
};

// The request as echoed back. customized_pron is nested and vanishes from the output when absent,
// while the three texts are then written as null.
struct Request {
    Object<CustomizedPron> customized_pron;
    Text coreType, refText, dict_type;
    static auto fields()
    {
        return std::tuple(field("customized_pron", &Request::customized_pron), field("coreType", &Request::coreType),
                          field("refText", &Request::refText), field("dict_type", &Request::dict_type));
    }
};

struct App {
    // timestamp is declared as a text, so an unquoted number in its place fails the read.
    Text sig, timestamp, applicationId, userId;
    static auto fields()
    {
        return std::tuple(field("sig", &App::sig), field("timestamp", &App::timestamp),
                          field("applicationId", &App::applicationId), field("userId", &App::userId));
    }
};

// Num keeps the form in which a number arrived, so a sampleRate of 16000 is written back as 16000
// and not as 16000.0.
struct Audio {
    Num channel, sampleBytes, sampleRate;
    Text audioType;
    static auto fields()
    {
        return std::tuple(field("channel", &Audio::channel), field("sampleBytes", &Audio::sampleBytes),
                          field("sampleRate", &Audio::sampleRate), field("audioType", &Audio::audioType));
    }
};

struct Params {
    Object<Audio> audio;
    Object<App> app;
    Object<Request> request;
    static auto fields()
    {
        return std::tuple(field("audio", &Params::audio), field("app", &Params::app),
                          field("request", &Params::request));
    }
};

struct VoiceWordDto {
    Num eof;
    // Stricter than the Num fields: 0 is accepted, but 0.0 is a real and throws WireError.
    Integer errId;
    Text error, applicationId, dtLastResponse;
    Object<Result> result;
    Object<Params> params;
    Text recordId;
    // Set by the scoring client when no score could be had (network, HTTP status or a service
    // error), so a caller never takes an empty record for a score.
    bool failed = false;

    // failed is not listed, so a record that was just read has it false, and writing a marked
    // record loses the mark.
    static auto fields()
    {
        return std::tuple(field("eof", &VoiceWordDto::eof), field("errId", &VoiceWordDto::errId),
                          field("error", &VoiceWordDto::error), field("applicationId", &VoiceWordDto::applicationId),
                          field("dtLastResponse", &VoiceWordDto::dtLastResponse), field("result", &VoiceWordDto::result),
                          field("params", &VoiceWordDto::params), field("recordId", &VoiceWordDto::recordId));
    }
};

} // namespace media::voice_word_dto
