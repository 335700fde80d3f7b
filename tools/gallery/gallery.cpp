// clip-gallery: every widget of the kit on the theme's pictures, placed by
// the face layout, with a skinned dialog beside it; for looking at the
// theme. With --screenshot FILE it saves the screen into FILE and exits.
#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/filesys.h>
#include <wx/fs_arc.h>
#include <wx/settings.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include <memory>

#include "core/app_util.h"
#include "window/base/dh_bitmap_button.h"
#include "window/base/domain_interface.h"
#include "window/base/image_util.h"
#include "window/base/my_static_text.h"
#include "window/base/xy_grid.h"
#include "window/base/zl_button.h"
#include "window/base/zl_dazzle_frame.h"
#include "window/base/zl_decoration_button.h"
#include "window/base/zl_title_label.h"
#include "window/base/zq_button.h"
#include "window/base/zq_button_group.h"
#include "window/base/zq_grid_cell_renderer.h"
#include "window/base/zq_piece_window.h"
#include "window/base/zq_round_dialog.h"

namespace {

// A new bitmap on each call, read from the theme by its path inside the archive. Nothing in this
// program deletes one: every caller hands the pointer straight on to a widget or the frame.
wxBitmap* Picture(const wxString& name) {
  return ImageUtil::NewBitmap(name, wxBITMAP_TYPE_PNG);
}

// A picture in the middle of a cell.
class PictureRenderer : public wxGridCellStringRenderer {
 public:
  // Keeps a copy of its own, so a caller may pass a temporary; copies of a wxBitmap share their
  // pixels, so one per cell costs little.
  explicit PictureRenderer(const wxBitmap& picture) : picture_(picture) {}
  void Draw(wxGrid& grid, wxGridCellAttr& attr, wxDC& dc, const wxRect& rect,
            int row, int col, bool isSelected) override {
    // The base draws first: it fills the cell's background, also when selected, and would
    // otherwise paint over the picture.
    wxGridCellStringRenderer::Draw(grid, attr, dc, rect, row, col, isSelected);
    // Half of the space left goes before the picture: a 24 pixel icon in a cell 44 wide starts at
    // (44 - 24) / 2 = 10. The last argument keeps the picture's transparent parts see-through.
    dc.DrawBitmap(picture_, rect.x + (rect.width - picture_.GetWidth()) / 2,
                  rect.y + (rect.height - picture_.GetHeight()) / 2, true);
  }
  // Without this override a clone would be the base's plain text renderer, and the picture would
  // be lost.
  wxGridCellRenderer* Clone() const override {
    return new PictureRenderer(picture_);
  }

 private:
  wxBitmap picture_;
};

// A panel of the main picture at a face layout item.
ZqPieceWindow* Piece(wxWindow* parent, const wxBitmap& main,
                     DomainInterface& face, const wxString& item) {
  // One rectangle serves twice, as the part cut out of the picture and as the panel's place in its
  // parent. The panel therefore shows just the pixels it covers, provided the parent shows the
  // same picture from its own top left corner.
  const wxRect rect = face.GetItemRect(item);
  return new ZqPieceWindow(
      parent,
      ImageUtil::NewSubBitmap(main, rect.x, rect.y, rect.width, rect.height),
      wxID_ANY, rect.GetPosition(), rect.GetSize());
}

// A button with its top left corner at a point of the bar, as large as its normal picture. It is
// returned so that the caller can add its width to find the next place.
DhBitmapButton* ToolButton(ZqPieceWindow* bar, const wxString& stem,
                           const wxPoint& at) {
  wxBitmap* normal = Picture(stem + "-normal.png");
  auto* button =
      new DhBitmapButton(bar, wxID_ANY, at, normal->GetSize(), wxBORDER_NONE);
  button->SetNormalBitmap(normal)->SetPressedBitmap(
      Picture(stem + "-pressed.png"));
  button->SetCurrentBitmap(Picture(stem + "-current.png"));
  // There is no picture for the disabled state, so a disabled button looks like a normal one.
  button->SetDisabledBitmap(normal);
  // The part of the bar that lies under the button, for the transparent corners of its pictures to
  // show. It is cut at the button's own position, so moving the button needs a new cut.
  button->SetBackgroundBitmap(
      ImageUtil::GetSubBitmap(*bar->GetBackground(), at.x, at.y,
                              normal->GetWidth(), normal->GetHeight()));
  return button;
}

// The main window made of still widgets, none of them bound to an action here. It keeps only a
// reference to the face layout, which has to outlive it; GalleryApp holds the layout in a member
// for that.
class GalleryFrame : public ZLDazzleFrame {
 public:
  explicit GalleryFrame(DomainInterface& face) : face_(face) {
    // The picture is set before the window is created, and main_ is then copied from it. If Create
    // fails the constructor stops there, leaving the frame without children.
    SetMask(Picture("image/screen1.png"));
    if (!Create(nullptr, wxID_ANY, "Brisko Clip Fetcher gallery")) return;
    main_ = *mask_;
    // The whole picture, at the frame's origin. The bars and the list are its children, so the
    // rectangles of the face layout apply to them without an offset.
    auto* background = new ZqPieceWindow(this, new wxBitmap(main_), 2004,
                                         wxPoint(0, 0), main_.GetSize());
    AddTitleBar(background);
    AddToolbar(background);
    AddRadioBar(background);
    AddList(background);
  }

 private:
  void AddTitleBar(wxWindow* parent) {
    ZqPieceWindow* text = Piece(parent, main_, face_, "titlebartext");
    // A colon leads to an element inside another one. Its position counts from the panel, not from
    // the window, so it can be given to the panel's children as it is.
    const wxRect point = face_.GetItemRect("titlebartext:titletext");
    auto* maker = new ZlTitleLabel(
        text->GetBackground(), AppUtil::GetMakerName(), text, wxID_ANY,
        point.GetPosition(),
        wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT).Bold(), *wxWHITE);
    maker->SetTopWindow(this);
    // The second line, 20 pixels under the first: at y 26 when the layout puts the first at 6.
    auto* product =
        new ZlTitleLabel(text->GetBackground(), AppUtil::GetProductName(), text,
                         wxID_ANY, point.GetPosition() + wxPoint(0, 20),
                         wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT),
                         wxColour(200, 210, 225));
    product->SetTopWindow(this);
    new ZlButton(text->GetBackground(),
                 Picture("image/application/application.png"), nullptr, nullptr,
                 text, wxID_ANY, wxPoint(10, point.y + 6));

    ZqPieceWindow* buttons = Piece(parent, main_, face_, "titlebarbutton");
    wxPoint at = face_.GetItemRect("titlebarbutton:titlebutton").GetPosition();
    // The gap is the space after a button, before the next one. With a start at x 23 and pictures
    // 26 wide, the second button stands at 23 + 26 + 18 = 67 and the third at 67 + 26 + 25 = 118.
    const struct {
      const char* stem;
      int gap;
    } titleButtons[] = {{"image/titlebar/setting", 18},
                        {"image/titlebar/support", 25},
                        {"image/titlebar/minimize", 10},
                        {"image/base/close", 0}};
    for (const auto& button : titleButtons) {
      at.x += ToolButton(buttons, button.stem, at)->GetSize().x + button.gap;
    }
  }

  void AddToolbar(wxWindow* parent) {
    ZqPieceWindow* bar = Piece(parent, main_, face_, "toolbar");
    // The buttons follow each other without a gap, each starting where the one before it ends.
    wxPoint at(2, 18);
    for (const char* stem :
         {"new-task", "download", "pause", "delete", "clear-all"}) {
      at.x +=
          ToolButton(bar, wxString("image/toolbar/") + stem, at)->GetSize().x;
    }
  }

  void AddRadioBar(wxWindow* parent) {
    ZqPieceWindow* bar = Piece(parent, main_, face_, "radiobar");
    int x = 0;
    for (const char* stem : {"downloading", "library"}) {
      const wxBitmap normal = ImageUtil::LoadBitmap(
          wxString("image/radiobar/") + stem + "-normal.png",
          wxBITMAP_TYPE_PNG);
      auto* button =
          new ZqButton(bar, wxID_ANY, normal,
                       ImageUtil::LoadBitmap(
                           wxString("image/radiobar/") + stem + "-pressed.png",
                           wxBITMAP_TYPE_PNG),
                       wxPoint(x, 2), normal.GetSize(), wxBORDER_NONE);
      button->SetBackgroundBitmap(ImageUtil::GetSubBitmap(
          *bar->GetBackground(), x, 2, normal.GetWidth(), normal.GetHeight()));
      // True for the first button alone, since x grows by at least 2 on each round.
      if (x == 0) button->SetSelected(true);
      radio_.Add(button);
      x += normal.GetWidth() + 2;
    }
    // Called after the loop, when both buttons have joined the group and the first is already
    // marked as selected.
    radio_.SyncSelection();
  }

  void AddList(wxWindow* parent) {
    // The name is spelled this way in the face file too; both have to change together.
    const wxRect rect = face_.GetItemRect("selectwidow");
    auto* grid = new XyGrid(parent, 2011, rect.GetPosition(), rect.GetSize());
    // The grid needs its table before the sizes, renderers and values below can be set for its
    // cells.
    grid->CreateGrid(4, 4);
    grid->HideRowLabels();
    grid->HideColLabels();
    // Together 612 pixels, which leaves 28 of a list 640 wide.
    const int widths[] = {45, 65, 180, 322};
    for (int col = 0; col < 4; ++col) grid->SetColSize(col, widths[col]);
    const struct {
      const char* icon;
      const char* name;
      int percent;
      const char* status;
    } rows[] = {
        {"download", "Mountain lake 640x360 mp4", 42,
         "12.3MB / 29.1MB, 1.2MB/s, 14 seconds remaining"},
        {"pause", "City at night 1280x720 mp4", 67, "45.0MB / 67.2MB"},
        {"fail", "Old concert 320x240 flv", 8, "Fail"},
        {"finish", "Cooking lesson 640x360 webm", 100, "Finished"},
    };
    const wxBitmap preview = ImageUtil::LoadBitmap(
        "image/base/default-image.png", wxBITMAP_TYPE_PNG);
    for (int row = 0; row < 4; ++row) {
      grid->SetRowSize(row, 50);
      // The grid takes over the renderer it is given, so each cell gets a new one, while the
      // preview's pixels are shared through copies of the bitmap.
      grid->SetCellRenderer(
          row, 0,
          new PictureRenderer(ImageUtil::LoadBitmap(
              wxString("image/grid/") + rows[row].icon + ".png",
              wxBITMAP_TYPE_PNG)));
      grid->SetCellRenderer(row, 1, new PictureRenderer(preview));
      grid->SetCellRenderer(row, 3,
                            NewProgress(rows[row].percent, rows[row].status));
      grid->SetCellValue(row, 2, rows[row].name);
      // The words and the bar of this column come from its renderer; the cell's own value is a
      // mere space.
      grid->SetCellValue(row, 3, " ");
      grid->SetCellAlignment(row, 2, wxALIGN_LEFT, wxALIGN_CENTRE);
    }
    grid->EnableEditing(false);
  }

  // The percentage and the status live in the renderer and not in the cell, hence one renderer for
  // each row. The grid owns it once it is set.
  static ZqGridCellRenderer* NewProgress(int percent, const wxString& status) {
    auto* renderer = new ZqGridCellRenderer;
    renderer->percent = percent;
    renderer->SetStatusText(status);
    return renderer;
  }

  DomainInterface& face_;
  wxBitmap main_;
  // A member, so that the group is still there after AddRadioBar has returned.
  ZqButtonGroup radio_;
};

// The New Task dialog's picture with its kinds of controls.
ZqRoundDialog* NewDialog(wxWindow* parent) {
  auto* dialog =
      new ZqRoundDialog(Picture("image/base/settingdialog.png"),
                        Picture("image/base/close-normal.png"),
                        Picture("image/base/close-current.png"),
                        Picture("image/base/close-pressed.png"), parent,
                        wxID_ANY, "New Task", wxPoint(700, 40));
  // A reference into the dialog's own picture, from which the backgrounds of the caption and the
  // buttons are cut below.
  const wxBitmap& background = *dialog->GetBackground();
  const wxFont bold = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT).Bold();
  auto* caption = new MyStaticText;
  caption->Create(dialog, wxID_ANY, "Video address", bold, nullptr,
                  wxPoint(30, 40), wxSize(110, 20));
  // The same rectangle as the caption's place and size above; the two have to stay equal for the
  // cut to match what surrounds it.
  caption->SetBackgroundBitmap(
      ImageUtil::NewSubBitmap(background, 30, 40, 110, 20));
  caption->SetForegroundColour(wxColour(33, 41, 52));
  new wxTextCtrl(dialog, wxID_ANY, "http://127.0.0.1:8080/watch?v=demo",
                 wxPoint(30, 62), wxSize(300, 24));
  // Points in the dialog's picture. Each is used for the button's place and again for the
  // background cut from under it.
  const struct {
    const char* stem;
    wxPoint at;
  } buttons[] = {{"image/base/getvideo", {340, 63}},
                 {"image/base/folder", {340, 110}},
                 {"image/base/download", {230, 250}},
                 {"image/base/cancel", {340, 250}}};
  for (const auto& b : buttons) {
    auto* button = new ZLDecorationButton;
    wxBitmap* normal = Picture(wxString(b.stem) + "-normal.png");
    // The pictures go in before Create, which is given a position but no size. The last one is for
    // the disabled state and is again the normal picture.
    button->SetBitmaps(normal, Picture(wxString(b.stem) + "-current.png"),
                       Picture(wxString(b.stem) + "-pressed.png"), normal);
    button->Create(dialog, wxID_ANY, b.at, wxBORDER_NONE);
    button->SetBackgroundBitmap(ImageUtil::GetSubBitmap(
        background, b.at.x, b.at.y, normal->GetWidth(), normal->GetHeight()));
  }
  return dialog;
}

class GalleryApp : public wxApp {
 public:
  // The base's OnInit is not called, so wxWidgets does not parse the command line itself and
  // cannot reject --screenshot as an unknown option.
  bool OnInit() override {
    // Both registrations have to come before the first picture is asked for: one opens files
    // inside an archive, the other decodes their formats.
    wxFileSystem::AddHandler(new wxArchiveFSHandler);
    wxInitAllImageHandlers();
    // A plain desk behind the windows shows their outlines.
    auto* desk = new wxFrame(nullptr, wxID_ANY, "desk", wxPoint(0, 0),
                             wxSize(1160, 700), wxBORDER_NONE);
    desk->SetBackgroundColour(wxColour(206, 212, 220));
    desk->Show();
    // Made before the frame, which reads its rectangles while it is being constructed.
    face_ = std::make_unique<DomainInterface>(AppUtil::GetFacePath());
    auto* frame = new GalleryFrame(*face_);
    frame->Move(20, 20);
    frame->Show();
    ZqRoundDialog* task = NewDialog(frame);
    task->Show();
    // This position replaces the one given when the dialog was made.
    task->Move(700, 20);
    auto* about = new ZqRoundDialog(Picture("image/base/background.png"),
                                    Picture("image/base/close-normal.png"),
                                    Picture("image/base/close-current.png"),
                                    Picture("image/base/close-pressed.png"),
                                    frame, wxID_ANY, "About", wxPoint(700, 370),
                                    0, 0, 25, 10, 1);
    new ZlButton(about->GetBackground(), Picture("image/about/ok-normal.png"),
                 Picture("image/about/ok-current.png"),
                 Picture("image/about/ok-pressed.png"), about, wxID_OK,
                 wxPoint(340, 240));
    about->Show();
    about->Move(700, 360);
    // With any other arguments the gallery just stays open.
    if (argc == 3 && argv[1] == "--screenshot") {
      screenshot_ = argv[2];
      timer_.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { SaveScreen(); });
      // The event loop starts after OnInit returns, so the picture is taken from a timer: by then
      // the windows have had a second and a half to be painted.
      timer_.StartOnce(1500);
    }
    return true;
  }

 private:
  void SaveScreen() {
    wxScreenDC screen;
    // The same size as the desk window, which starts at the screen's corner; a window reaching
    // beyond it would be cut off.
    const wxSize size(1160, 700);
    wxBitmap shot(size);
    wxMemoryDC memory(shot);
    memory.Blit(0, 0, size.x, size.y, &screen, 0, 0);
    // The bitmap has to be let go by the memory context before it is used elsewhere, here to be
    // saved.
    memory.SelectObject(wxNullBitmap);
    shot.SaveFile(screenshot_, wxBITMAP_TYPE_PNG);
    // Ends the program although its windows are still open.
    ExitMainLoop();
  }

  std::unique_ptr<DomainInterface> face_;
  wxString screenshot_;
  wxTimer timer_;
};

}  // namespace

wxIMPLEMENT_APP(GalleryApp);
