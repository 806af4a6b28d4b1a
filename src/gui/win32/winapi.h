// The Windows headers as the Win32 window includes them, and the
// conversions between the model's UTF-8 and the system's UTF-16 (those of
// the platform layer). Every file of the Win32 window includes this one
// instead of a system header of its own.
#pragma once

#include "platform/windows_system.h"

#include <commctrl.h>
#include <richedit.h>
#include <shellapi.h>
#include <shlobj.h>
#include <shobjidl.h>
#include <uxtheme.h>

namespace vellimor::win32 {

using platform::Utf8FromWide;
using platform::WideFromUtf8;

} // namespace vellimor::win32
