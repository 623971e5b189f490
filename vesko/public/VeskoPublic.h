#pragma once
// The data library: sources, the template's source manager, print history and table writing.
#include "public/vdphistory.h"
#include "public/vdpsource.h"
#include "public/vdpsourcemgr.h"
#include "public/vdpwriter.h"
