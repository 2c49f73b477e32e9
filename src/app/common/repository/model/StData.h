/*
 * Describes the scoring answer as plain structs, each with a static fields() table that pairs a
 * JSON key with a pointer to the member holding its value. The structs contain no parsing code of
 * their own; the tables are what generic code can walk to read or write them. StData is the root:
 * its result leads to the words, and a word to its phonemes, phonics, parts and scores, while
 * params holds the audio, app and request data. A member left out of its table has no JSON key
 * tied to it.
 */
#pragma once

// The scoring service's answer to a sentence, member for member as it arrives (read and
// written by the rule of WireJson.h).

#include "common/repository/model/WireJson.h"

namespace media::st_data {

using namespace media::wire;

// With end declared before start, positional initialisation fills end first. The table follows the
// declaration order, as do the tables of the other structs.
struct Span {
    Num end, start;
    static auto fields() { return std::tuple(field("end", &Span::end), field("start", &Span::start)); }
};

struct Pause {
    Num type, duration;
    static auto fields() { return std::tuple(field("type", &Pause::type), field("duration", &Pause::duration)); }
};

// All three members have one type, so a table row that pairs a key with the wrong member still
// compiles and silently swaps scores.
struct Scores {
    Num pronunciation, prominence, overall;
    static auto fields()
    {
        return std::tuple(field("pronunciation", &Scores::pronunciation), field("prominence", &Scores::prominence),
                          field("overall", &Scores::overall));
    }
};

struct WordParts {
    Num endIndex, charType;
    Text part;
    Num beginIndex;
    static auto fields()
    {
        return std::tuple(field("endIndex", &WordParts::endIndex), field("charType", &WordParts::charType),
                          field("part", &WordParts::part), field("beginIndex", &WordParts::beginIndex));
    }
};

// The phoneme member is a bare string list with no unset state of its own, unlike the optional
// style of fields elsewhere in the models.
struct Phonics {
    Text spell;
    QStringList phoneme;
    Num overall;
    static auto fields()
    {
        return std::tuple(field("spell", &Phonics::spell), field("phoneme", &Phonics::phoneme),
                          field("overall", &Phonics::overall));
    }
};

struct Phonemes {
    // Key names mix underscores and camel case across these structs; the strings have to match the
    // JSON exactly, so they must not be unified.
    Num stress_mark, pronunciation;
    Text phoneme;
    Object<Span> span;
    static auto fields()
    {
        return std::tuple(field("stress_mark", &Phonemes::stress_mark), field("pronunciation", &Phonemes::pronunciation),
                          field("phoneme", &Phonemes::phoneme), field("span", &Phonemes::span));
    }
};

// The types used here are defined above it because fields() has a deduced return type: generic
// code can only use a table after its body has been seen. Keep new nested types above the struct
// that holds them.
struct Words {
    Object<Pause> pause;
    List<Phonemes> phonemes;
    Object<Span> span;
    List<Phonics> phonics;
    Num linkable, charType, linked, linkable_type;
    List<WordParts> word_parts;
    Text word;
    Object<Scores> scores;
    static auto fields()
    {
        return std::tuple(field("pause", &Words::pause), field("phonemes", &Words::phonemes),
                          field("span", &Words::span), field("phonics", &Words::phonics),
                          field("linkable", &Words::linkable), field("charType", &Words::charType),
                          field("linked", &Words::linked), field("linkable_type", &Words::linkable_type),
                          field("word_parts", &Words::word_parts), field("word", &Words::word),
                          field("scores", &Words::scores));
    }
};

struct First {
    Text word;
    Num index;
    static auto fields() { return std::tuple(field("word", &First::word), field("index", &First::index)); }
};

// Same keys as First, yet its own type: a pointer to a member of First cannot address a Second, so
// each needs its own table.
struct Second {
    Text word;
    Num index;
    static auto fields() { return std::tuple(field("word", &Second::word), field("index", &Second::index)); }
};

struct Liaison {
    Text second_phoneme;
    Num linkable_type;
    Object<First> first;
    Text first_phoneme;
    Object<Second> second;
    static auto fields()
    {
        return std::tuple(field("second_phoneme", &Liaison::second_phoneme),
                          field("linkable_type", &Liaison::linkable_type), field("first", &Liaison::first),
                          field("first_phoneme", &Liaison::first_phoneme), field("second", &Liaison::second));
    }
};

struct Result {
    Num pause_count;
    // The duration is a text, while numeric_duration below is a number and so is the duration of a
    // Pause; calculations can use the numeric ones without parsing.
    Text duration;
    Num overall;
    Text resource_version;
    Num pronunciation, speed;
    List<Words> words;
    Num integrity, fluency;
    Text rear_tone;
    List<Liaison> liaison;
    Text kernel_version;
    Num rhythm, numeric_duration;
    static auto fields()
    {
        return std::tuple(field("pause_count", &Result::pause_count), field("duration", &Result::duration),
                          field("overall", &Result::overall), field("resource_version", &Result::resource_version),
                          field("pronunciation", &Result::pronunciation), field("speed", &Result::speed),
                          field("words", &Result::words), field("integrity", &Result::integrity),
                          field("fluency", &Result::fluency), field("rear_tone", &Result::rear_tone),
                          field("liaison", &Result::liaison), field("kernel_version", &Result::kernel_version),
                          field("rhythm", &Result::rhythm), field("numeric_duration", &Result::numeric_duration));
    }
};

struct Request {
    Text dict_dialect, refText, dict_type, coreType;
    static auto fields()
    {
        return std::tuple(field("dict_dialect", &Request::dict_dialect), field("refText", &Request::refText),
                          field("dict_type", &Request::dict_type), field("coreType", &Request::coreType));
    }
};

// All four are texts, the timestamp included, so it has to be converted before any arithmetic.
struct App {
    Text sig, timestamp, applicationId, userId;
    static auto fields()
    {
        return std::tuple(field("sig", &App::sig), field("timestamp", &App::timestamp),
                          field("applicationId", &App::applicationId), field("userId", &App::userId));
    }
};

struct Audio {
    Num sampleBytes, channel;
    Text audioType;
    Num sampleRate;
    static auto fields()
    {
        return std::tuple(field("sampleBytes", &Audio::sampleBytes), field("channel", &Audio::channel),
                          field("audioType", &Audio::audioType), field("sampleRate", &Audio::sampleRate));
    }
};

// Each part is a separate Object, so audio, app and request are read and written as nested JSON
// objects, not as keys of params itself.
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

struct StData {
    Object<Result> result;
    // An Integer, while the other numeric members in these structs are Num.
    Integer errId;
    // This applicationId belongs to the answer itself; the one in App sits under params.app. The
    // two are separate members and nothing here keeps them equal.
    Text error, applicationId;
    Object<Params> params;
    Text recordId, dtLastResponse;
    Num eof;
    static auto fields()
    {
        return std::tuple(field("result", &StData::result), field("errId", &StData::errId),
                          field("error", &StData::error), field("applicationId", &StData::applicationId),
                          field("params", &StData::params), field("recordId", &StData::recordId),
                          field("dtLastResponse", &StData::dtLastResponse), field("eof", &StData::eof));
    }
};

} // namespace media::st_data
