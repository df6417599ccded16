/*
 * Holds one optional quit-check function and rate-limits calls to it. Once it answers true, every
 * later call returns true without asking again, until setQuitPoll installs a function anew.
 */
#include "platform/quitPoll.h"

#include <chrono>

namespace {

bool (*quitPoll)() = nullptr;
std::chrono::steady_clock::time_point lastAsked;
bool lastAnswer = false;

}  // namespace

void setQuitPoll(bool (*poll)()) {
    quitPoll = poll;
    lastAnswer = false;
    lastAsked = {};
}

bool quitRequestedWhileBusy() {
    if (!quitPoll) return false;
    if (lastAnswer) return true;
    const auto now = std::chrono::steady_clock::now();
    if (now - lastAsked < std::chrono::milliseconds(20)) return false;
    lastAsked = now;
    lastAnswer = quitPoll();
    return lastAnswer;
}
