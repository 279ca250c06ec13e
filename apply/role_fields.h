// The field tables of the five role forms: where each box lies on the form's art,
// how long it is and which answer it edits. The forms, the art checker and the
// tests all read these tables.
#pragma once
#include <stdint.h>
#include "apply/answers.h"

struct RoleField {
    uint8_t column;     // 1-based, first cell of the box
    uint8_t row;        // 1-based
    uint8_t maxLength;  // number of placeholder cells
    Answer* answer;
};

enum RoleId : uint8_t { Artist = 1, Coder = 2, Composer = 3, Courier = 4, HqDistro = 5 };

struct RoleForm {
    const char* name;          // for messages and previews
    uint32_t screen;           // offset of the role's form image in the data block
    const RoleField* ownFields;  // fields 8 and up
    uint8_t fieldCount;        // the number of the last field
};

const uint8_t GeneralFieldCount = 7;
// The rating field (field 9 in every form) shows "/10" after its two dots.
const uint8_t RatingFieldColumn = 61;
const uint8_t RatingFieldRow = 9;

extern const RoleField GeneralFields[GeneralFieldCount];
extern const RoleForm RoleForms[6];  // indexed by RoleId; entry 0 unused

// Field n (1-based) of a role's form.
const RoleField& RoleFieldAt(uint8_t role, uint8_t n);
