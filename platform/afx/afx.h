#pragma once
// The base types in one include.
#include "afxtypes.h"
#include "cstring.h"
#include "geometry.h"
#include "exception.h"
#include "object.h"
#include "file.h"
#include "archive.h"
#include "coll.h"
#include "datetime.h"
