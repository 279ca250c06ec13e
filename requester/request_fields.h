// The request form: its answers and its 25 fields, in the order Enter visits them.
// The form loop, the file writer, the art checker and the tests read this table.
#pragma once
#include <stdint.h>
#include "platform/text.h"

struct RequestAnswerRecord {
    Text<25> Handle, BoardName, BoardNumber, VoiceNumber;
    Text<21> PreferredArtist, SecondArtist, PreferredCoder, MaxLinesKb;
    Text<31> InfoLines[8];
    Text<21> SomethingElseText;
    uint8_t WantsAnsi, WantsAscii, WantsVgaPic, WantsLogonAnsi, WantsBbsAddy, WantsAdLogo,
        WantsMainMenu, WantsSomethingElse;
};
extern RequestAnswerRecord RequestAnswers;

enum RequestFieldKind : uint8_t { TextField, YesNoField };

struct RequestField {
    RequestFieldKind kind;
    uint8_t column;     // console coordinates: text-memory rows
    uint8_t row;
    uint8_t maxLength;  // text fields only
    uint8_t* text;      // length-prefixed, text fields
    uint8_t* flag;      // yes/no fields
};

const uint8_t RequestFieldCount = 25;
const uint8_t SomethingElseField = 13;
// The form lies three text rows down; console row = screen row + FormRowOffset.
const uint8_t FormRowOffset = 3;

extern const RequestField RequestFields[RequestFieldCount + 1];  // 1-based; entry 0 unused
