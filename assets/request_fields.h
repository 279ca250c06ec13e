// The request form's 25 fields, in the order Enter visits them: where each box
// lies and how long it is. The form loop, the art checker and the tests
// read this table; which answer a field edits is the requester's own
// (requester/request_answers.h).
#pragma once
#include <stdint.h>

enum RequestFieldKind : uint8_t { TextField, YesNoField };

struct RequestField {
    RequestFieldKind kind;
    uint8_t column;     // console coordinates: text-memory rows
    uint8_t row;
    uint8_t maxLength;  // text fields only
};

const uint8_t RequestFieldCount = 25;
const uint8_t SomethingElseField = 13;
// The form lies three text rows down; console row = screen row + FormRowOffset.
const uint8_t FormRowOffset = 3;

extern const RequestField RequestFields[RequestFieldCount + 1];  // 1-based; entry 0 unused
