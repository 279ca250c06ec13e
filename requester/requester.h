// The requester's body: start-up, the form and its two questions, the close-down.
#pragma once

void RequesterStartUp();
[[noreturn]] void RunRequester();
