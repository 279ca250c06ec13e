// The application file: FileBaseName from the alias, then the group's fixed lines
// around the answers, each answer exactly as typed: 65 lines of DOS text with
// four boards.
#include "apply/form_file.h"
#include "result_texts.h"  // generated from the group folder's templates
#include "apply/answers.h"
#include "display/toolkit.h"
#include "platform/console.h"
#include "replay/music.h"

Text<9> FileBaseName;
uint16_t FileCreateError;

namespace {
const uint8_t BaseNameLength = 8;

// Replaced by "_": the characters of the classic set, and those DOS refuses in a
// name that the classic set lets through ("+", "=", control codes and DEL, which
// Ctrl+Backspace types and nobody can type back at a prompt or an upload dialog).
bool Replaced(uint8_t c) {
    if (c < 0x20 || c == 0x7F) return true;
    switch (c) {
        case ' ': case '"': case '\'': case '*': case ',': case '.': case '/':
        case ':': case ';': case '<': case '>': case '?': case '[': case '\\':
        case ']': case '`': case '{': case '|': case '}':
        case '+': case '=':
            return true;
        default:
            return false;
    }
}

// DOS opens these devices whatever the extension, so "CON.FRM" is the screen.
const char* const DeviceNames[] = {
    "CON",  "PRN",  "AUX",  "NUL",  "CLOCK$", "COM1", "COM2", "COM3", "COM4", "COM5", "COM6",
    "COM7", "COM8", "COM9", "LPT1", "LPT2",   "LPT3", "LPT4", "LPT5", "LPT6", "LPT7", "LPT8", "LPT9",
};

bool IsDeviceName() {
    for (const char* device : DeviceNames) {
        uint8_t i = 0;
        while (i < FileBaseName.length && device[i] && FileBaseName.chars[i] == device[i]) i++;
        if (i == FileBaseName.length && device[i] == 0) return true;
    }
    return false;
}

// One line of the file: label, answer, tail; any of them may be absent.
struct FileLine {
    const char* label;
    const Answer* answer;
    const char* tail;
};

// The answers between the group's fixed lines (result_texts.h, from the
// template texts/FormFile.txt): lines 12 to 63 of the file for four boards.
const FileLine AnswerLines[] = {
    {" *** General Information ***", nullptr, nullptr},
    {"Alias: ", &GeneralAnswers.Alias, nullptr},
    {"Real Name: ", &GeneralAnswers.RealName, nullptr},
    {"Age: ", &GeneralAnswers.Age, nullptr},
    {"Voice number: ", &GeneralAnswers.VoiceNumber, nullptr},
    {"Groups in: ", &GeneralAnswers.GroupsIn, nullptr},
    {"Earlier Experience: ", &GeneralAnswers.EarlierExperience, nullptr},
    {"Months in Scene: ", &GeneralAnswers.MonthsInScene, nullptr},
    {nullptr, nullptr, nullptr},
    {" *** Artist ***", nullptr, nullptr},
    {"Ans/Asc/Vga: ", &ArtistAnswers.AnsAscVga, nullptr},
    {"Rate: ", &ArtistAnswers.Rate, "/10"},
    {"Style: ", &ArtistAnswers.Style, nullptr},
    {"Impress us: ", &ArtistAnswers.ImpressUs[0], nullptr},
    {nullptr, &ArtistAnswers.ImpressUs[1], nullptr},
    {nullptr, &ArtistAnswers.ImpressUs[2], nullptr},
    {nullptr, nullptr, nullptr},
    {" *** Coder ***", nullptr, nullptr},
    {"Exe/ppe/ra/mag: ", &CoderAnswers.ExePpeRaMag, nullptr},
    {"Rate: ", &CoderAnswers.Rate, "/10"},
    {"Language: ", &CoderAnswers.Language, nullptr},
    {"Impress us: ", &CoderAnswers.ImpressUs[0], nullptr},
    {nullptr, &CoderAnswers.ImpressUs[1], nullptr},
    {nullptr, &CoderAnswers.ImpressUs[2], nullptr},
    {nullptr, nullptr, nullptr},
    {" *** Composer ***", nullptr, nullptr},
    {"XM/IT/S3M/HSC: ", &ComposerAnswers.XmItS3mHsc, nullptr},
    {"Rate: ", &ComposerAnswers.Rate, "/10"},
    {"Style: ", &ComposerAnswers.Style, nullptr},
    {"Impress us: ", &ComposerAnswers.ImpressUs[0], nullptr},
    {nullptr, &ComposerAnswers.ImpressUs[1], nullptr},
    {nullptr, &ComposerAnswers.ImpressUs[2], nullptr},
    {nullptr, nullptr, nullptr},
    {" *** Courrier ***", nullptr, nullptr},
    {"Trades: ", &CourierAnswers.Trades, nullptr},
    {"Rate: ", &CourierAnswers.Rate, "/10"},
    {"Favorite BBS: ", &CourierAnswers.FavoriteBbs, nullptr},
    {"Impress us: ", &CourierAnswers.ImpressUs[0], nullptr},
    {nullptr, &CourierAnswers.ImpressUs[1], nullptr},
    {nullptr, &CourierAnswers.ImpressUs[2], nullptr},
    {nullptr, nullptr, nullptr},
    {" *** HQ/Distro ***", nullptr, nullptr},
    {"BBS Name: ", &HqDistroAnswers.BbsName, nullptr},
    {"BBS Number: ", &HqDistroAnswers.BbsNumber, nullptr},
    {"0-", &HqDistroAnswers.DayImport, " Day Import"},
    {"Rate: ", &HqDistroAnswers.Rate, "/10"},
    {"Online Times: ", &HqDistroAnswers.OnlineTimes, nullptr},
    {"Modem Speed: ", &HqDistroAnswers.ModemSpeed, nullptr},
    {"Disk Space: ", &HqDistroAnswers.DiskSpace, nullptr},
    {"Impress us: ", &HqDistroAnswers.ImpressUs[0], nullptr},
    {nullptr, &HqDistroAnswers.ImpressUs[1], nullptr},
    {nullptr, &HqDistroAnswers.ImpressUs[2], nullptr},
};

void WriteFixedLines(con::TextFile& file, const char* const* lines, uint8_t count) {
    for (uint8_t n = 0; n < count; n++) {
        con::FileWrite(file, lines[n]);
        con::FileWriteLn(file);
    }
}

// A failing write ends the program with the I/O error report; it must stand on a
// plain screen with the song and its timer hook gone.
void RestoreForReport() {
    MusicStop();
    ShowCursor();
}
}  // namespace

void MakeFileBaseName(const uint8_t* alias) {
    if (alias[0] == 0) return;
    FileBaseName.length = alias[0] < BaseNameLength ? alias[0] : BaseNameLength;
    for (uint8_t i = 0; i < FileBaseName.length; i++) {
        uint8_t c = alias[i + 1];
        if (Replaced(c)) c = '_';
        FileBaseName.chars[i] = char(con::UpCase(c));
    }
    if (IsDeviceName()) FileBaseName.chars[FileBaseName.length++] = '_';
}

void WriteApplicationFile() {
    if (GeneralAnswers.Alias.length == 0) return;
    MakeFileBaseName(GeneralAnswers.Alias.Raw());

    char name[sizeof FileBaseName.chars + 5];
    uint8_t n = 0;
    for (uint8_t i = 0; i < FileBaseName.length; i++) name[n++] = FileBaseName.chars[i];
    for (const char* ext = ".FRM"; *ext; ext++) name[n++] = *ext;
    name[n] = 0;

    con::TextFile file;
    FileCreateError = con::FileCreate(file, name);
    if (FileCreateError) return;

    con::OnIoErrorRestore(RestoreForReport);
    WriteFixedLines(file, FormHeadLines, FormHeadLinesCount);
    for (const FileLine& line : AnswerLines) {
        if (line.label) con::FileWrite(file, line.label);
        if (line.answer) con::FileWriteText(file, line.answer->Raw());
        if (line.tail) con::FileWrite(file, line.tail);
        con::FileWriteLn(file);
    }
    WriteFixedLines(file, FormTailLines, FormTailLinesCount);
    con::FileClose(file);
    con::OnIoErrorRestore(nullptr);
}

void ResetFormFile() {
    FileBaseName.length = 0;
    FileCreateError = 0;
}
