// ZqButton: a two-picture button that is selected or not; one member of a
// ZqButtonGroup is selected at a time. Keeps copies of its pictures.
// GUI thread.
#ifndef WINDOW_BASE_ZQ_BUTTON_H
#define WINDOW_BASE_ZQ_BUTTON_H

#include <wx/bitmap.h>
#include <wx/control.h>

class ZqButtonGroup;

// Sent before a ZqButton becomes selected; a handler that sets the integer
// to 0 refuses the change.
wxDECLARE_EVENT(EVT_ZQBUTTON_SELECTING, wxCommandEvent);

class ZqButton : public wxControl {
 public:
  ZqButton() = default;
  ZqButton(wxWindow* parent, wxWindowID id, const wxBitmap& normal,
           const wxBitmap& selected, const wxPoint& pos = wxDefaultPosition,
           const wxSize& size = wxDefaultSize, long style = 0,
           const wxValidator& validator = wxDefaultValidator);

  void SetBackgroundBitmap(const wxBitmap& piece) { background_ = piece; }
  void SetSelected(bool selected);
  bool IsSelected() const { return selected_; }
  // The flag alone, as the group sets it.
  void MarkSelected(bool selected) { selected_ = selected; }
  void SetGroup(ZqButtonGroup* group) { group_ = group; }
  void SetIndex(int index) { index_ = index; }
  int GetIndex() const { return index_; }

 private:
  void OnPaint(wxPaintEvent& event);
  void OnEraseBackground(wxEraseEvent& event);
  void OnLeftDown(wxMouseEvent& event);

  ZqButtonGroup* group_ = nullptr;
  int index_ = -1;
  wxBitmap normal_;
  wxBitmap selectedImage_;
  wxBitmap background_;
  bool selected_ = false;

  wxDECLARE_DYNAMIC_CLASS(ZqButton);
  wxDECLARE_EVENT_TABLE();
};

#endif
