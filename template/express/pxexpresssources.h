#pragma once
// The clock and the random numbers that the expressions read. Tests put their own in; an
// empty function restores the default (the local time; a generator seeded once from the clock).
#include <functional>

class COleDateTime;

void PXSetExpressClock(std::function<COleDateTime()> fnNow);
COleDateTime PXExpressNow();

// Values 0 to 32767.
void PXSetExpressRandom(std::function<int()> fnNext);
int PXExpressRandom();
