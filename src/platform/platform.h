// Every subject header of the platform layer, for the includers not yet
// moved to the headers they use; it goes once none is left.
#pragma once

#include "platform/atomicfile.h"
#include "platform/clock.h"
#include "platform/codeset.h"
#include "platform/displaylanguage.h"
#include "platform/file.h"
#include "platform/filestatus.h"
#include "platform/folder.h"
#include "platform/folderlock.h"
#include "platform/lasterror.h"
#include "platform/memory.h"
#include "platform/names.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "platform/signals.h"
#include "platform/system.h"
#include "platform/terminal.h"
#include "platform/workfolder.h"
