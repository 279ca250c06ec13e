// The request file, line by line from a table: a label, then an answer (a text, or
// a flag as "yup"/"nope"), then a tail; any of the three may be absent.
#include "requester/request_file.h"
#include "requester/request_answers.h"
#include "result_texts.h"  // generated from the group folder's templates

const char RequestFileName[] = "YOURNAME.REQ";
con::TextFile RequestFile;

namespace {
struct RequestLine {
    const char* label;
    const uint8_t* text;
    const uint8_t* flag;      // written by WriteYesNo
    const char* tail;
    const uint8_t* onlyWith;  // the line is written only while this flag is on
};

#define PLAIN(s) {s, nullptr, nullptr, nullptr, nullptr}
#define BLANK PLAIN(nullptr)
#define ANSWER(label, t) {label, RequestAnswers.t.Raw(), nullptr, nullptr, nullptr}
#define YESNO(label, f) {label, nullptr, &RequestAnswers.f, nullptr, nullptr}

// The answers between the group's fixed lines (result_texts.h, from the
// template texts/RequestFile.txt).
const RequestLine AnswerLines[] = {
    ANSWER("request from: ", Handle),
    ANSWER("board name: ", BoardName),
    ANSWER("board number: ", BoardNumber),
    ANSWER("voice number: ", VoiceNumber),
    BLANK,
    {nullptr, RequestAnswers.Handle.Raw(), nullptr, " wants: ", nullptr},
    YESNO("an ansi: ", WantsAnsi),
    YESNO("an ascii: ", WantsAscii),
    YESNO("a vga-pic: ", WantsVgaPic),
    YESNO("a logon-ansi: ", WantsLogonAnsi),
    YESNO("a bbs-addy: ", WantsBbsAddy),
    YESNO("a advert logo: ", WantsAdLogo),
    YESNO("a mainmenu: ", WantsMainMenu),
    YESNO("something else: ", WantsSomethingElse),
    {"and that something else is: ", RequestAnswers.SomethingElseText.Raw(), nullptr, nullptr,
     &RequestAnswers.WantsSomethingElse},
    BLANK,
    ANSWER("preferred artist: ", PreferredArtist),
    ANSWER("second artist: ", SecondArtist),
    ANSWER("preferred coder: ", PreferredCoder),
    ANSWER("maximal lines/kb: ", MaxLinesKb),
    BLANK,
    PLAIN("some things we need to know: "),
    ANSWER(nullptr, InfoLines[0]),
    ANSWER(nullptr, InfoLines[1]),
    ANSWER(nullptr, InfoLines[2]),
    ANSWER(nullptr, InfoLines[3]),
    ANSWER(nullptr, InfoLines[4]),
    ANSWER(nullptr, InfoLines[5]),
    ANSWER(nullptr, InfoLines[6]),
    ANSWER(nullptr, InfoLines[7]),
};

void WriteFixedLines(const char* const* lines, uint8_t count) {
    for (uint8_t n = 0; n < count; n++) {
        con::FileWrite(RequestFile, lines[n]);
        con::FileWriteLn(RequestFile);
    }
}
}  // namespace

void WriteYesNo(uint8_t flag) {
    con::FileWrite(RequestFile, flag ? "yup" : "nope");
    con::FileWriteLn(RequestFile);
}

uint16_t WriteRequestFile() {
    uint16_t error = con::FileCreate(RequestFile, RequestFileName);
    if (error) return error;
    WriteFixedLines(RequestHeadLines, RequestHeadLinesCount);
    for (const RequestLine& line : AnswerLines) {
        if (line.onlyWith && *line.onlyWith == 0) continue;
        if (line.label) con::FileWrite(RequestFile, line.label);
        if (line.text) con::FileWriteText(RequestFile, line.text);
        if (line.tail) con::FileWrite(RequestFile, line.tail);
        if (line.flag)
            WriteYesNo(*line.flag);  // ends the line itself
        else
            con::FileWriteLn(RequestFile);
    }
    WriteFixedLines(RequestTailLines, RequestTailLinesCount);
    con::FileClose(RequestFile);
    return 0;
}

void ResetRequestFile() { RequestFile = {}; }
