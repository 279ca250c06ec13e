// A role's form run: its art, the answers so far, then field after field with the
// editor until Esc or Enter past the last field.
#include "apply/role_form.h"
#include "assets/layout.h"
#include "apply/role_fields.h"
#include "display/toolkit.h"
#include "platform/console.h"
#include "platform/pc.h"

const EditorVariant ApplyEditorVariant = {7, '.', 8, FieldUpWrapping, FieldDownWrapping};

void DrawRoleAnswers(uint8_t role) {
    con::TextColor(7);
    con::TextBackground(0);
    for (uint8_t n = 1; n <= RoleForms[role].fieldCount; n++) {
        const RoleField& field = RoleFieldAt(role, n);
        con::GotoXY(field.column, field.row);
        con::WriteText(field.answer->Raw());  // an empty answer leaves the placeholders
    }
}

void EditRoleFields(uint8_t role) {
    uint8_t fieldCount = RoleForms[role].fieldCount;
    for (;;) {
        WaitRetrace();
        bool escaped = false;
        if (CurrentField >= 1 && CurrentField <= fieldCount) {
            const RoleField& field = RoleFieldAt(role, CurrentField);
            escaped = FieldLineEditor(ApplyEditorVariant, field.column, field.row, field.maxLength,
                                      field.answer->Raw(), fieldCount, field.answer->Raw());
        }
        if (escaped || CurrentField > fieldCount) return;
    }
}

void RunRoleForm(uint8_t role) {
    pc::CopyFar(pc::TextMemory, pc::DataAt(RoleForms[role].screen), layout::apply::FormScreenBytes);
    DrawRoleAnswers(role);
    FadeInToSaved();
    ShowCursor();
    CurrentField = 1;
    EditRoleFields(role);
    HideCursor();
    FadeToBlack();
    CurrentField = 1;
}
