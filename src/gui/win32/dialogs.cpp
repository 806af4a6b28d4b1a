#include "gui/win32/dialogs.h"

#include "gui/win32/handles.h"

namespace vellimor::win32 {

namespace {

// The path of a shell item of the file system; empty for anything else.
std::wstring FileSystemPath(IShellItem* item) {
    TTaskText path;
    wchar_t* text = nullptr;
    if (FAILED(item->GetDisplayName(SIGDN_FILESYSPATH, &text)))
        return {};
    path.Reset(text);
    return path.Get();
}

// An open dialog with options added to the system's defaults, its title
// set and starting in folder when that names one; null when the system
// has none.
TComPtr<IFileOpenDialog> OpenDialog(FILEOPENDIALOGOPTIONS options, const std::wstring& title,
                                    const std::wstring& folder) {
    TComPtr<IFileOpenDialog> dialog;
    if (FAILED(::CoCreateInstance(CLSID_FileOpenDialog, nullptr, CLSCTX_INPROC_SERVER,
                                  IID_PPV_ARGS(dialog.Out()))))
        return dialog;
    FILEOPENDIALOGOPTIONS defaults = 0;
    dialog->GetOptions(&defaults);
    dialog->SetOptions(defaults | options | FOS_FORCEFILESYSTEM | FOS_PATHMUSTEXIST);
    dialog->SetTitle(title.c_str());
    TComPtr<IShellItem> start;
    if (!folder.empty() && SUCCEEDED(::SHCreateItemFromParsingName(folder.c_str(), nullptr,
                                                                   IID_PPV_ARGS(start.Out()))))
        dialog->SetFolder(start.Get());
    return dialog;
}

} // namespace

bool TSystemDialogs::Ask(HWND owner, const std::wstring& text, TAskKind kind,
                         TAskDefault defaultButton) {
    UINT style = MB_YESNO;
    style |= kind == TAskKind::Warning ? MB_ICONWARNING : MB_ICONQUESTION;
    style |= defaultButton == TAskDefault::No ? MB_DEFBUTTON2 : MB_DEFBUTTON1;
    return ::MessageBoxW(owner, text.c_str(), MessageCaption, style) == IDYES;
}

void TSystemDialogs::Tell(HWND owner, const std::wstring& text) {
    ::MessageBoxW(owner, text.c_str(), MessageCaption, MB_OK);
}

std::vector<std::wstring> TSystemDialogs::ChooseFiles(HWND owner, const std::wstring& title,
                                                      const std::wstring& folder,
                                                      const std::wstring& filterName,
                                                      const std::wstring& pattern) {
    TComPtr<IFileOpenDialog> dialog =
        OpenDialog(FOS_ALLOWMULTISELECT | FOS_FILEMUSTEXIST, title, folder);
    if (!dialog)
        return {};
    // The shell matches the pattern without regard to letter case: X.JWW too.
    const COMDLG_FILTERSPEC filter{filterName.c_str(), pattern.c_str()};
    dialog->SetFileTypes(1, &filter);
    dialog->SetDefaultExtension(L"jww");
    if (dialog->Show(owner) != S_OK)
        return {};
    TComPtr<IShellItemArray> items;
    DWORD count = 0;
    if (FAILED(dialog->GetResults(items.Out())) || FAILED(items->GetCount(&count)))
        return {};
    std::vector<std::wstring> paths;
    for (DWORD i = 0; i < count; ++i) {
        TComPtr<IShellItem> item;
        if (FAILED(items->GetItemAt(i, item.Out())))
            continue;
        std::wstring path = FileSystemPath(item.Get());
        if (!path.empty())
            paths.push_back(std::move(path));
    }
    return paths;
}

std::wstring TSystemDialogs::ChooseFolder(HWND owner, const std::wstring& title,
                                          const std::wstring& folder) {
    TComPtr<IFileOpenDialog> dialog = OpenDialog(FOS_PICKFOLDERS, title, folder);
    TComPtr<IShellItem> item;
    if (!dialog || dialog->Show(owner) != S_OK || FAILED(dialog->GetResult(item.Out())))
        return {};
    return FileSystemPath(item.Get());
}

} // namespace vellimor::win32
