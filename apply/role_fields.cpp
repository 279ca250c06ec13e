#include "apply/role_fields.h"
#include "assets/layout.h"

GeneralAnswerRecord GeneralAnswers;
ArtistAnswerRecord ArtistAnswers;
CoderAnswerRecord CoderAnswers;
ComposerAnswerRecord ComposerAnswers;
CourierAnswerRecord CourierAnswers;
HqDistroAnswerRecord HqDistroAnswers;

const RoleField GeneralFields[GeneralFieldCount] = {
    {15, 8, 24, &GeneralAnswers.Alias},
    {19, 9, 20, &GeneralAnswers.RealName},
    {13, 10, 2, &GeneralAnswers.Age},
    {21, 11, 14, &GeneralAnswers.VoiceNumber},
    {28, 12, 45, &GeneralAnswers.GroupsIn},
    {28, 13, 45, &GeneralAnswers.EarlierExperience},
    {29, 14, 4, &GeneralAnswers.MonthsInScene},
};

static const RoleField ArtistFields[] = {
    {59, 8, 14, &ArtistAnswers.AnsAscVga},
    {61, 9, 2, &ArtistAnswers.Rate},
    {24, 16, 49, &ArtistAnswers.Style},
    {40, 17, 33, &ArtistAnswers.ImpressUs[0]},
    {7, 18, 66, &ArtistAnswers.ImpressUs[1]},
    {7, 19, 66, &ArtistAnswers.ImpressUs[2]},
};
static const RoleField CoderFields[] = {
    {59, 8, 14, &CoderAnswers.ExePpeRaMag},
    {61, 9, 2, &CoderAnswers.Rate},
    {18, 16, 55, &CoderAnswers.Language},
    {40, 17, 33, &CoderAnswers.ImpressUs[0]},
    {7, 18, 66, &CoderAnswers.ImpressUs[1]},
    {7, 19, 66, &CoderAnswers.ImpressUs[2]},
};
static const RoleField ComposerFields[] = {
    {58, 8, 15, &ComposerAnswers.XmItS3mHsc},
    {61, 9, 2, &ComposerAnswers.Rate},
    {24, 16, 49, &ComposerAnswers.Style},
    {40, 17, 33, &ComposerAnswers.ImpressUs[0]},
    {7, 18, 66, &ComposerAnswers.ImpressUs[1]},
    {7, 19, 66, &ComposerAnswers.ImpressUs[2]},
};
static const RoleField CourierFields[] = {
    {60, 8, 13, &CourierAnswers.Trades},
    {61, 9, 2, &CourierAnswers.Rate},
    {22, 16, 51, &CourierAnswers.FavoriteBbs},
    {40, 17, 33, &CourierAnswers.ImpressUs[0]},
    {7, 18, 66, &CourierAnswers.ImpressUs[1]},
    {7, 19, 66, &CourierAnswers.ImpressUs[2]},
};
static const RoleField HqDistroFields[] = {
    {18, 15, 13, &HqDistroAnswers.BbsName},
    {47, 15, 15, &HqDistroAnswers.BbsNumber},
    {19, 16, 5, &HqDistroAnswers.OnlineTimes},
    {36, 16, 6, &HqDistroAnswers.ModemSpeed},
    {56, 16, 17, &HqDistroAnswers.DiskSpace},
    {40, 17, 33, &HqDistroAnswers.ImpressUs[0]},
    {7, 18, 66, &HqDistroAnswers.ImpressUs[1]},
    {7, 19, 66, &HqDistroAnswers.ImpressUs[2]},
    {59, 8, 3, &HqDistroAnswers.DayImport},
    {61, 9, 2, &HqDistroAnswers.Rate},
};

#define ROLE(name, screen, fields) \
    {name, screen, fields, uint8_t(GeneralFieldCount + sizeof(fields) / sizeof(fields[0]))}

const RoleForm RoleForms[6] = {
    {"", 0, nullptr, 0},
    ROLE("Artist", layout::apply::ArtistFormScreen, ArtistFields),
    ROLE("Coder", layout::apply::CoderFormScreen, CoderFields),
    ROLE("Composer", layout::apply::ComposerFormScreen, ComposerFields),
    ROLE("Courier", layout::apply::CourierFormScreen, CourierFields),
    ROLE("HQ/Distro", layout::apply::HqDistroFormScreen, HqDistroFields),
};

const RoleField& RoleFieldAt(uint8_t role, uint8_t n) {
    if (n <= GeneralFieldCount) return GeneralFields[n - 1];
    return RoleForms[role].ownFields[n - GeneralFieldCount - 1];
}
