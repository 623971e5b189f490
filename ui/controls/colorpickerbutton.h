#pragma once
// The colour drop-down button lives with the other pickers.
#include "pickers/focolorpicker.h"
