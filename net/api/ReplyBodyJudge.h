#pragma once

// The judge lives with the transport that asks it; the server client sees it here.

#include "core/app/ReplyBodyJudge.h"
