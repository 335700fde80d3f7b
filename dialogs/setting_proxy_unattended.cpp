// The Settings window's Unattended page: what is done once all downloads
// are done, the computer kept awake, the schedule, slow mode and copied
// links offered.
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/intl.h>
#include <wx/textctrl.h>
#include <wx/valnum.h>

#include "dialogs/setting_proxy.h"
#include "download/unattended_menu.h"
#include "setting_layout.h"
#include "window/base/layout_units.h"

using namespace setting_layout;

namespace {

constexpr int kTimeWidth = 60;
// Monday is index 0, the same index the schedule's days use.
const char* const kDayNames[] = {"Mon", "Tue", "Wed", "Thu",
                                 "Fri", "Sat", "Sun"};
const char kTimeNote[] = "Times are written as on a clock, such as 23:30.";

// A time field's minute: none when empty, a problem when no time.
bool ReadTime(const wxTextCtrl& field, std::optional<int>& minute) {
  const wxString text = field.GetValue().Strip(wxString::both);
  // The caller passes in the stored time, so it is cleared first: a field the user has emptied
  // then really removes the time.
  minute.reset();
  if (text.empty()) return true;
  minute = ReadDayMinute(text.utf8_string());
  return minute.has_value();
}

// Turns the kilobytes in the field into bytes: 500 gives 512000. An empty field gives 0, and the
// callers decide what 0 means.
std::int64_t ReadSpeed(const wxTextCtrl& field) {
  unsigned long kilobytes = 0;
  field.GetValue().ToULong(&kilobytes);
  return static_cast<std::int64_t>(kilobytes) * kBytesPerKilobyte;
}

}  // namespace

wxChoice* SettingProxy::AddWhenDoneChoice(const wxString& caption, int y,
                                          WhenDone chosen) {
  AddCaption(caption, captionFont_,
             wxRect(kCaptionX, y + 3, kCaptionWidth, 20));
  wxArrayString names;
  // The names are added in the order of the enum's values, from 0 up to kShutDown, so that an
  // index in the list is the value itself; ReadUnattended casts it back. kShutDown has to stay the
  // last value, or later ones would be missing from the list.
  for (int action = 0; action <= static_cast<int>(WhenDone::kShutDown);
       ++action) {
    // The labels are written for a menu; GetLabelText removes the mnemonic marks and shortcuts,
    // which a drop-down list would show as text, so "&Name" becomes "Name".
    names.Add(
        wxMenuItem::GetLabelText(WhenDoneLabel(static_cast<WhenDone>(action))));
  }
  auto* choice =
      new wxChoice(this, wxID_ANY, FromLayout(this, wxPoint(kFieldX, y - 2)),
                   FromLayout(this, wxSize(150, -1)), names, 0,
                   wxDefaultValidator, "choice");
  NameField(choice, caption);
  choice->SetSelection(static_cast<int>(chosen));
  return choice;
}

// The field starts 72 to the right of its caption and is 60 wide, so a pair takes 132. Start at,
// at x 300, ends at 432, which leaves room for Pause at from 440. A time that is not set gives an
// empty field, which ReadTime turns back into none.
wxTextCtrl* SettingProxy::AddTimeField(const wxString& caption, int x, int y,
                                       const std::optional<int>& minute) {
  AddCaption(caption, captionFont_, wxRect(x, y, 70, 20));
  auto* field = new wxTextCtrl(
      this, wxID_ANY, minute ? wxString(DayMinuteText(*minute)) : wxString(),
      FromLayout(this, wxPoint(x + 72, y)),
      FromLayout(this, wxSize(kTimeWidth, 20)), 0, wxDefaultValidator, "text");
  NameField(field, caption);
  field->SetToolTip(wxGetTranslation(kTimeNote));
  return field;
}

// Fills the page from the stored settings and keeps the controls in unattended_ for
// ReadUnattended. Rows follow from y, which several calls move on as they use it: the first lies
// at 48, the schedule at 112, the days at 140 and the last at 296. A row put in between shifts
// those after it.
void SettingProxy::CreateUnattendedPage() {
  const UnattendedSettings settings = settings_.Unattended();
  int y = kFirstRowY;
  unattended_.whenDone =
      AddWhenDoneChoice("When all are done: ", y, settings.whenDone);
  unattended_.keepAwake = new wxCheckBox(
      this, wxID_ANY, "Keep the computer awake while downloads run",
      FromLayout(this, wxPoint(kCaptionX, y += kRowHeight + 4)), wxDefaultSize,
      0, wxDefaultValidator, "checkBox");
  unattended_.keepAwake->SetValue(settings.keepAwake);
  unattended_.schedule =
      new wxCheckBox(this, wxID_ANY, "On a schedule: ",
                     FromLayout(this, wxPoint(kCaptionX, y += kRowHeight + 4)),
                     wxDefaultSize, 0, wxDefaultValidator, "checkBox");
  unattended_.schedule->SetValue(settings.schedule.on);
  unattended_.startAt =
      AddTimeField("Start at: ", kCaptionX + 130, y, settings.schedule.startAt);
  unattended_.pauseAt =
      AddTimeField("Pause at: ", kCaptionX + 270, y, settings.schedule.pauseAt);
  y += kRowHeight;
  for (int day = 0; day < 7; ++day) {
    unattended_.days[day] =
        new wxCheckBox(this, wxID_ANY, wxGetTranslation(kDayNames[day]),
                       FromLayout(this, wxPoint(kCaptionX + day * 60, y)),
                       wxDefaultSize, 0, wxDefaultValidator, "checkBox");
    unattended_.days[day]->SetValue(settings.schedule.days[day]);
  }
  unattended_.scheduleSpeed =
      AddCountField("Its speed (KB/s): ", y += kRowHeight,
                    settings.schedule.bytesPerSecond / kBytesPerKilobyte,
                    "0: the usual limit");
  unattended_.scheduleWhenDone = AddWhenDoneChoice(
      "After its downloads: ", y += kRowHeight, settings.schedule.whenDone);
  unattended_.slowSpeed = AddCountField(
      "Slow mode (KB/s): ", y += kRowHeight + 8,
      settings.slow.bytesPerSecond / kBytesPerKilobyte, wxString());
  y += kRowHeight;
  unattended_.slowFrom =
      AddTimeField("On from: ", kCaptionX, y, settings.slow.fromMinute);
  unattended_.slowUntil =
      AddTimeField("until: ", kCaptionX + 140, y, settings.slow.untilMinute);
  unattended_.watchClipboard = new wxCheckBox(
      this, wxID_ANY, "Offer video links copied anywhere as downloads",
      FromLayout(this, wxPoint(kCaptionX, y += kRowHeight + 8)), wxDefaultSize,
      0, wxDefaultValidator, "checkBox");
  unattended_.watchClipboard->SetValue(settings.watchClipboard);
}

// Puts the page's values into a copy of the settings and returns it without storing anything; OnOk
// does that once the whole window has been accepted. When a time cannot be read, it returns none
// and sets problem to the text to show.
std::optional<UnattendedSettings> SettingProxy::ReadUnattended(
    wxString& problem) const {
  // Taken again: the menus may have changed the choice since the window
  // opened.
  UnattendedSettings settings = settings_.Unattended();
  const UnattendedControls& page = unattended_;
  settings.whenDone = static_cast<WhenDone>(page.whenDone->GetSelection());
  settings.keepAwake = page.keepAwake->GetValue();
  settings.watchClipboard = page.watchClipboard->GetValue();
  settings.schedule.on = page.schedule->GetValue();
  for (int day = 0; day < 7; ++day) {
    settings.schedule.days[day] = page.days[day]->GetValue();
  }
  settings.schedule.bytesPerSecond = ReadSpeed(*page.scheduleSpeed);
  settings.schedule.whenDone =
      static_cast<WhenDone>(page.scheduleWhenDone->GetSelection());
  const std::int64_t slow = ReadSpeed(*page.slowSpeed);
  // An empty or zero slow speed leaves the stored one in place, whereas the schedule's speed above
  // is taken even when it is 0, meaning the usual limit.
  if (slow > 0) settings.slow.bytesPerSecond = slow;
  // Pairs each time field with the member it fills, so one loop reads the four of them. The first
  // that is no time ends the reading, and the half-filled copy is dropped.
  for (const auto& [field, minute] :
       {std::pair{page.startAt, &settings.schedule.startAt},
        std::pair{page.pauseAt, &settings.schedule.pauseAt},
        std::pair{page.slowFrom, &settings.slow.fromMinute},
        std::pair{page.slowUntil, &settings.slow.untilMinute}}) {
    if (!ReadTime(*field, *minute)) {
      field->SetFocus();
      problem = wxGetTranslation(kTimeNote);
      return std::nullopt;
    }
  }
  return settings;
}
