/*
 * Holds one process-wide integer, 0 at start, behind a getter and setter.
 */
#include "support/foanchordistance.h"

namespace {

int g_nDefaultAnchorDistance = 0;

}  // namespace

int FOGetDefaultAnchorDistance() { return g_nDefaultAnchorDistance; }

void FOSetDefaultAnchorDistance(int nDistance) { g_nDefaultAnchorDistance = nDistance; }
