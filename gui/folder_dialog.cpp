// The folder browser over SHBrowseForFolder, with a callback that selects
// the start folder when the dialog opens (and, in the old dialog style, for
// the first selection changes the tree makes while it fills) and shows the
// selected path as status text when asked to.
#include "gui/folder_dialog.h"

#include <shlobj.h>

#include <vector>

namespace {

// Lets the user pick a folder in the shell's tree and returns its file-system path. The caller's
// option bits are translated into browser flags and also set the two variables here, which the
// callback reads while the dialog runs. Because these are shared by all calls, they must be set
// before the dialog opens, and two browsers cannot run at once with different settings. The start
// folder travels separately, as the callback's data pointer.
int32_t BrowseReselectCount = 0;
bool BrowseShowStatus = false;

// Special folder numbers of the program to the shell's folder ids.
constexpr int SpecialFolders[] = {
    CSIDL_DESKTOP, CSIDL_INTERNET, CSIDL_PROGRAMS, CSIDL_CONTROLS, CSIDL_PRINTERS,
    CSIDL_PERSONAL, CSIDL_FAVORITES, CSIDL_STARTUP, CSIDL_RECENT, CSIDL_SENDTO,
    CSIDL_BITBUCKET, CSIDL_STARTMENU, CSIDL_DESKTOPDIRECTORY, CSIDL_DRIVES, CSIDL_NETWORK,
    CSIDL_NETHOOD, CSIDL_FONTS, CSIDL_TEMPLATES};

int CALLBACK BrowseFolderCallback(HWND dialog, UINT message, LPARAM lParam, LPARAM data) {
  const char* start = reinterpret_cast<const char*>(data);
  switch (message) {
    case BFFM_INITIALIZED:
      // TRUE tells the dialog that the selection is given as a path text, not as an item id list.
      SendMessageA(dialog, BFFM_SETSELECTIONA, TRUE, reinterpret_cast<LPARAM>(start));
      break;
    case BFFM_SELCHANGED: {
      // The first three selection changes are answered by selecting the start folder again; after
      // that the user's choice stands.
      if (BrowseReselectCount < 3) {
        SendMessageA(dialog, BFFM_SETSELECTIONA, TRUE, reinterpret_cast<LPARAM>(start));
        ++BrowseReselectCount;
      }
      char path[MAX_PATH] = "";
      // Items without a file-system path, such as virtual folders, leave the status text as it
      // was.
      if (BrowseShowStatus && SHGetPathFromIDListA(reinterpret_cast<PCIDLIST_ABSOLUTE>(lParam), path))
        SendMessageA(dialog, BFFM_SETSTATUSTEXTA, 0, reinterpret_cast<LPARAM>(path));
      break;
    }
  }
  return 0;
}

// The root of the tree; null (the desktop) when it cannot be made.
PIDLIST_ABSOLUTE RootFolder(const std::string& rootPath, int32_t specialFolder) {
  PIDLIST_ABSOLUTE root = nullptr;
  if (!rootPath.empty()) {
    IShellFolder* desktop = nullptr;
    if (SUCCEEDED(SHGetDesktopFolder(&desktop))) {
      // The length -1 makes the count include the terminator, so the vector holds a complete wide
      // string.
      const int n = MultiByteToWideChar(CP_ACP, 0, rootPath.c_str(), -1, nullptr, 0);
      std::vector<wchar_t> wide(static_cast<size_t>(n > 0 ? n : 1), L'\0');
      MultiByteToWideChar(CP_ACP, 0, rootPath.c_str(), -1, wide.data(), n);
      ULONG eaten = 0;
      PIDLIST_RELATIVE parsed = nullptr;
      if (SUCCEEDED(desktop->ParseDisplayName(nullptr, nullptr, wide.data(), &eaten, &parsed, nullptr)))
        root = reinterpret_cast<PIDLIST_ABSOLUTE>(parsed);
      desktop->Release();
    }
    // A path that cannot be parsed gives the desktop; specialFolder is not tried as a second
    // choice.
    return root;
  }
  // A number outside the table leaves root null, which the browser also takes as the desktop.
  if (specialFolder >= 0 && specialFolder < static_cast<int32_t>(std::size(SpecialFolders)))
    SHGetSpecialFolderLocation(nullptr, SpecialFolders[specialFolder], &root);
  return root;
}

uint32_t FolderDialogFlags(int32_t options) {
  static constexpr uint32_t Bits[8] = {BIF_RETURNONLYFSDIRS,  BIF_DONTGOBELOWDOMAIN,
                                       BIF_RETURNFSANCESTORS, BIF_BROWSEFORCOMPUTER,
                                       BIF_BROWSEFORPRINTER,  BIF_NONEWFOLDERBUTTON,
                                       BIF_NEWDIALOGSTYLE,    BIF_STATUSTEXT};
  uint32_t flags = 0;
  // Bit n selects entry n: options 0x41 gives BIF_RETURNONLYFSDIRS and BIF_NEWDIALOGSTYLE.
  for (int bit = 0; bit < 8; ++bit)
    if (options & (1 << bit)) flags |= Bits[bit];
  return flags;
}

}  // namespace

bool BrowseForFolderDialog(std::string& folder, HWND owner, const std::string& caption,
                           const std::string& rootPath, int32_t options, int32_t specialFolder) {
  // Starting at 3 switches reselection off; only with bit 0x40, the new dialog style, does the
  // count start at 0.
  BrowseReselectCount = (options & 0x40) ? 0 : 3;
  BrowseShowStatus = (options & 0x80) != 0;
  std::string start = folder;
  if (start.empty()) {
    std::vector<char> dir(MAX_PATH + 1, 0);
    GetCurrentDirectoryA(static_cast<DWORD>(dir.size()), dir.data());
    start = dir.data();
  }
  PIDLIST_ABSOLUTE root = RootFolder(rootPath, specialFolder);
  char displayName[MAX_PATH] = "";
  BROWSEINFOA info{};
  info.hwndOwner = owner;
  info.pidlRoot = root;
  info.pszDisplayName = displayName;
  info.lpszTitle = caption.c_str();
  info.ulFlags = FolderDialogFlags(options);
  info.lpfn = BrowseFolderCallback;
  // The callback reads this pointer until the dialog closes, so start must outlive the call below
  // and stay unmodified.
  info.lParam = reinterpret_cast<LPARAM>(start.c_str());
  PIDLIST_ABSOLUTE chosen = SHBrowseForFolderA(&info);
  bool ok = false;
  if (chosen) {
    char path[MAX_PATH] = "";
    // A chosen item without a file-system path counts as no choice: folder keeps its value and the
    // result is false.
    if (SHGetPathFromIDListA(chosen, path)) {
      folder = path;
      ok = true;
    }
    // The shell allocates both id lists and leaves freeing them to the caller, whether or not a
    // path was obtained.
    CoTaskMemFree(chosen);
  }
  if (root) CoTaskMemFree(root);
  return ok;
}
