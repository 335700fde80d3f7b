// ImageUtil: pictures of the theme archive, task thumbnails, and pieces cut
// out of pictures. Stateless; used on the GUI thread while windows are
// built, never while painting.
#ifndef WINDOW_BASE_IMAGE_UTIL_H
#define WINDOW_BASE_IMAGE_UTIL_H

#include <wx/bitmap.h>
#include <wx/event.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

class ImageUtil {
 public:
  static constexpr int kThumbnailWidth = 60;
  static constexpr int kThumbnailHeight = 45;

  // An entry of Themes/default.zip such as "image/base/close-normal.png",
  // at the display's scale: its copy drawn for that scale when the theme
  // has one, else enlarged; wxNullBitmap or null when it cannot be loaded.
  // Sizes of pictures are in window coordinates (GetLogicalSize): layout
  // units on GTK 3, device pixels on Windows.
  static wxBitmap LoadBitmap(const wxString& name, wxBitmapType type);
  static wxBitmap LoadBitmapAt(const wxString& name, wxBitmapType type,
                               double scale);
  static wxBitmap* NewBitmap(const wxString& name, wxBitmapType type);
  // The picture file at path, scaled to 60 x 45 as a task's thumbnail; or
  // null.
  static wxBitmap* NewThumbnail(const wxString& path, wxBitmapType type);

  // Pieces by rectangles in window coordinates (FromLayout of layout
  // units).
  static wxBitmap* NewSubBitmap(const wxBitmap& source, int x, int y, int width,
                                int height);
  static wxBitmap GetSubBitmap(const wxBitmap& source, int x, int y, int width,
                               int height);

  // The piece of a parent's picture under a child at rect, clipped to the
  // picture; invalid when rect's origin lies outside it.
  static wxBitmap PieceUnder(const wxBitmap& background, const wxRect& rect);
  // held takes fresh's pixels (and fresh goes), or fresh itself when it
  // held none: windows that point at held keep a picture to paint from.
  static void TakeInPlace(wxBitmap*& held, wxBitmap* fresh);

  // Draws a picture at the window's origin while it erases its background:
  // on the event's device context, or on the window's own without one.
  static void DrawOnErase(wxEraseEvent& event, wxWindow* window,
                          const wxBitmap& picture, bool useMask);

  // The colour whose pixels lie outside a shape: the picture's mask colour,
  // black when it has none.
  static wxColour ShapeColour(const wxBitmap& picture);

  // Pixels per layout unit on the screen: 2 at 200 %.
  static double DisplayScale();
  // Pictures load for this scale from now on: the main window's monitor's,
  // which may change while the program runs; 0 goes back to the display's.
  static void UseScale(double scale);

  // Reads pictures from the theme archive at archivePath from now on
  // (and sets up the archive and image readers that takes). Without it no
  // picture loads.
  static void UseTheme(const wxString& archivePath);
  static const wxString& ArchivePath();
  // A file of the theme in use beside its archive, such as the busy
  // animation "animate.gif".
  static wxString ThemeFile(const wxString& name);

 private:
  static wxBitmap LoadFromLocation(const wxString& location, wxBitmapType type);
  static wxBitmap LoadEntry(const wxString& name, wxBitmapType type);
  static wxBitmap Cut(const wxBitmap& source, const wxRect& rect);
};

#endif
