// The field tables of the five role forms: where each box lies on the form's art
// and how long it is. The forms, the art checker and the tests read these
// tables; which answer a field edits is apply's own (apply/answers.h).
#pragma once
#include <stdint.h>

struct RoleField {
    uint8_t column;     // 1-based, first cell of the box
    uint8_t row;        // 1-based
    uint8_t maxLength;  // number of placeholder cells
};

enum RoleId : uint8_t { Artist = 1, Coder = 2, Composer = 3, Courier = 4, HqDistro = 5 };
const uint8_t RoleCount = 5;

// The number of each form's last field; the data block carries them too.
const uint8_t GeneralFieldCount = 7;
const uint8_t ArtistFieldCount = 13;
const uint8_t CoderFieldCount = 13;
const uint8_t ComposerFieldCount = 13;
const uint8_t CourierFieldCount = 13;
const uint8_t HqDistroFieldCount = 17;
const uint8_t MaxRoleFieldCount = HqDistroFieldCount;

struct RoleForm {
    const char* name;            // for messages and previews
    uint32_t screen;             // offset of the role's form image in the data block
    const RoleField* ownFields;  // fields 8 and up
    uint8_t fieldCount;          // the number of the last field
};

// The rating field (field 9 in every form) shows "/10" after its two dots.
const uint8_t RatingFieldColumn = 61;
const uint8_t RatingFieldRow = 9;

extern const RoleField GeneralFields[GeneralFieldCount];
extern const RoleForm RoleForms[RoleCount + 1];  // indexed by RoleId; entry 0 unused

// Field n (1-based) of a role's form.
const RoleField& RoleFieldAt(uint8_t role, uint8_t n);
