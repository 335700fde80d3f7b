// clip-screenshot FILE [X Y WIDTH HEIGHT]: saves the screen, or a part of
// it, as a PNG. Used for the pictures in docs/ and by the end-to-end test
// to look at the running program from outside.
#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/display.h>
#include <wx/image.h>
#include <wx/init.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  if (argc != 2 && argc != 6) {
    std::fprintf(stderr, "usage: %s FILE [X Y WIDTH HEIGHT]\n", argv[0]);
    return 2;
  }
  wxApp::SetInstance(new wxApp);
  int wxArgc = 1;
  if (!wxEntryStart(wxArgc, argv)) return 1;
  wxInitAllImageHandlers();
  wxRect area = wxDisplay(0u).GetGeometry();
  if (argc == 6) {
    area = wxRect(std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]),
                  std::atoi(argv[5]));
  }
  wxScreenDC screen;
  wxBitmap shot(area.GetSize());
  {
    wxMemoryDC memory(shot);
    memory.Blit(0, 0, area.width, area.height, &screen, area.x, area.y);
  }
  const bool saved = shot.SaveFile(argv[1], wxBITMAP_TYPE_PNG);
  wxEntryCleanup();
  return saved ? 0 : 1;
}
