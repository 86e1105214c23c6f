#pragma once
// The inventory window lives with the working files it shows.
#include "records/frmgolire.h"
