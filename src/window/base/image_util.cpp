#include "image_util.h"

#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/filename.h>
#include <wx/filesys.h>
#include <wx/image.h>
#include <wx/log.h>

#include <memory>

#include "app_util.h"
#include "file_util.h"

wxString ImageUtil::ArchivePath() {
  return AppUtil::GetInstallDir() + "/Themes/default.zip";
}

wxBitmap ImageUtil::LoadFromLocation(const wxString& location,
                                     wxBitmapType type) {
  wxLogNull quiet;
  wxFileSystem fileSystem;
  std::unique_ptr<wxFSFile> file(fileSystem.OpenFile(location, wxFS_READ));
  if (!file || file->GetStream() == nullptr) return wxNullBitmap;
  const wxImage image(*file->GetStream(), type);
  if (!image.IsOk()) return wxNullBitmap;
  wxBitmap bitmap(image);
  return bitmap.IsOk() ? bitmap : wxNullBitmap;
}

wxBitmap ImageUtil::LoadBitmap(const wxString& name, wxBitmapType type) {
  const wxString archive =
      wxFileSystem::FileNameToURL(wxFileName(ArchivePath()));
  return LoadFromLocation(archive + "#zip:" + name, type);
}

wxBitmap* ImageUtil::NewBitmap(const wxString& name, wxBitmapType type) {
  const wxBitmap bitmap = LoadBitmap(name, type);
  return bitmap.IsOk() ? new wxBitmap(bitmap) : nullptr;
}

wxBitmap* ImageUtil::NewThumbnail(const wxString& name, wxBitmapType type) {
  wxLogNull quiet;
  const wxString location =
      wxFileSystem::FileNameToURL(wxFileName(FileUtil::GetThumbnailPath(name)));
  wxFileSystem fileSystem;
  std::unique_ptr<wxFSFile> file(fileSystem.OpenFile(location, wxFS_READ));
  if (!file || file->GetStream() == nullptr) return nullptr;
  wxImage image(*file->GetStream(), type);
  if (!image.IsOk()) return nullptr;
  image.Rescale(kThumbnailWidth, kThumbnailHeight, wxIMAGE_QUALITY_NORMAL);
  auto* bitmap = new wxBitmap(image);
  if (bitmap->IsOk()) return bitmap;
  delete bitmap;
  return nullptr;
}

wxBitmap ImageUtil::GetSubBitmap(const wxBitmap& source, int x, int y,
                                 int width, int height) {
  wxBitmap piece(width, height);
  wxMemoryDC target(piece);
  wxMemoryDC origin;
  origin.SelectObjectAsSource(source);
  target.Blit(0, 0, width, height, &origin, x, y, wxCOPY, true);
  target.SelectObject(wxNullBitmap);
  origin.SelectObject(wxNullBitmap);
  return piece;
}

wxBitmap* ImageUtil::NewSubBitmap(const wxBitmap& source, int x, int y,
                                  int width, int height) {
  return new wxBitmap(GetSubBitmap(source, x, y, width, height));
}

wxBitmap ImageUtil::PieceUnder(const wxBitmap& background, const wxRect& rect) {
  const int width = background.GetWidth();
  const int height = background.GetHeight();
  wxCHECK_MSG((rect.x < width) && (rect.x >= 0), wxNullBitmap,
              "(rect.x < width) && (rect.x >= 0)");
  wxCHECK_MSG((rect.y < height) && (rect.y >= 0), wxNullBitmap,
              "(rect.y < height) && (rect.y >= 0)");
  const int w = std::min(rect.width, width - rect.x);
  const int h = std::min(rect.height, height - rect.y);
  if (w <= 0 || h <= 0) return wxNullBitmap;
  return background.GetSubBitmap(wxRect(rect.x, rect.y, w, h));
}

void ImageUtil::DrawOnErase(wxEraseEvent& event, wxWindow* window,
                            const wxBitmap& picture, bool useMask) {
  if (event.GetDC() != nullptr) {
    event.GetDC()->DrawBitmap(picture, 0, 0, useMask);
    return;
  }
  wxClientDC dc(window);
  dc.DrawBitmap(picture, 0, 0, useMask);
}

wxColour ImageUtil::ShapeColour(const wxBitmap& picture) {
  const wxImage image = picture.ConvertToImage();
  if (!image.HasMask()) return *wxBLACK;
  return wxColour(image.GetMaskRed(), image.GetMaskGreen(), image.GetMaskBlue(),
                  255);
}
