// A whole apply session on the emulated PC (tests/common/session.h), starting with
// Esc held through the logo intro.
#pragma once
#include <cstring>
#include "apply/answers.h"
#include "apply/form_file.h"
#include "apply/program_state.h"
#include "apply/title.h"
#include "result_texts.h"  // generated from the group folder: the file's lines around the answers
#include "tests/common/session.h"

namespace session {

// Esc held from the start cuts the logo intro short; released before the title
// takes keys, so its repeats are flushed with the intro.
const uint64_t IntroEscFrames = 200;
// Then long enough for the intro's fade out and the fade in of the title.
const uint64_t StartFrames = 400;
// Two fades and a little: one screen hands over to the next.
const uint64_t ChangeFrames = 200;

inline std::vector<uint8_t> ApplyData() { return ReadBlock("apply.dat"); }

// The answer table's lines of a .FRM, as WriteApplicationFile puts them between
// the group's lines before and after (its banner, instructions, boards and
// credit: assets/texts/FormFile.txt); empty when the file has too few lines.
// The table is the same for every group.
const size_t AnswerLineCount = 52;
inline std::vector<std::string> AnswerLines(const std::string& file) {
    std::vector<std::string> lines = Lines(file);
    if (lines.size() != FormHeadLinesCount + AnswerLineCount + FormTailLinesCount) return {};
    return std::vector<std::string>(lines.begin() + FormHeadLinesCount, lines.end() - FormTailLinesCount);
}

const Program Apply = {"apply", "APPLY", "apply.dat", ResetApplyState, RunApplication};

class Session : public SessionBase<Session> {
public:
    explicit Session(const std::string& name) : SessionBase(Apply, name) {
        Then([] { frontend::KeyDown("Esc"); });
        Wait(IntroEscFrames);
        Then([] { frontend::KeyUp("Esc"); });
        Wait(StartFrames - IntroEscFrames);
    }
};

}  // namespace session
