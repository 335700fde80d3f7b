/*
 * Reads theme pictures from a zip archive and fits them to the display's scale and the text size.
 * UseTheme must run before the theme loaders, since it registers the archive and image readers and
 * keeps the path they use. LoadBitmap picks the scale, LoadBitmapAt the copy, and LoadEntry reads
 * it through LoadFromLocation, which returns wxNullBitmap on failure without logging. The
 * remaining functions cut pieces in logical coordinates, draw a background, or replace a held
 * bitmap.
 */
#include "window/base/image_util.h"

#include <wx/bmpbndl.h>
#include <wx/dcclient.h>
#include <wx/display.h>
#include <wx/filename.h>
#include <wx/filesys.h>
#include <wx/fs_arc.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/window.h>

#include <memory>

#include "window/base/layout_units.h"
#include "window/base/picture_scales.h"

namespace {

wxString themeArchivePath;
// Zero means that no scale was set, and DisplayScale then asks the display.
double pictureScale = 0;

}  // namespace

void ImageUtil::UseTheme(const wxString& archivePath) {
  // The static initialiser registers the readers once, however often the theme changes; later
  // calls only replace the path.
  static const bool readersAdded = [] {
    wxFileSystem::AddHandler(new wxArchiveFSHandler);
    wxInitAllImageHandlers();
    return true;
  }();
  static_cast<void>(readersAdded);
  themeArchivePath = archivePath;
}

const wxString& ImageUtil::ArchivePath() {
  return themeArchivePath;
}

wxBitmap ImageUtil::LoadFromLocation(const wxString& location,
                                     wxBitmapType type) {
  wxLogNull quiet;
  wxFileSystem fileSystem;
  // The file owns the stream, so it must live until the image has been decoded.
  std::unique_ptr<wxFSFile> file(fileSystem.OpenFile(location, wxFS_READ));
  if (!file || file->GetStream() == nullptr) return wxNullBitmap;
  const wxImage image(*file->GetStream(), type);
  if (!image.IsOk()) return wxNullBitmap;
  wxBitmap bitmap(image);
  return bitmap.IsOk() ? bitmap : wxNullBitmap;
}

// The file lies beside the archive, not in it: with the archive at themes/a.zip, face.xml becomes
// themes/face.xml.
wxString ImageUtil::ThemeFile(const wxString& name) {
  return wxFileName(ArchivePath()).GetPathWithSep() + name;
}

wxBitmap ImageUtil::LoadEntry(const wxString& name, wxBitmapType type) {
  const wxString archive =
      wxFileSystem::FileNameToURL(wxFileName(ArchivePath()));
  return LoadFromLocation(archive + "#zip:" + name, type);
}

double ImageUtil::DisplayScale() {
  return pictureScale > 0 ? pictureScale : wxDisplay().GetScaleFactor();
}

void ImageUtil::UseScale(double scale) {
  pictureScale = scale;
}

// With larger desktop text, the copy drawn for the scale times the text's
// size, counted as the display's scale: it shows that much larger.
wxBitmap ImageUtil::LoadBitmap(const wxString& name, wxBitmapType type) {
  const double display = DisplayScale();
  wxBitmap bitmap = LoadBitmapAt(name, type, display * TextZoom());
  // With display scale 1.5 and text zoom 1.2, the copy for 1.8 is loaded but marked as 1.5, so 180
  // pixels show as 120 units instead of 100.
  if (TextZoom() != 1 && bitmap.IsOk()) bitmap.SetScaleFactor(display);
  return bitmap;
}

// The copy drawn for the scale when the theme has it (one picture to
// read); else the bundle of what there is picks the nearest and enlarges
// it.
wxBitmap ImageUtil::LoadBitmapAt(const wxString& name, wxBitmapType type,
                                 double scale) {
  if (scale <= 1) return LoadEntry(name, type);
  wxBitmap exact = LoadEntry(ScaledPictureName(name, scale), type);
  if (exact.IsOk()) {
    exact.SetScaleFactor(scale);
    return exact;
  }
  const wxBitmap original = LoadEntry(name, type);
  // The fallback needs the unscaled picture: without it the result is null, even if copies for
  // other scales exist.
  if (!original.IsOk()) return original;
  wxVector<wxBitmap> copies(1, original);
  for (double drawnAt : kPictureScales) {
    const wxBitmap copy = LoadEntry(ScaledPictureName(name, drawnAt), type);
    if (copy.IsOk()) copies.push_back(copy);
  }
  const wxBitmapBundle bundle = wxBitmapBundle::FromBitmaps(copies);
  return bundle.GetBitmap(bundle.GetPreferredBitmapSizeAtScale(scale));
}

// The caller owns the result, which is null when the picture cannot be loaded.
wxBitmap* ImageUtil::NewBitmap(const wxString& name, wxBitmapType type) {
  const wxBitmap bitmap = LoadBitmap(name, type);
  return bitmap.IsOk() ? new wxBitmap(bitmap) : nullptr;
}

wxBitmap* ImageUtil::NewThumbnail(const wxString& path, wxBitmapType type) {
  wxLogNull quiet;
  const wxString location = wxFileSystem::FileNameToURL(wxFileName(path));
  wxFileSystem fileSystem;
  std::unique_ptr<wxFSFile> file(fileSystem.OpenFile(location, wxFS_READ));
  if (!file || file->GetStream() == nullptr) return nullptr;
  wxImage image(*file->GetStream(), type);
  if (!image.IsOk()) return nullptr;
  // The thumbnail always gets this size, so a picture of other proportions is distorted.
  const wxSize size =
      FromLayout(nullptr, wxSize(kThumbnailWidth, kThumbnailHeight));
  image.Rescale(size.x, size.y, wxIMAGE_QUALITY_NORMAL);
  auto* bitmap = new wxBitmap(image);
  if (bitmap->IsOk()) return bitmap;
  delete bitmap;
  return nullptr;
}

// Pieces are cut in the picture's logical coordinates, which both GTK 3
// (layout units) and Windows (pixels) cut by; the piece keeps the scale the
// picture was drawn for.
wxBitmap ImageUtil::Cut(const wxBitmap& source, const wxRect& rect) {
  // The * operator intersects: from a 100 by 40 picture, a piece at (90, 30) of 20 by 20 is
  // cropped to 10 by 10. A piece wholly outside ends as wxNullBitmap.
  const wxRect logical = rect * wxRect(source.GetLogicalSize());
  if (logical.IsEmpty()) return wxNullBitmap;
  wxBitmap piece = source.GetSubBitmap(logical);
#ifndef __WXGTK3__
  piece.SetScaleFactor(source.GetScaleFactor());
#endif
  return piece;
}

wxBitmap ImageUtil::GetSubBitmap(const wxBitmap& source, int x, int y,
                                 int width, int height) {
  return Cut(source, wxRect(x, y, width, height));
}

// The caller owns the result. It is never null: a piece outside the source gives an invalid
// bitmap, so test IsOk.
wxBitmap* ImageUtil::NewSubBitmap(const wxBitmap& source, int x, int y,
                                  int width, int height) {
  return new wxBitmap(GetSubBitmap(source, x, y, width, height));
}

wxBitmap ImageUtil::PieceUnder(const wxBitmap& background, const wxRect& rect) {
  const wxSize size = background.GetLogicalSize();
  const int width = size.x;
  const int height = size.y;
  // The corner must lie inside the background, or wxCHECK_MSG raises an assertion in debug builds
  // and returns a null bitmap. A piece that only runs past the right or bottom edge is trimmed
  // instead.
  wxCHECK_MSG((rect.x < width) && (rect.x >= 0), wxNullBitmap,
              "(rect.x < width) && (rect.x >= 0)");
  wxCHECK_MSG((rect.y < height) && (rect.y >= 0), wxNullBitmap,
              "(rect.y < height) && (rect.y >= 0)");
  const int w = std::min(rect.width, width - rect.x);
  const int h = std::min(rect.height, height - rect.y);
  if (w <= 0 || h <= 0) return wxNullBitmap;
  return Cut(background, wxRect(rect.x, rect.y, w, h));
}

void ImageUtil::DrawOnErase(wxEraseEvent& event, wxWindow* window,
                            const wxBitmap& picture, bool useMask) {
  if (event.GetDC() != nullptr) {
    event.GetDC()->DrawBitmap(picture, 0, 0, useMask);
    return;
  }
  // An erase event may come without a device context, so the window's client area is drawn on
  // directly.
  wxClientDC dc(window);
  dc.DrawBitmap(picture, 0, 0, useMask);
}

wxColour ImageUtil::ShapeColour(const wxBitmap& picture) {
  const wxImage image = picture.ConvertToImage();
  // Without a mask there is no mask colour to report, and black stands in.
  if (!image.HasMask()) return *wxBLACK;
  return wxColour(image.GetMaskRed(), image.GetMaskGreen(), image.GetMaskBlue(),
                  255);
}

// Takes ownership of fresh, which must be a different object from held. When both exist, the new
// picture is copied into the held object, so other pointers to that object stay valid and show the
// new picture. A null fresh deletes held and leaves it null.
void ImageUtil::TakeInPlace(wxBitmap*& held, wxBitmap* fresh) {
  if (held == nullptr || fresh == nullptr) {
    delete held;
    held = fresh;
    return;
  }
  *held = *fresh;
  delete fresh;
}
