// quitPoll: "has the user asked to end?" for the long steps before the show
// starts (loading, the warm-up) that read no events themselves. The live
// show sets the question (it reads its window's events); headless runs
// leave it unset.
//
//   setQuitPoll(readQuitEvents);    // live show, before loading
//   if (quitRequestedWhileBusy()) return;   // between two steps
#pragma once

// Sets the question; null removes it.
void setQuitPoll(bool (*poll)());

// The question's answer, asked at most every 20 ms (the steps between calls
// may be short); false without a question.
bool quitRequestedWhileBusy();
