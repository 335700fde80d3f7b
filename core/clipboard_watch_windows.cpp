// A message-only window on the clipboard's format listeners: each update
// is read unless its owner marked it as no one's to watch.
#include <windows.h>

#include "core/clipboard_watch.h"

namespace {

constexpr wchar_t kWindowClass[] = L"BriskoClipFetcherClipboardWatch";

// The formats a password manager sets beside a secret it copies.
bool MarkedSecret() {
  // Registering a name that is already registered returns the same number, so asking on each
  // update is harmless. The mere presence of this format marks the copy, whatever it holds.
  const UINT exclude =
      RegisterClipboardFormatW(L"ExcludeClipboardContentFromMonitorProcessing");
  if (IsClipboardFormatAvailable(exclude)) return true;
  const UINT history =
      RegisterClipboardFormatW(L"CanIncludeInClipboardHistory");
  // This format decides by its value, so a copy without it counts as ordinary.
  if (!IsClipboardFormatAvailable(history)) return false;
  HANDLE data = GetClipboardData(history);
  const auto* allowed =
      data != nullptr ? static_cast<const DWORD*>(GlobalLock(data)) : nullptr;
  // A value that cannot be read counts as secret, as does 0; any other number lets the text
  // through.
  const bool secret = allowed == nullptr || *allowed == 0;
  if (allowed != nullptr) GlobalUnlock(data);
  return secret;
}

// Needs the clipboard open, as Read has it. The handle stays the clipboard's, so it is unlocked
// but not freed, and the text is copied out before the unlock.
wxString ClipboardText() {
  HANDLE data = GetClipboardData(CF_UNICODETEXT);
  const auto* text =
      data != nullptr ? static_cast<const wchar_t*>(GlobalLock(data)) : nullptr;
  if (text == nullptr) return wxString();
  const wxString copied(text);
  GlobalUnlock(data);
  return copied;
}

// The window keeps a bare pointer to this object, so the object must stay at its address and be
// destroyed on the thread that created it, since only that thread may destroy the window.
class WindowsClipboardWatch : public ClipboardWatch {
 public:
  explicit WindowsClipboardWatch(Copied copied) : copied_(std::move(copied)) {
    window_ = CreateWindowExW(0, kWindowClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE,
                              nullptr, GetModuleHandleW(nullptr), nullptr);
    if (window_ == nullptr) return;
    // Set before the listener is added, so that the first update already finds its watch. Messages
    // sent during creation find null and get the default handling.
    SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    if (!AddClipboardFormatListener(window_)) {
      // Leaves window_ null, which Watching reports and the destructor takes as nothing to undo.
      DestroyWindow(window_);
      window_ = nullptr;
    }
  }
  ~WindowsClipboardWatch() override {
    if (window_ == nullptr) return;
    RemoveClipboardFormatListener(window_);
    DestroyWindow(window_);
  }
  bool Watching() const { return window_ != nullptr; }

  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam,
                                    LPARAM lParam) {
    auto* watch = reinterpret_cast<WindowsClipboardWatch*>(
        GetWindowLongPtrW(window, GWLP_USERDATA));
    if (message == WM_CLIPBOARDUPDATE && watch != nullptr) {
      watch->Read();
      return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
  }

 private:
  // Another program may hold the clipboard open for a moment; that copy
  // is then not read.
  void Read() {
    if (!OpenClipboard(window_)) return;
    const wxString text = MarkedSecret() ? wxString() : ClipboardText();
    CloseClipboard();
    // Called after CloseClipboard, so the callback may open the clipboard itself and other
    // programs are not kept waiting. Secret, empty and non-text copies all end here as empty text.
    if (!text.empty()) copied_(text);
  }

  Copied copied_;
  HWND window_ = nullptr;
};

bool RegisterWindowClass() {
  WNDCLASSEXW windowClass = {};
  windowClass.cbSize = sizeof(windowClass);
  windowClass.lpfnWndProc = WindowsClipboardWatch::Procedure;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.lpszClassName = kWindowClass;
  // The class stays registered after a watch ends, so a later watch finds it there and that counts
  // as success.
  return RegisterClassExW(&windowClass) != 0 ||
         GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

}  // namespace

std::unique_ptr<ClipboardWatch> WatchSystemClipboard(
    ClipboardWatch::Copied copied) {
  if (!RegisterWindowClass()) return nullptr;
  auto watch = std::make_unique<WindowsClipboardWatch>(std::move(copied));
  if (!watch->Watching()) return nullptr;
  return watch;
}
